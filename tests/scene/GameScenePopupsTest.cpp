/*
 * Drives the game scene's pop-ups without taps: a test opens one through its call method or
 * through popUpOpenCheck(), sets the flag that stands for the player's choice, and ends it with
 * _stop(). The next pop_loop() then reads those flags and carries out the result, such as paying,
 * saving or opening a follow-up dialog. Order matters: the choice is set before that poll, and
 * popUpOpenCheck() is asked again once a poll has dealt with the closed pop-up. The scene `game`
 * and the saved state `sd` are shared by these steps, so most checks read flags, balances and
 * sounds there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "field/BitmapDataMaster.h"
#include "menus/Check_pop.h"
#include "menus/Houchi_pop.h"
#include "menus/Howto_pop.h"
#include "menus/Kakunin_pop.h"
#include "menus/LinePop.h"
#include "menus/Lvup_pop.h"
#include "menus/Mission_pop.h"
#include "menus/NewRecord_pop.h"
#include "menus/Notice_pop.h"
#include "menus/Review_yudo_pop.h"
#include "menus/Reward_pop.h"
#include "menus/TelMenu_pop.h"
#include "rules/Pro.h"
#include "scene/GameSceneFixture.h"

using city::GameScene;
using city::SoundMaster;

namespace {

class GameScenePopupsTest : public scenetest::GameSceneTest {
protected:
    // Clears the requests that popUpOpenCheck() would otherwise act on, so that a pop-up seen in a
    // test comes from what that test set up.
    void SetUp() override {
        GameSceneTest::SetUp();
        game->missionCheckFlg = 0;
        game->yudoEndFlg = 1;  // no review prompt unless a test asks for one
        sd->houchiValue = 0;
    }
    /// True when `obj` is the topmost child of its parent.
    static bool onTop(const rt::DisplayObject& obj) {
        // The last child is drawn on top, so being topmost means holding the highest index. An
        // object without a parent counts as not on top.
        const auto* layer = obj.parent();
        return layer && layer->getChildAt(layer->numChildren() - 1).get() == &obj;
    }
    /// Ticks since the last save: 0 right after one.
    void markSave() { sd->loop_cnt = 100; }
    // Meaningful only after markSave(), which makes the counter non-zero; otherwise a counter that
    // already stood at 0 would pass as a save.
    bool saved() const { return sd->loop_cnt == 0; }
};

// Two requests are pending at once. The first check opens only the notice and leaves the offline
// dialog uncreated; that one opens at a later check, after the notice and the mission list have
// both ended.
TEST_F(GameScenePopupsTest, TheMissionNoticeOpensBeforeTheOfflineEarningsAndEachIsCreatedOnce) {
    sd->houchiValue = 500;
    sd->houchiJinkou = 3;
    game->autoMissionViewFlg = 1;  // missions were completed while away
    EXPECT_TRUE(game->popUpOpenCheck());
    ASSERT_TRUE(game->notice_pop);
    EXPECT_EQ(game->notice_pop->startFlg, 1);
    EXPECT_FALSE(game->houchi_pop);
    EXPECT_TRUE(game->pop_loop()) << "the open notice holds the screen";

    // Its open button leads to the mission list; the offline dialog waits for both.
    game->notice_pop->openFlg = 1;
    // openFlg must be set by now: the poll after the close reads it to decide whether the mission
    // list follows.
    game->notice_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    ASSERT_TRUE(game->mission_pop);
    EXPECT_EQ(game->mission_pop->startFlg, 1);
    EXPECT_TRUE(game->pop_loop());
    game->mission_pop->_stop();
    EXPECT_FALSE(game->pop_loop());
    EXPECT_EQ(game->missionCheckFlg, 1) << "a closed mission list asks for a mission check";
    game->missionCheckFlg = 0;

    EXPECT_TRUE(game->popUpOpenCheck());
    ASSERT_TRUE(game->houchi_pop);
    EXPECT_EQ(game->houchi_pop->startFlg, 1);
    EXPECT_DOUBLE_EQ(game->houchi_pop->value, 500);
    EXPECT_TRUE(onTop(*game->houchi_pop));

    // Closing it zeroes every offline and skip total, so it does not open again.
    sd->skipValue = 9;
    // skipValue is given a value just before the close, to show that the skip total is cleared
    // along with the offline ones.
    game->houchi_pop->_stop();
    EXPECT_FALSE(game->pop_loop());
    EXPECT_EQ(sd->houchiValue, 0);
    EXPECT_EQ(sd->houchiJinkou, 0);
    EXPECT_EQ(sd->skipValue, 0);
    EXPECT_FALSE(game->popUpOpenCheck());

    // A pop-up is reopened, never recreated, and raised above the others.
    const auto* notice = game->notice_pop.get();
    game->callNoticePop();
    EXPECT_EQ(game->notice_pop.get(), notice);
    EXPECT_TRUE(onTop(*game->notice_pop));
}

TEST_F(GameScenePopupsTest, SixtySecondsAwayCreditMoneyWithoutADialogAndSixtyOneOpenIt) {
    // The limit itself is still silent: 60 seconds at 10 per second credit 600 with no dialog, 61
    // credit 610 and open it. The shorter wait runs first because a dialog left open by the longer
    // one would make `open` true for both.
    for (const int seconds : {60, 61}) {
        SCOPED_TRACE(seconds);
        game->_chudan();
        sd->ADD_MONEY_PERSEC = 10;  // the save while pausing recounted it from the empty city
        const double money = sd->money();
        clock_.advance(seconds * 1000);
        game->_active();
        game->_taiki();
        EXPECT_DOUBLE_EQ(sd->money(), money + 10.0 * seconds);
        game->popUpOpenCheck();
        const bool open = game->houchi_pop && game->houchi_pop->startFlg == 1;
        EXPECT_EQ(open, seconds == 61);
    }
}

// The yes is already given while the notice is open, yet the balance stays at 1000. Once the
// notice has closed, the next poll reaches the confirmation and takes 300, leaving 700.
TEST_F(GameScenePopupsTest, AnOpenPopUpHoldsEveryLaterOneInTheOrder) {
    game->callNoticePop();
    sd->money(1000);
    game->totalSettiCost = 300;
    game->callCheckPop(300, 0, 0, 0, 0);
    game->check_pop->yesFlg = 1;
    game->check_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_DOUBLE_EQ(sd->money(), 1000) << "the confirmation is polled after the notice";
    game->notice_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_DOUBLE_EQ(sd->money(), 700);

    // In the festival a mission check waits; an open pop-up keeps the automatic ones from opening.
    game->MODE = GameScene::MODE_FESTA;
    game->missionCheckFlg = 1;
    game->popUpOpenCheck();
    EXPECT_EQ(game->missionCheckFlg, 1);
    game->MODE = GameScene::MODE_FIELD;
}

// One poll settles both currencies, 1000 - 250 = 750 money and 50 - 30 = 20 tickets, then resets
// the pending totals and the edit state. The field commit and the catalogue's closing are only
// requested here, through their flags.
TEST_F(GameScenePopupsTest, AConfirmedPlacementPaysCommitsAndClosesTheCatalogue) {
    sd->money(1000);
    sd->gem(50);
    game->categolyMenu->_start(4);
    game->writingFlg = 2;
    game->totalSettiCost = 250;
    game->totalSettiTicket = 30;
    game->totalSettiJinkou = 4;
    game->putPatternNo = 3;
    game->setEDIT_STATUS(GameScene::EDIT_PUT);
    game->callCheckPop(250, 0, 4, 0, 30);
    game->check_pop->yesFlg = 1;
    game->check_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_DOUBLE_EQ(sd->money(), 750);
    EXPECT_EQ(sd->gem(), 20);
    EXPECT_TRUE(played(SoundMaster::SE_CASHER));
    EXPECT_TRUE(played(SoundMaster::SE_CONSTRUCTING));
    EXPECT_EQ(game->fieldUpDataFlg, 1);
    EXPECT_EQ(game->writingFlg, 0);
    EXPECT_EQ(game->totalSettiCost, 0);
    EXPECT_EQ(game->totalSettiJinkou, 0);
    EXPECT_EQ(game->putPatternNo, 0);
    EXPECT_EQ(game->EDIT_STATUS(), 0);
    EXPECT_EQ(game->categolyMenu->categolyMenuCloseFlg, 1);
    EXPECT_EQ(game->check_pop->yesFlg, 0);
}

// The money would cover the price of 100, but 30 tickets are asked and 10 are held. Neither
// currency is touched, and the pending totals survive so the player can still change the
// placement.
TEST_F(GameScenePopupsTest, AYesThatTheTicketsNoLongerCoverIsANo) {
    sd->money(1000);
    sd->gem(10);  // tickets spent since the placements were laid out
    game->writingFlg = 1;
    game->totalSettiCost = 100;
    game->totalSettiTicket = 30;
    game->setEDIT_STATUS(GameScene::EDIT_PUT);
    game->callCheckPop(100, 0, 0, 0, 30);
    game->check_pop->yesFlg = 1;
    game->check_pop->_stop();
    EXPECT_FALSE(game->pop_loop());
    EXPECT_DOUBLE_EQ(sd->money(), 1000);
    EXPECT_EQ(sd->gem(), 10);
    EXPECT_TRUE(played(SoundMaster::SE_CANCEL));
    EXPECT_FALSE(played(SoundMaster::SE_CASHER));
    EXPECT_EQ(game->EDIT_STATUS(), GameScene::EDIT_NOTENOUGH_TICKET);
    EXPECT_EQ(game->fieldUpDataFlg, 0);
    EXPECT_EQ(game->writingFlg, 1) << "the placements stay pending";
    EXPECT_EQ(game->totalSettiTicket, 30);
}

// The skip takes its 10 tickets in the poll after the dialog closes, 25 - 10 = 15, and that same
// poll saves and opens the offline dialog.
TEST_F(GameScenePopupsTest, TheVideoDialogsTimeSkipPaysTenTicketsAndShowsTheSkipForm) {
    sd->gem(25);
    game->douga_viewFlg = 1;
    EXPECT_TRUE(game->popUpOpenCheck());
    ASSERT_TRUE(game->reward_pop);
    EXPECT_EQ(game->reward_pop->startFlg, 1);
    EXPECT_TRUE(played(SoundMaster::SE_CLICK));
    markSave();
    game->reward_pop->timeSkipFlg = 1;
    game->reward_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_EQ(sd->gem(), 15);
    EXPECT_TRUE(saved());
    ASSERT_TRUE(game->houchi_pop);
    EXPECT_EQ(game->houchi_pop->startFlg, 1) << "shown also without any income";
    EXPECT_EQ(game->reward_pop->timeSkipFlg, 0);

    // The video choice asks for the "Ticket" video and takes the frame; nothing is paid yet.
    game->houchi_pop->_stop();
    // Deals with the end of the offline dialog before the reward dialog is reopened, so the poll
    // checked below is about the video choice.
    game->pop_loop();
    game->callRewardPop();
    game->reward_pop->yesFlg = 1;
    game->reward_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_EQ(game->reward_pop->yesFlg, 0);
    EXPECT_EQ(sd->gem(), 15);
}

TEST_F(GameScenePopupsTest, ThePhoneMenusRequestsOpenTheirDialogs) {
    game->callTelMenu();
    // The reference stays valid across the second callTelMenu() because the menu object is
    // reopened, not replaced.
    auto& tel = *game->telmenu_pop;
    tel.howtoCallFlg = 1;
    EXPECT_TRUE(game->pop_loop());
    ASSERT_TRUE(game->howto_pop);
    EXPECT_EQ(game->howto_pop->startFlg, 1);
    EXPECT_EQ(tel.startFlg, 1) << "the menu stays under the how-to";
    game->howto_pop->_stop();

    // Unlike the how-to, this request closes the menu. The menu's own end is handled only after
    // the friend prompt has closed, since the prompt stops the poll before it gets there.
    tel.callLinePopFlg = 1;
    EXPECT_TRUE(game->pop_loop());
    ASSERT_TRUE(game->line_pop);
    EXPECT_TRUE(game->line_pop->isStat());
    EXPECT_EQ(tel.startFlg, 0);
    EXPECT_TRUE(game->pop_loop()) << "the friend prompt holds the pass";
    game->line_pop->popClose();
    // Forgets earlier sounds, so the receiver sound can only come from the next poll.
    clearSounds();
    EXPECT_TRUE(game->pop_loop());  // the stopped menu's end: the receiver goes down
    EXPECT_TRUE(played(SoundMaster::SE_RECEIVE));
    EXPECT_EQ(tel.endFlg, 0);

    game->callTelMenu();
    tel.destroy_kakuninFlg = 1;
    EXPECT_TRUE(game->pop_loop());
    ASSERT_TRUE(game->kakunin_pop);
    EXPECT_EQ(game->kakunin_pop->startFlg, 1);
    EXPECT_EQ(tel.startFlg, 0);
    game->kakunin_pop->destroyFlg = 1;
    game->kakunin_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_EQ(game->kakunin_pop->destroyFlg, 0);
}

// The first poll merely finds the ceremony open. The one after _stop() uses up fieldLvupEffectFlg
// and raises lvupAfterFlg in its place.
TEST_F(GameScenePopupsTest, TheLevelUpCeremonysEndStartsTheFieldExtendedSequence) {
    app->pro->fieldLvupEffectFlg = 1;
    game->callLvupPop(2);
    EXPECT_TRUE(game->pop_loop());
    game->lvup_pop->_stop();
    EXPECT_TRUE(game->pop_loop());
    EXPECT_EQ(game->lvupAfterFlg, 1);
    EXPECT_EQ(app->pro->fieldLvupEffectFlg, 0);
    EXPECT_EQ(game->lvup_pop->endFlg, 0);
}

// The ceremony shows the new rank's house centred between the city-name and the tap-income panels:
// a house taller than the room between them is shown smaller, a lower one at its own size.
TEST_F(GameScenePopupsTest, TheLevelUpCeremonyShowsTheNewRanksHouseBetweenItsPanels) {
    for (const int lv : {2, 13}) {
        SCOPED_TRACE(lv);
        game->callLvupPop(lv);
        const auto seq = app->bitmapDataMaster->getShichoHouseImage(lv);
        ASSERT_TRUE(seq && (*seq)[1]);
        const auto holder = game->lvup_pop->afterClip()->clip("sichoContainer");
        // Measured in the holder's own coordinates, so a centred house has its middle at 0, 0
        // wherever the panels stand.
        const rt::Rectangle b = holder->getBounds(holder.get());
        // A picture 400 high would have to measure 300, one 200 high stays at 200.
        EXPECT_NEAR(b.height, std::min(300.0, double((*seq)[1]->height())), 0.5);
        EXPECT_NEAR(b.x + b.width / 2, 0, 0.5);
        EXPECT_NEAR(b.y + b.height / 2, 0, 0.5);
        game->lvup_pop->_stop();
    }
}

TEST_F(GameScenePopupsTest, ANewGrowthRecordIsSavedAndAboveLevelOneShown) {
    // Level 1 comes first: the records must rise to be new, and the pop-up opened for level 3 is
    // still open at the end of its pass.
    for (const int lv : {1, 3}) {
        SCOPED_TRACE(lv);
        markSave();
        sd->newRecordBaisokuLv = lv;
        const bool opened = game->popUpOpenCheck();
        EXPECT_EQ(sd->getExpBaisokuMaxLv(), lv);
        EXPECT_TRUE(saved());
        EXPECT_EQ(sd->newRecordBaisokuLv, 0);
        EXPECT_EQ(opened, lv == 3);
        EXPECT_EQ(game->newreco_pop && game->newreco_pop->startFlg == 1, lv == 3);
    }
}

TEST_F(GameScenePopupsTest, TheReviewPromptIsOfferedOnceAndNeverAtRankOne) {
    // Undoes the setting from SetUp() that keeps the prompt away.
    game->yudoEndFlg = 0;
    sd->CITY_LV = 1;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(game->popUpOpenCheck());
    EXPECT_EQ(game->yudoFlg, 0);

    sd->CITY_LV = 2;
    // Offering takes two checks: this one only makes the decision, though it already answers true,
    // and the next one creates and opens the prompt.
    EXPECT_TRUE(game->popUpOpenCheck()) << "decided";
    EXPECT_FALSE(game->review_yudo_pop) << "opened at the next check";
    EXPECT_TRUE(game->popUpOpenCheck());
    ASSERT_TRUE(game->review_yudo_pop);
    EXPECT_EQ(game->review_yudo_pop->parent(), game.get()) << "above the pop-up layer";
    EXPECT_TRUE(game->pop_loop());
    game->review_yudo_pop->_stop();
    EXPECT_FALSE(game->pop_loop());
    // Several checks in a row, so that a prompt delayed by one check, as the first was, would
    // still be caught.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(game->popUpOpenCheck());
    EXPECT_EQ(game->review_yudo_pop->startFlg, 0);
}

}  // namespace
