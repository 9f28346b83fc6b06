/*
 * Steps the game scene's field mode by hand and checks what taps, the build catalogue, demolition,
 * moves and ticket videos do to the city and the save data. Input is planted where the field,
 * menus and dialogs publish it, as a touched cell or a raised flag; then one fieldStep() or
 * MODE_LIST_LOOP() consumes it. fieldStep() clears the touched cell afterwards, so a touch counts
 * for one step, and it returns whether the step took the frame. Cells are addressed as row, then
 * column, while fields ending in X hold the column and those ending in Y the row.
 */
#include <gtest/gtest.h>

#include "ads/VideoAdResult.h"
#include "field/PreRenderMC.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "scene/GameSceneFixture.h"

using city::CityField;
using city::GameScene;
using city::SoundMaster;

namespace {

class GameSceneFieldModeTest : public scenetest::GameSceneTest {
protected:
    /// A pattern of `categoly` whose footprint has `rows` rows.
    int patternOfRows(int categoly, int rows) const {
        const auto* table = app->pro->getFieldObjectMasta(categoly);
        // Patterns are numbered from 1 up to and including MAX_PATTERN, which leaves 0 free to
        // mean that none has that many rows.
        for (int p = 1; p <= table->MAX_PATTERN; ++p)
            if (table->getObjectSizeY(p) == rows) return p;
        return 0;
    }
    // Three rows below the centre is clear of the mayor's house, whose nine cells reach only one
    // row and column from CENTER_CELL.
    int row() const { return sd->CENTER_CELL + 3; }
    int col() const { return sd->CENTER_CELL; }
};

TEST_F(GameSceneFieldModeTest, EachOfTheMayorsNineCellsPaysOneTapWithTheCoinAndTheNextEffect) {
    game->TAP_VALUE = 7;
    sd->money(1000);
    const int c = sd->CENTER_CELL;
    // tappingItr steps through three effects and wraps: 1, 2, 0. After nine taps it is back at 0,
    // so the tap on the picture below brings it to 1.
    const int rotation[] = {1, 2, 0, 1, 2, 0, 1, 2, 0};
    int n = 0;
    for (int r = c - 1; r <= c + 1; ++r)
        for (int k = c - 1; k <= c + 1; ++k) {
            SCOPED_TRACE(testing::Message() << "cell " << r << ", " << k);
            // Category 99 marks the cells of the mayor's house.
            ASSERT_EQ(game->FIELD_DB->at(r, k)->categoly(), 99);
            const double money = sd->money(), taps = sd->tapCount();
            const int archive = sd->getArchiveTapCount();
            // Lowered before each tap, so that finding it at 1 shows this very tap asked for the
            // mission check.
            game->missionCheckFlg = 0;
            clearSounds();
            touch(r, k);
            EXPECT_FALSE(fieldStep());
            EXPECT_DOUBLE_EQ(sd->money(), money + 7);
            EXPECT_EQ(sd->tapCount(), taps + 1);
            EXPECT_EQ(sd->getArchiveTapCount(), archive + 1);
            EXPECT_EQ(game->missionCheckFlg, 1);
            EXPECT_TRUE(played(SoundMaster::SE_COIN));
            EXPECT_EQ(game->tappingItr, rotation[n++]);
        }
    // A frame without a tap pays nothing; a tap on the house's picture pays once.
    double money = sd->money();
    fieldStep();
    EXPECT_DOUBLE_EQ(sd->money(), money);
    // This tap goes through the stage's input instead of touch(). Two steps follow it and the
    // money rises by 7 only once, so the tap is not paid again.
    const rt::Rectangle house = game->shichoCell->getBounds(stage_.get());
    tap(house.x + house.width / 2, house.y + house.height / 2);
    frame();
    fieldStep();
    fieldStep();
    EXPECT_DOUBLE_EQ(sd->money(), money + 7);
    EXPECT_EQ(game->tappingItr, 1);
}

TEST_F(GameSceneFieldModeTest, ATapOnABuildingCompletesItOrGlidesToItsMenu) {
    build(row(), col(), 1, 1, 12345);  // its construction stamp is still set
    touch(row(), col());
    EXPECT_TRUE(fieldStep());
    EXPECT_TRUE(played(SoundMaster::SE_FIREWORK));
    // menuStartX and menuStartY hold the cell the view glides to, and 0 means that no glide is
    // under way.
    EXPECT_EQ(game->menuStartX, 0) << "completing opens no menu";
    EXPECT_EQ(game->cell_menu->startFlg, 0);

    // A stamp of 0 marks a finished building, so the same tap now leads to the menu.
    game->FIELD_DB->at(row(), col())->setTimeStamp(0);
    clearSounds();
    touch(row(), col());
    EXPECT_TRUE(fieldStep());
    EXPECT_FALSE(played(SoundMaster::SE_FIREWORK));
    EXPECT_EQ(game->menuStartX, col());
    EXPECT_EQ(game->menuStartY, row());

    // The step after the glide's closing step opens the menu on that building.
    game->moveAssistFlg = 2;
    EXPECT_TRUE(fieldStep());
    EXPECT_EQ(game->moveAssistFlg, 0);
    EXPECT_EQ(game->menuStartX, 0);
    ASSERT_EQ(game->cell_menu->startFlg, 1);
    EXPECT_EQ(game->cell_menu->getLoadCellPoint(), (rt::Point{double(col()), double(row())}));

    // A tap on an empty cell only closes the menu; one on the house closes it too and pays.
    const double money = sd->money();
    touch(row(), col() + 2);
    EXPECT_FALSE(fieldStep());
    EXPECT_EQ(game->cell_menu->startFlg, 0);
    EXPECT_DOUBLE_EQ(sd->money(), money);
    // The tap on the empty cell has closed the menu, so it is opened again for the tap on the
    // house.
    game->toOpenCellMenu(row(), col());
    game->TAP_VALUE = 1;
    touch(sd->CENTER_CELL, sd->CENTER_CELL);
    fieldStep();
    EXPECT_EQ(game->cell_menu->startFlg, 0);
    EXPECT_DOUBLE_EQ(sd->money(), money + 1);
}

TEST_F(GameSceneFieldModeTest, TheCatalogueOpensByCategoryTakesTheTapsAndClosesOnRequest) {
    // The flag carries the number of the category to open, not just a yes; here it ends up in
    // viewCategolyFlg and putCategolyNo.
    game->categolyMenuFlg = 1;
    EXPECT_FALSE(fieldStep());
    EXPECT_TRUE(played(SoundMaster::SE_CLICK));
    EXPECT_EQ(game->viewCategolyFlg, 1);
    EXPECT_EQ(game->putCategolyNo, 1);
    EXPECT_EQ(game->categolyMenu->startFlg, 1);
    EXPECT_EQ(game->EDIT_STATUS(), GameScene::EDIT_SELECT_PATTERN);

    // While it is open the mayor's house pays nothing.
    game->TAP_VALUE = 5;
    const double money = sd->money();
    touch(sd->CENTER_CELL, sd->CENTER_CELL);
    fieldStep();
    EXPECT_DOUBLE_EQ(sd->money(), money);

    game->categolyMenu->categolyPatternFlg = 2;  // house pattern 2 is locked in a new game
    fieldStep();
    EXPECT_EQ(game->putPatternNo, 2);
    // A locked pattern is still recorded as the chosen one; only the edit status tells that it is
    // locked.
    EXPECT_EQ(game->EDIT_STATUS(), GameScene::EDIT_LOCK);
    EXPECT_EQ(game->categolyMenu->categolyPatternFlg, 0);

    // Closing also drops the chosen category, pattern and edit status, so nothing stays selected
    // for the field.
    game->categolyMenu->categolyMenuCloseFlg = 1;
    fieldStep();
    EXPECT_EQ(game->viewCategolyFlg, 0);
    EXPECT_EQ(game->putCategolyNo, 0);
    EXPECT_EQ(game->putPatternNo, 0);
    EXPECT_EQ(game->EDIT_STATUS(), 0);
    EXPECT_EQ(game->categolyMenu->startFlg, 0);
}

TEST_F(GameSceneFieldModeTest, DemolitionFromTheMenuExplodesBySizeAndFromTheListSilently) {
    struct Case {
        int rows;
        const char* sound;
    };
    for (const Case& k : {Case{1, SoundMaster::SE_BREAK_1}, Case{2, SoundMaster::SE_BREAK_2}}) {
        SCOPED_TRACE(k.rows);
        const int pattern = patternOfRows(1, k.rows);
        ASSERT_NE(pattern, 0);
        sd->setObjectKaihouFlg(1, pattern, 1);
        build(row(), col(), 1, pattern);
        game->toOpenCellMenu(row(), col());
        clearSounds();
        game->cell_menu->trushFlg = 1;
        EXPECT_TRUE(fieldStep());
        EXPECT_EQ(game->cell_menu->startFlg, 0);
        EXPECT_EQ(game->fieldUpDataFlg, 1);
        EXPECT_TRUE(played(k.sound));
        EXPECT_EQ(game->myField->renderMC(row(), col())->animationType, CityField::TYPE_EXPLOSION);
        // The flag stays up after the step, so it is lowered here for the next size to raise it
        // anew.
        game->fieldUpDataFlg = 0;
    }

    // A different cell from the one above, where the explosion's animation type may still be set.
    build(row(), col() + 3, 2, 1);
    game->MODE = GameScene::MODE_LIST;
    game->toOpenCellMenu(row(), col());
    clearSounds();
    game->list_pop->targetY = row();
    game->list_pop->targetX = col() + 3;
    game->list_pop->destructFlg = 1;
    EXPECT_TRUE(game->MODE_LIST_LOOP());
    EXPECT_EQ(game->list_pop->destructFlg, 0);
    EXPECT_EQ(game->fieldUpDataFlg, 1);
    EXPECT_EQ(game->cell_menu->startFlg, 0);
    EXPECT_FALSE(played(SoundMaster::SE_BREAK_1));
    EXPECT_FALSE(played(SoundMaster::SE_BREAK_2));
    EXPECT_NE(game->myField->renderMC(row(), col() + 3)->animationType, CityField::TYPE_EXPLOSION);
}

TEST_F(GameSceneFieldModeTest, ADemolitionOfAnEmptyCellLooksUpNoKindAndDoesNothing) {
    game->toOpenCellMenu(row(), col());
    game->cell_menu->trushFlg = 1;
    fieldStep();
    game->list_pop->targetY = row();
    game->list_pop->targetX = col();
    game->list_pop->destructFlg = 1;
    EXPECT_TRUE(game->MODE_LIST_LOOP());
    // One check covers both routes, the menu's and the list's, because the flag would still be up
    // from either.
    EXPECT_EQ(game->fieldUpDataFlg, 0);
    EXPECT_FALSE(played(SoundMaster::SE_BREAK_1) || played(SoundMaster::SE_BREAK_2));
    EXPECT_NE(game->myField->renderMC(row(), col())->animationType, CityField::TYPE_EXPLOSION);
}

TEST_F(GameSceneFieldModeTest, AMoveEndsWhenTheFieldIsLeftOrItsBuildingDemolished) {
    build(row(), col(), 1, 1);
    // Leaves a move pending: idouTargetX and idouTargetY hold the building's cell, and 0 in both
    // means that no move is under way.
    const auto startMove = [&] {
        game->toOpenCellMenu(row(), col());
        game->cell_menu->idouFlg = 1;
        EXPECT_TRUE(fieldStep());
        EXPECT_EQ(game->idouTargetX, col());
        EXPECT_EQ(game->idouTargetY, row());
        EXPECT_TRUE(game->myField->isIdouStandby());
        EXPECT_EQ(game->cell_menu->startFlg, 0);
        // The guide asks for the destination.
        EXPECT_TRUE(game->haichiMC->visible());
        EXPECT_EQ(game->haichiMC->clip("_in")->currentLabel(), "moveFrame");
        fieldStep();
        EXPECT_TRUE(game->haichiMC->visible()) << "it stays while the move lasts";
    };
    const auto expectEnded = [&] {
        EXPECT_EQ(game->idouTargetX, 0);
        EXPECT_EQ(game->idouTargetY, 0);
        EXPECT_FALSE(game->myField->isIdouStandby());
    };

    startMove();
    game->listFlg = 1;
    EXPECT_TRUE(fieldStep());
    expectEnded();

    // Opening the list left field mode, so the mode is put back before the next move starts. The
    // building still stands, since only the last case demolishes it.
    game->MODE = GameScene::MODE_FIELD;
    startMove();
    game->festaFlg = 1;
    EXPECT_TRUE(fieldStep());
    expectEnded();

    game->MODE = GameScene::MODE_FIELD;
    startMove();
    game->list_pop->targetY = row();
    game->list_pop->targetX = col();
    game->list_pop->destructFlg = 1;
    EXPECT_TRUE(game->MODE_LIST_LOOP());
    expectEnded();
    game->MODE = GameScene::MODE_FIELD;
    // The guide is updated by the field step, so one has to run after the list's demolition before
    // it can be seen to go.
    fieldStep();
    EXPECT_FALSE(game->haichiMC->visible()) << "the guide goes with the move";
}

TEST_F(GameSceneFieldModeTest, OnlyAFinishedTicketVideoLatchesThePayout) {
    // The result has to match the constant exactly: "Finished" with a capital is refused as well.
    for (const char* result :
         {city::VideoAdResult::CANCELED, city::VideoAdResult::FAILED, city::VideoAdResult::TIMEOUT, "Finished", ""}) {
        game->watchedVideo(result);
        EXPECT_EQ(game->watchedFlg, 0) << result;
    }
    game->watchedVideo(city::VideoAdResult::FINISHED);
    EXPECT_EQ(game->watchedFlg, 1);
}

TEST_F(GameSceneFieldModeTest, AFinishedTicketVideoPaysTenTicketsOnTheNextFrame) {
    sd->gem(5);
    game->addEvents();  // the scene's own frames from here
    game->watchedVideo(city::VideoAdResult::CANCELED);
    frame();
    EXPECT_EQ(sd->gem(), 5);
    game->callRewardPop();  // the video was asked for from the video dialog
    // The dialog is closed and the popup loop run once before the completion arrives.
    game->reward_pop->_stop();
    game->pop_loop();
    game->watchedVideo(city::VideoAdResult::FINISHED);
    // watchedVideo() only raises watchedFlg. The scene's next frame pays and lowers it, which is
    // why the frame after that adds nothing.
    EXPECT_EQ(sd->gem(), 5) << "nothing is paid inside the completion";
    frame();
    EXPECT_EQ(sd->gem(), 5 + city::Pro::CM_REWARD_TICKET_NUM);
    EXPECT_EQ(game->watchedFlg, 0);
    frame();
    EXPECT_EQ(sd->gem(), 5 + city::Pro::CM_REWARD_TICKET_NUM) << "paid once";
}

}  // namespace
