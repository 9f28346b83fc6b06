#include <cmath>
#include <set>

#include "field/BitmapDataMaster.h"
#include "field/FieldFixture.h"
#include "field/FieldObject.h"
#include "field/FieldTile2x2.h"
#include "field/FieldTile3x3.h"
#include "field/PreRenderEffectMC.h"
#include "field/PreRenderMC.h"
#include "runtime/Bitmap.h"
#include "runtime/Clock.h"

namespace {

using city::CellMC;
using city::CityField;
using fieldtest::FieldTest;

TEST(CityFieldGeometry, CellPointsAndOpenWindows) {
    struct {
        int row, col;
        double x, y;
    } points[] = {{1, 1, 0, 0},        {17, 17, 0, -32 * 42.833}, {1, 17, 992, -685.328}, {17, 1, -992, -685.328},
                  {9, 9, 0, -685.328}, {2, 1, -62, -42.833},      {1, 2, 62, -42.833}};
    for (const auto& p : points) {
        const rt::Point got = CityField::cellPoint(p.row, p.col);
        EXPECT_NEAR(got.x, p.x, 1e-9) << p.row << "," << p.col;
        EXPECT_NEAR(got.y, p.y, 1e-9) << p.row << "," << p.col;
    }
    // Limit -> first and last open row: grows at the far end for even limits, the near end for odd ones.
    const int first[] = {7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1};
    const int last[] = {11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17};
    for (int limit = 5; limit <= 17; ++limit) {
        EXPECT_EQ(CityField::openRange(limit).first, first[limit - 5]) << limit;
        EXPECT_EQ(CityField::openRange(limit).second, last[limit - 5]) << limit;
    }
}

int attachedCells(const CityField& f) {
    int n = 0;
    for (int i = 1; i <= 17; ++i)
        for (int k = 1; k <= 17; ++k) n += f.getCellObject(i, k)->parent() == &f;
    return n;
}

TEST_F(FieldTest, FieldLevelOpensItsWindowAndNothingElse) {
    field->setFieldLv(1);
    EXPECT_EQ(field->FIELD_UNDER_LIM_X, 7);
    EXPECT_EQ(field->FIELD_UNDER_LIM_Y, 7);
    EXPECT_EQ(field->FIELD_OVER_LIM_X, 11);
    EXPECT_EQ(field->FIELD_OVER_LIM_Y, 11);
    EXPECT_EQ(attachedCells(*field), 25);
    EXPECT_EQ(field->getCellObject(7, 11)->parent(), field.get());
    EXPECT_EQ(field->getCellObject(6, 9)->parent(), nullptr);
    EXPECT_FALSE(field->getCellObject(6, 9)->visible());
    EXPECT_EQ(field->renderMC(6, 9)->parent(), nullptr);
    EXPECT_EQ(field->renderMC(7, 7)->parent(), field->renderContainer().get());
    // The effect layer stays above every cell.
    EXPECT_EQ(field->getChildIndex(field->renderContainer().get()), field->numChildren() - 1);

    field->setFieldLv(2);  // limit 6: the far row and column open
    EXPECT_EQ(field->FIELD_OVER_LIM_X, 12);
    EXPECT_EQ(field->FIELD_UNDER_LIM_X, 7);
    EXPECT_EQ(attachedCells(*field), 36);
    EXPECT_TRUE(field->getCellObject(12, 12)->visible());

    field->setFieldLv(13);  // limit 17: every cell open
    EXPECT_EQ(attachedCells(*field), 289);
    EXPECT_EQ(field->FIELD_UNDER_LIM_Y, 1);
    EXPECT_EQ(field->FIELD_OVER_LIM_Y, 17);
}

TEST_F(FieldTest, FieldLevelsAboveTheHighestHouseLevelKeepItsImages) {
    for (int lv : {city::BitmapDataMaster::SHICHO_LV_MAX, city::BitmapDataMaster::SHICHO_LV_MAX + 1, 29}) {
        SCOPED_TRACE(lv);
        field->setFieldLv(lv);
        field->reloadViewFieldData(true);
        const auto& player = field->shichoCell->tile()->renderMC();
        EXPECT_EQ(player->startFlg, 1);
        EXPECT_GT(player->getBounds(player.get()).width, 0) << "the house is drawn";
    }
}

// Every tile of one size and ground pattern shows one picture of the ground with its outline drawn
// in (vector art, for closer zooms), not a cached picture of its own: a phone's screen shows some
// 170 tiles.
TEST_F(FieldTest, TilesOfOneGroundShareOnePictureWithTheOutlineDrawnIn) {
    field->setFieldLv(13);
    field->reloadViewFieldData(true);
    std::set<const rt::BitmapData*> grounds;
    int tiles = 0;
    for (int i = 1; i <= 17; ++i)
        for (int k = 1; k <= 17; ++k) {
            const auto& cell = field->getCellObject(i, k);
            if (!cell->tile() || cell->mySizeY != 1 || !cell->tile()->groundContainer) continue;
            const auto& ground = *cell->tile()->groundContainer;
            EXPECT_FALSE(ground.cacheAsBitmap()) << i << "," << k;
            ASSERT_EQ(ground.numChildren(), 1) << "the outline is in the picture";
            const auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(ground.getChildAt(0));
            ASSERT_TRUE(bmp && bmp->bitmapData());
            EXPECT_TRUE(bmp->bitmapData()->drawing()) << "kept as vector art";
            grounds.insert(bmp->bitmapData().get());
            ++tiles;
        }
    EXPECT_GT(tiles, 100);
    EXPECT_LE(grounds.size(), 6u) << "one picture per ground pattern";
}

// The mayor's house is shown at the size of its plain picture, from a picture at the device's pixels
// that keeps its vector drawing, so that closer zooms (300 %) draw it again at their own scale
// rather than enlarging its pixels.
TEST_F(FieldTest, TheMayorsHouseKeepsItsDrawingForCloserZooms) {
    field->setFieldLv(2);
    field->reloadViewFieldData(true);
    const auto& player = field->shichoCell->tile()->renderMC();
    const auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(player->getChildAt(0));
    ASSERT_TRUE(bmp && bmp->bitmapData());
    const auto plain = app->bitmapDataMaster->getShichoHouseImage(2, 1);
    ASSERT_TRUE(plain && (*plain)[1]);
    const double shown = player->getBounds(player.get()).width;
    EXPECT_NEAR(shown, (*plain)[1]->width(), 1) << "shown at its size";
    EXPECT_NEAR(bmp->bitmapData()->width(), shown, 1) << "at the device's pixels (a desktop window)";
    EXPECT_TRUE(bmp->bitmapData()->drawing()) << "its vector drawing is kept";
}

// A finely drawn house is megabytes a level: once the field shows another level, the pictures of
// the one it showed before are freed; the level shown keeps its pictures from one redraw to the next.
TEST_F(FieldTest, TheMayorsHouseKeepsOnlyTheLevelItShows) {
    const auto shown = [&] {
        const auto& player = field->shichoCell->tile()->renderMC();
        const auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(player->getChildAt(0));
        return bmp ? bmp->bitmapData() : nullptr;
    };
    field->setFieldLv(2);
    field->reloadViewFieldData(true);
    const std::weak_ptr<rt::BitmapData> level2 = shown();
    ASSERT_FALSE(level2.expired());
    field->setFieldLv(2);
    field->reloadViewFieldData(true);
    EXPECT_EQ(shown(), level2.lock()) << "the level shown is not drawn again";
    field->setFieldLv(3);
    field->reloadViewFieldData(true);
    ASSERT_TRUE(shown());
    EXPECT_NE(shown(), level2.lock());
    EXPECT_TRUE(level2.expired()) << "the level no longer shown is freed";
}

TEST_F(FieldTest, RedrawMirrorsTheGridAndReappliedLevelLeavesTheHouse) {
    put(9, 11, 1, 1);  // a 1 x 1 house
    put(5, 5, 2, 5);   // a 2 x 2 shop: leader (5, 5), subs (5, 6), (6, 5), (6, 6)
    field->setFieldLv(13);
    field->reloadViewFieldData(true);

    const auto& house = field->getCellObject(8, 8);
    EXPECT_EQ(field->shichoCell, house);
    EXPECT_EQ(house->mySizeY, 3);
    ASSERT_TRUE(std::dynamic_pointer_cast<city::FieldTile3x3>(house->tile()));
    EXPECT_EQ(field->getCellObject(9, 9)->mySizeY, 0);  // a sub cell of the house: no tile, not pressable
    EXPECT_EQ(field->getCellObject(9, 9)->hitArea(), nullptr);

    const auto& one = field->getCellObject(9, 11);
    EXPECT_EQ(one->mySizeY, 1);
    EXPECT_EQ(one->categolyNo, 1);
    EXPECT_TRUE(one->tile()->fieldObject());

    const auto& big = field->getCellObject(5, 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<city::FieldTile2x2>(big->tile()));
    EXPECT_TRUE(big->tile()->fieldObject());
    EXPECT_EQ(field->getCellObject(6, 6)->mySizeY, 0);
    EXPECT_EQ(field->getCellObject(5, 6)->tile(), nullptr);

    // Demolish the house at (9, 11): its cell shows bare 1 x 1 ground again.
    const auto tileBefore = one->tile();
    cell(9, 11).setType(city::CellData::TYPE_BLANK);
    cell(9, 11).relative = 0;
    field->reloadViewFieldData();
    EXPECT_EQ(one->tile(), tileBefore);  // same size: the tile is kept
    EXPECT_FALSE(one->tile()->fieldObject());
    EXPECT_EQ(one->categolyNo, 0);

    // Re-applying the level changes nothing: the house keeps its frames, its tile is untouched.
    const auto houseTile = house->tile();
    field->setFieldLv(13);
    field->reloadViewFieldData();
    EXPECT_EQ(house->tile(), houseTile);
}

TEST_F(FieldTest, PendingBuildingCompletesOnceWithFanfareAndCount) {
    field->setFieldLv(1);
    field->reloadViewFieldData(true);
    put(10, 11, 1, 2, static_cast<double>(rt::wallTimeMs()));
    field->reloadViewFieldData();
    const auto& fx = field->renderMC(10, 11);
    EXPECT_EQ(fx->animationType, CityField::TYPE_CONSTRUCT_START_BEGIN);
    EXPECT_EQ(fx->startFlg, 1);
    EXPECT_FALSE(field->getCellObject(10, 11)->tile()->fieldObject());  // bare ground under the effect

    const int before = sd().getBuildCounts(1, 2);
    int completions = 0, steps = 0;
    while (cell(10, 11).TimeStamp() != 0 && steps < 200) {
        field->play_loop(false);
        ++steps;
        completions += field->updateFlg;
        field->updateFlg = 0;
    }
    EXPECT_LT(steps, 200);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sd().getBuildCounts(1, 2), before + 1);
    EXPECT_TRUE(field->getCellObject(10, 11)->tile()->fieldObject());
    EXPECT_EQ(field->getCellObject(10, 11)->balloonMC()->startFlg, 1);
    EXPECT_EQ(field->fireworkMC()[2]->delay, 15);
    EXPECT_EQ(fx->animationType, CityField::TYPE_BLANK);
    for (int i = 0; i < 40; ++i) field->play_loop(false);
    EXPECT_EQ(sd().getBuildCounts(1, 2), before + 1);
}

