/*
 * Answers small questions for the scene's code by following its main, pro and savedata pointers. A
 * missing link gives null, zero, an empty footprint or silence instead of a crash; grid is the
 * exception.
 */
#include "scene/SceneGrid.h"

#include "app/Main.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Null for a category outside the range or before the tables exist; callers must test it.
const FieldObjectMasta* masta(const GameScene& s, int categoly) {
    if (categoly < Pro::CATEGOLY_HOUSE || categoly > Pro::CATEGOLY_SPECIAL || !s.main || !s.main->pro) return nullptr;
    return s.main->pro->getFieldObjectMasta(categoly);
}
}  // namespace

// Returns a reference, so savedata must be set whenever FIELD_DB is null.
FieldGrid& SceneGrid::grid(GameScene& s) {
    return s.FIELD_DB ? *s.FIELD_DB : s.savedata->FIELD_DB;
}

SceneGrid::Footprint SceneGrid::footprint(const GameScene& s, int categoly, int pattern) {
    const FieldObjectMasta* m = masta(s, categoly);
    if (!m || pattern <= 0) return {};
    // Y comes first, because rows precede columns in Footprint.
    return {m->getObjectSizeY(pattern), m->getObjectSizeX(pattern)};
}

double SceneGrid::cost(const GameScene& s, int categoly, int pattern) {
    const FieldObjectMasta* m = masta(s, categoly);
    return m && pattern > 0 ? m->getObjectCost(pattern) : 0;
}

int SceneGrid::maxY(const GameScene& s) {
    // A limit of 0 counts as not set yet.
    if (s.MAX_Y > 0) return s.MAX_Y;
    return s.savedata ? s.savedata->LIM_Y : 0;
}

int SceneGrid::maxX(const GameScene& s) {
    if (s.MAX_X > 0) return s.MAX_X;
    return s.savedata ? s.savedata->LIM_X : 0;
}

void SceneGrid::playSE(const GameScene& s, const char* name) {
    if (s.main && s.main->soundMaster) s.main->soundMaster->playSE(name);
}

}  // namespace city
