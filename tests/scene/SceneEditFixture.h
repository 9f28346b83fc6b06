#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "field/CityField.h"
#include "rules/CellData.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"

namespace sceneedit {

/// The game scene entered from the title as a player does it, with helpers that lay buildings into
/// the grid and publish taps the way the field view does.
class SceneEditTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        start();
        ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
        app->savedata->setTutorialFlg(1);  // no tutorial layer over the field
        frames(8);
        tap(320, 500);
        ASSERT_GT(runUntilStarted<city::GameScene>(), 0);
        frames(20);
        game = std::static_pointer_cast<city::GameScene>(app->sceneController->getStartScene());
        ASSERT_TRUE(game && game->myField);
        sd = app->savedata.get();
        field = game->myField.get();
    }
    city::CellData& cell(int row, int col) { return *sd->FIELD_DB.at(row, col); }
    const city::FieldObjectMasta& masta(int categoly) const { return *app->pro->getFieldObjectMasta(categoly); }
    double price(int categoly, int pattern) const { return masta(categoly).getObjectCost(pattern); }
    /// A committed, completed building of the kind led at (row, col); the save rebuilds roles and links.
    void build(int row, int col, int categoly, int pattern, int level = 1) {
        const auto& m = masta(categoly);
        for (int i = row; i < row + m.getObjectSizeY(pattern); ++i)
            for (int k = col; k < col + m.getObjectSizeX(pattern); ++k)
                cell(i, k).setProperties(categoly, pattern, level);
        sd->_save();
    }
    /// A tap on a cell as the field publishes it, handed to the editing step.
    bool tapCell(int row, int col) {
        field->touchY = row;
        field->touchX = col;
        const bool busy = game->edit_loop();
        field->touchY = field->touchX = 0;
        return busy;
    }
    /// Chooses a kind in the catalogue's place and lays it at (row, col): accepted, then written.
    void place(int categoly, int pattern, int row, int col) {
        game->putCategolyNo = categoly;
        game->putPatternNo = pattern;
        ASSERT_TRUE(tapCell(row, col));
        ASSERT_EQ(game->putObjFlg, 1);
        ASSERT_TRUE(game->writePutObject());
    }
    /// Forgets the effects started so far; `played` tells whether one started since.
    void clearSounds() { app->soundMaster->sm->stopSEAll(); }
    bool played(const std::string& se) const { return app->soundMaster->sm->inCache(se); }

    std::shared_ptr<city::GameScene> game;
    city::Savedata* sd = nullptr;
    city::CityField* field = nullptr;
};

}  // namespace sceneedit