TEST_F(FieldTest, TappingABuildingDuringItsStartEffectCountsItOnce) {
    field->setFieldLv(1);
    field->reloadViewFieldData(true);
    put(10, 11, 1, 2, 12345);
    field->reloadViewFieldData();
    for (int i = 0; i < 3; ++i) field->play_loop(false);
    // What the game scene does on the tap: finished now, counted, fanfare, redraw.
    const int before = sd().getBuildCounts(1, 2);
    cell(10, 11).setTimeStamp(0);
    sd().setBuildCounts(1, 2, before + 1);
    field->playBalloon(10, 11);
    field->reloadViewFieldData();
    EXPECT_TRUE(field->getCellObject(10, 11)->tile()->fieldObject());
    EXPECT_EQ(field->renderMC(10, 11)->startFlg, 1);  // the start effect plays on over the building
    for (int i = 0; i < 60; ++i) {
        field->play_loop(false);
        EXPECT_EQ(field->updateFlg, 0);
    }
    EXPECT_EQ(sd().getBuildCounts(1, 2), before + 1);
    EXPECT_EQ(field->renderMC(10, 11)->animationType, CityField::TYPE_BLANK);
    EXPECT_EQ(field->getCellObject(10, 11)->isConstructFlg, CellMC::isNOTCONSTRUCT);
}

TEST_F(FieldTest, SavedPendingBuildingsCompleteInTheFirstStepWithoutStartEffect) {
    put(10, 10, 1, 3, 12345);
    put(7, 11, 1, 4, 12345);
    field->setFieldLv(1);
    field->reloadViewFieldData(true);
    EXPECT_EQ(field->renderMC(10, 10)->startFlg, 0);
    field->play_loop(false);
    EXPECT_EQ(field->updateFlg, 1);  // once for both
    EXPECT_EQ(cell(10, 10).TimeStamp(), 0);
    EXPECT_EQ(cell(7, 11).TimeStamp(), 0);
    EXPECT_TRUE(field->getCellObject(7, 11)->tile()->fieldObject());
    // A stray stamp on an empty cell is cleared by the next step.
    cell(11, 11).setTimeStamp(99);
    field->play_loop(false);
    EXPECT_EQ(cell(11, 11).TimeStamp(), 0);
}

class FieldTapTest : public FieldTest {
protected:
    FieldTapTest() {
        field->setFieldLv(1);
        field->reloadViewFieldData(true);
    }
    /// Press at `from`, release `ms` later at `to`, then the deferrals; answers the published cell.
    std::pair<int, int> press(rt::Point from, rt::Point to, int ms) {
        input_.mouseDown(from.x, from.y);
        advance(ms);
        input_.mouseUp(to.x, to.y);
        advance(2);
        field->field_touch_check_loop();
        std::pair<int, int> got{field->touchY, field->touchX};
        field->touchX = field->touchY = 0;
        return got;
    }
};

TEST_F(FieldTapTest, AStagePointFindsItsCell) {
    for (auto [row, col] : {std::pair{7, 7}, {11, 11}, {7, 11}, {10, 8}}) {
        const rt::Point p = stagePoint(row, col);
        auto hit = std::dynamic_pointer_cast<CellMC>(input_.targetAt(p.x + 20, p.y - 10));
        ASSERT_TRUE(hit) << row << "," << col;
        // The mayor's house covers rows and columns 8 to 10 and answers for its leader.
        if (row >= 8 && row <= 10 && col >= 8 && col <= 10) {
            EXPECT_EQ(hit, field->shichoCell);
        } else {
            EXPECT_EQ(hit->positionY, row);
            EXPECT_EQ(hit->positionX, col);
        }
    }
    // Outside the window nothing of the field answers.
    const rt::Point out = stagePoint(6, 6);
    EXPECT_FALSE(std::dynamic_pointer_cast<CellMC>(input_.targetAt(out.x, out.y)));
}

TEST_F(FieldTapTest, ShortNearPressesPublishTheirCellForOneFrame) {
    const rt::Point p = stagePoint(7, 11);
    struct {
        int ms;
        double dx;
        bool published;
    } cases[] = {{199, 0, true}, {200, 0, false}, {50, 49, true}, {50, 50, false}};
    for (const auto& c : cases) {
        const auto got = press(p, {p.x + c.dx, p.y}, c.ms);
        if (c.published)
            EXPECT_EQ(got, std::make_pair(7, 11)) << c.ms << " " << c.dx;
        else
            EXPECT_EQ(got, std::make_pair(0, 0)) << c.ms << " " << c.dx;
    }
    // A release on another cell than the pressed one publishes nothing.
    EXPECT_EQ(press(p, stagePoint(7, 10), 50), std::make_pair(0, 0));
}

TEST_F(FieldTapTest, ASecondPressWhileLatchedIsIgnoredAndAFarOneClearsTheLatch) {
    const rt::Point a = stagePoint(7, 11), b = stagePoint(11, 7);
    auto latch = [&] {
        input_.mouseDown(a.x, a.y);
        advance(30);
        input_.mouseUp(a.x, a.y);
        advance(2);  // latched, not yet published
    };
    latch();
    const rt::Point near{a.x + 10, a.y};
    EXPECT_EQ(press(near, near, 30), std::make_pair(7, 11));  // the second press recorded nothing new
    latch();
    EXPECT_EQ(press(b, b, 30), std::make_pair(0, 0));  // released far from the latched press: cleared
    latch();
    EXPECT_EQ(press(a, a, 180), std::make_pair(0, 0));  // released 200 ms or more after it: cleared
}

TEST_F(FieldTest, MoveCopyHidesTheFootprintUntilTheMoveEnds) {
    put(10, 10, 2, 5);
    field->setFieldLv(13);
    field->reloadViewFieldData(true);
    field->setIdouTargetObject(10, 10);
    EXPECT_TRUE(field->isIdouStandby());
    EXPECT_TRUE(cell(11, 11).invisible);
    EXPECT_FALSE(cell(12, 12).invisible);
    EXPECT_DOUBLE_EQ(field->idouObj()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(field->idouObj()->colorTransform().redMultiplier, 0.5);
    field->reloadViewFieldData(true);
    EXPECT_EQ(field->getCellObject(10, 10)->mySizeY, 1);
    EXPECT_EQ(field->getCellObject(11, 11)->mySizeY, 1);
    EXPECT_FALSE(field->getCellObject(10, 10)->tile()->fieldObject());

    field->stopIdouTargetObject();  // cancelled: the building comes back
    EXPECT_FALSE(field->isIdouStandby());
    EXPECT_FALSE(field->idouObj()->visible());
    field->reloadViewFieldData();
    EXPECT_EQ(field->getCellObject(10, 10)->mySizeY, 2);
    EXPECT_EQ(field->getCellObject(11, 11)->mySizeY, 0);
    EXPECT_TRUE(field->getCellObject(10, 10)->tile()->fieldObject());

    field->setIdouTargetObject(1, 1);  // an empty cell: nothing
    EXPECT_FALSE(field->isIdouStandby());
    // A refused destination shows the half-transparent ghost at the tapped cell.
    field->setPutTempObject(2, 5, 1, rt::Point{12, 3});
    EXPECT_TRUE(field->putObject()->visible());
    EXPECT_DOUBLE_EQ(field->putObject()->x(), CityField::cellPoint(3, 12).x);
    field->setPutTempObject(0, 0, 1);
    EXPECT_FALSE(field->putObject()->visible());
}

TEST_F(FieldTest, DimmingTakesBuiltCellsOnlyAndLeavesPlacementsBright) {
    put(7, 7, 1, 1);
    cell(11, 11).tempCategoly = 1;
    cell(11, 11).tempPattern = 2;
    cell(11, 11).tempRelative = city::CellData::RELATIVE_TYPE_LEADER;
    field->setFieldLv(1);
    field->reloadViewFieldData(true);
    field->toExistDark();
    EXPECT_TRUE(field->getCellObject(7, 7)->isDark());
    EXPECT_TRUE(field->shichoCell->isDark());
    EXPECT_FALSE(field->getCellObject(11, 11)->isDark());
    EXPECT_TRUE(field->getCellObject(11, 11)->tile()->fieldObject());  // the placement is drawn
    EXPECT_DOUBLE_EQ(field->getCellObject(7, 7)->tile()->buildContainer->colorTransform().redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(field->renderMC(7, 7)->colorTransform().redMultiplier, 0.2);
    field->toExistLight();
    EXPECT_FALSE(field->getCellObject(7, 7)->isDark());
    EXPECT_DOUBLE_EQ(field->getCellObject(7, 7)->tile()->buildContainer->colorTransform().redMultiplier, 1);
}

TEST_F(FieldTest, ExplosionPlaysAboveTheBuildingsAndEnds) {
    field->setFieldLv(1);
    field->reloadViewFieldData(true);
    field->playExplosion(9, 11, 2);
    const auto& fx = field->renderMC(9, 11);
    EXPECT_EQ(fx->animationType, CityField::TYPE_EXPLOSION);
    EXPECT_EQ(fx->startFlg, 1);
    EXPECT_NEAR(fx->x(), CityField::cellPoint(9, 11).x, 1e-9);
    for (int i = 0; i < 100 && fx->animationType != CityField::TYPE_BLANK; ++i) field->play_loop(false);
    EXPECT_EQ(fx->animationType, CityField::TYPE_BLANK);
    EXPECT_EQ(fx->startFlg, 0);
}

}  // namespace
