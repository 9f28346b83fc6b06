/*
 * Takes the game scene through a festival cycle: the cool-down with its countdown, the two
 * buttons, the paid skip and the festival run. A test sets up a state through the save data and
 * the scene's flags, then calls the scene's operations itself and reads what they leave behind.
 * The remaining wait follows from the last festival's time stamp, the clock sd->now and
 * Pro::FESTA_COOLING_SEC. Readiness is also latched in festaStandbyCompFlg, so moving the stamp
 * has no effect until that latch is cleared.
 */
#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/MyClickManager.h"
#include "menus/CategolyMenu.h"
#include "menus/Result_pop.h"
#include "menus/Skip_pop.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"
#include "scene/Festival_Layer.h"
#include "scene/GameScene.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"

using city::GameScene;
using city::Pro;
using city::TitleScene;

namespace {

/// The game entered from the title with the tutorial done; the scene's own frame step is held so
/// that the test runs the festival's operations in the order it chooses.
class GameSceneFestivalTest : public testsupport::AppTest {
protected:
    // A fatal failure in here makes googletest skip the test body, so the tests use game and sd
    // without checking them again.
    void SetUp() override { enterGame(); }
    void enterGame() {
        start();
        ASSERT_GT(runUntilStarted<TitleScene>(), 0);
        sd = app->savedata.get();
        sd->setTutorialFlg(1);
        frames(8);
        tap(320, 500);
        ASSERT_GT(runUntilStarted<GameScene>(), 0);
        frames(20);
        game = std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
        ASSERT_TRUE(game);
        // sd is a plain pointer that owns nothing, so it is read again after the change of scene.
        sd = app->savedata.get();
        game->_taiki();
        ASSERT_TRUE(game->festivalLayer) << "the scene's art places the festival layer";
        ASSERT_TRUE(game->fes_btn && game->fes_standby_btn && game->categolyMenu && game->interfaces);
    }
    /// The festival waits `left` more seconds from now.
    void waitFor(int left) {
        // The stamp is in milliseconds. With the hour's cool-down, left = 100 puts it 3,500
        // seconds back; a left above 3,600 puts it in the future.
        sd->setFestaUseTimeStamp(sd->now - (Pro::FESTA_COOLING_SEC - left) * 1000.0);
        // Without this, checkFesStatus() would go on answering ready from the latch and ignore the
        // new stamp.
        game->festaStandbyCompFlg = 0;
    }
    std::string countdown() const { return game->fes_standby_btn->textField("skip_btn.nokori_txt")->text(); }
    // True for an effect played at any time since the last clearSounds(), so clear first when the
    // moment matters.
    bool played(const std::string& se) const { return app->soundMaster->sm->inCache(se); }
    void clearSounds() { app->soundMaster->sm->stopSEAll(); }

    city::Savedata* sd = nullptr;
    std::shared_ptr<GameScene> game;
    rt::MouseEvent tapEvent{rt::MouseEvent::CLICK, 0, 0};
};

TEST_F(GameSceneFestivalTest, ANewGameIsReadyAtOnceAndTheButtonsFollowTheCoolDownAndTheCatalogue) {
    EXPECT_EQ(sd->getFestaUseTimeStamp(), 0);
    EXPECT_TRUE(game->checkFesStatus());
    // fesBtnVisFlg records the choice made here: 0 shows neither button, 1 fes_btn, 2
    // fes_standby_btn.
    game->fes_btn_statsCheck();
    EXPECT_EQ(game->fesBtnVisFlg, 1);
    EXPECT_TRUE(game->fes_btn->visible());
    EXPECT_FALSE(game->fes_standby_btn->visible());

    // The build catalogue hides both at once; closing it shows the right one again.
    game->categolyMenu->startFlg = 1;
    game->fes_btn_statsCheck();
    EXPECT_EQ(game->fesBtnVisFlg, 0);
    EXPECT_FALSE(game->fes_btn->visible());
    EXPECT_FALSE(game->fes_standby_btn->visible());
    game->categolyMenu->startFlg = 0;
    waitFor(100);
    EXPECT_FALSE(game->checkFesStatus());
    game->fes_btn_statsCheck();
    EXPECT_EQ(game->fesBtnVisFlg, 2);
    EXPECT_TRUE(game->fes_standby_btn->visible());
    EXPECT_FALSE(game->fes_btn->visible());

    // Ready once the hour has passed; then it stays ready however the clock moves.
    sd->now += 100 * 1000.0;
    // Exactly 0 seconds are left now, and that already counts as ready.
    EXPECT_TRUE(game->checkFesStatus());
    EXPECT_EQ(game->fes_btn->currentFrame(), game->fes_btn->frameOfLabel("openFrame"));
    EXPECT_TRUE(game->fes_btn->isPlaying());
    // By the stamp alone the full 3,600 seconds would be left again; only the latch keeps the
    // answer ready.
    sd->now -= 3600 * 1000.0;
    EXPECT_TRUE(game->checkFesStatus());
    game->fes_btn_statsCheck();
    EXPECT_EQ(game->fesBtnVisFlg, 1);
}

TEST_F(GameSceneFestivalTest, TheCountdownShowsMinutesAndSecondsOfTheWait) {
    struct Case {
        int left;
        const char *mm, *ss;
    };
    // 4,200 seconds: the clock was set back 10 minutes after a festival; the minutes within the hour
    // show, so two hours left read 00:00 and only one whole hour reads 60:00.
    for (const Case c : {Case{3500, "58", "20"},
                         {61, "01", "01"},
                         {3600, "60", "00"},
                         {4200, "10", "00"},
                         {7200, "00", "00"},
                         {7261, "01", "01"}}) {
        SCOPED_TRACE(c.left);
        waitFor(c.left);
        EXPECT_FALSE(game->checkFesStatus());
        // The field keeps the whole wait even where the text wraps: 7261 stays 7261, while the
        // text shows 7261 - 2 * 3600 = 61 seconds as 01:01.
        EXPECT_EQ(game->memento_nokori_sec, c.left);
        const std::string t = countdown();
        EXPECT_NE(t.find(std::string(c.mm) + ":" + c.ss), std::string::npos) << t;
    }
}

TEST_F(GameSceneFestivalTest, ButtonTapsAreTakenOnlyWhenTheirGuardsAllow) {
    struct Case {
        bool ready, busy;
        int visFlg, festa, stb;
    };
    // A busy scene refuses the festival tap (second row) but still takes the standby tap (fifth
    // row). With visFlg 0 neither is taken, whether the festival is ready or not.
    for (const Case c : {Case{true, false, 1, 1, 0},
                         {true, true, 1, 0, 0},
                         {false, false, 2, 0, 1},
                         {true, false, 0, 0, 0},
                         {false, true, 2, 0, 1},
                         {false, false, 0, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.ready << c.busy << c.visFlg);
        game->festaStandbyCompFlg = c.ready ? 1 : 0;
        game->busy = c.busy;
        game->fesBtnVisFlg = c.visFlg;
        // Each handler only raises its flag and leaves it up for a loop to consume, so a row must
        // not inherit the one before.
        game->festaFlg = game->fes_stb_btnFlg = 0;
        game->_fes_btn(tapEvent);
        game->_fes_standby_btn(tapEvent);
        EXPECT_EQ(game->festaFlg, c.festa);
        EXPECT_EQ(game->fes_stb_btnFlg, c.stb);
    }
}

TEST_F(GameSceneFestivalTest, TheSkipOfferOpensOnATapAndClosesAfterSixtyFrames) {
    waitFor(600);
    game->fes_stb_btnFlg = 1;
    EXPECT_FALSE(game->fesStandby_loop());
    EXPECT_EQ(game->fesCoolSkipFlg, 1);
    EXPECT_EQ(game->fes_stb_btnFlg, 0);
    EXPECT_EQ(game->fes_standby_btn->currentFrame(), game->fes_standby_btn->frameOfLabel("openFrame"));
    // The opening call is not counted: these 59 calls and the next one make the sixty.
    for (int i = 1; i < 60; ++i) EXPECT_FALSE(game->fesStandby_loop());
    EXPECT_EQ(game->fesCoolSkipFlg, 1);
    game->fesStandby_loop();
    EXPECT_EQ(game->fesCoolSkipFlg, 0) << "closed by itself after 60 frames";
    // The count returns to 0, so the next offer gets its full sixty frames.
    EXPECT_EQ(game->fesAutoCloseCnt, 0);
    EXPECT_EQ(game->fes_standby_btn->currentFrame(), game->fes_standby_btn->frameOfLabel("closeFrame"));

    // A second tap while it is open asks for the skip dialog and takes the frame.
    game->fes_stb_btnFlg = 1;
    game->fesStandby_loop();
    game->fes_stb_btnFlg = 1;
    EXPECT_TRUE(game->fesStandby_loop());
    EXPECT_EQ(game->fesCoolSkipFlg, 0);
    EXPECT_EQ(game->fes_stb_btnFlg, 0);
}

TEST_F(GameSceneFestivalTest, SkipYesPaysFiveTicketsOnlyWhileTheFestivalStillWaits) {
    game->skip_pop = city::Skip_pop::create();
    game->popContainer->addChild(game->skip_pop);
    struct Case {
        int left;  // seconds of the wait when the dialog closes; 0 = it ended while the dialog was open
        int gemAfter;
    };
    for (const Case c : {Case{1800, 0}, {0, 5}}) {
        SCOPED_TRACE(c.left);
        // Exactly the price, so a paid skip leaves 0 and a refused one leaves 5.
        sd->gem(5);
        waitFor(1800);
        ASSERT_FALSE(game->checkFesStatus());
        game->skip_pop->_start();
        for (int i = 0; i < 12; ++i) {
            frame();
            EXPECT_TRUE(game->fesSkip_loop());
        }
        // Ends the wait behind the open dialog, so the yes that follows has nothing left to skip
        // and must cost nothing.
        if (c.left == 0) waitFor(0);
        clearSounds();
        const rt::Rectangle r = game->skip_pop->dialog()->clip("_in.yes_btn")->getBounds(stage_.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
        ASSERT_EQ(game->skip_pop->yesFlg, 1);
        int held = 0;
        // fesSkip_loop() returns true while the dialog still holds the frame. The limit of 40
        // keeps a dialog that never closes from hanging the test.
        while (game->fesSkip_loop() && held < 40) {
            frame();
            ++held;
        }
        EXPECT_GT(held, 0) << "the answer waits until the dialog has closed";
        EXPECT_EQ(game->skip_pop->yesFlg, 0);
        EXPECT_EQ(sd->gem(), c.gemAfter);
        EXPECT_EQ(played("casher"), c.left != 0);
        EXPECT_TRUE(game->checkFesStatus());
    }
    // What was paid for is in the saved state.
    game.reset();  // the scene goes with the run
    stop();
    start();
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    // Read through app, since sd belonged to the stopped run. The second case left 5 tickets in
    // memory, so the 0 here is the state as it was paid for in the first.
    EXPECT_EQ(app->savedata->gem(), 0);
    EXPECT_EQ(app->savedata->getFestaUseTimeStamp(), 0);
}

TEST_F(GameSceneFestivalTest, SkipDialogsVideoChoiceAsksForTheVideoDialog) {
    game->skip_pop = city::Skip_pop::create();
    game->popContainer->addChild(game->skip_pop);
    sd->gem(2);
    game->skip_pop->_start();
    game->skip_pop->_viewBtn();
    for (int i = 0; i < 40 && game->fesSkip_loop(); ++i) frame();
    // The request passes from the dialog's flag to the scene's, and the dialog's is cleared so
    // that it is not taken twice.
    EXPECT_EQ(game->douga_viewFlg, 1);
    EXPECT_EQ(game->skip_pop->dougaViewFlg, 0);
    EXPECT_EQ(sd->gem(), 2);
}

TEST_F(GameSceneFestivalTest, AFestivalRunsInItsModeAndItsEndPaysAndOpensTheSkipOffer) {
    ASSERT_TRUE(game->checkFesStatus());
    // Both are read before the start, because toFestival() already counts the new festival and the
    // pay uses the raised count.
    const double held = sd->fesCount();
    const double money = sd->money();
    game->toFestival();
    EXPECT_EQ(game->MODE, GameScene::MODE_FESTA);
    EXPECT_FALSE(game->interfaces->visible());
    EXPECT_TRUE(game->haikei->visible());
    EXPECT_EQ(game->festivalLayer->startFlg, 1);
    EXPECT_EQ(sd->fesCount(), held + 1);
    EXPECT_EQ(app->soundMaster->sm->currentBGM(), "bgm_festa");

    // Set before the layer works out its bonus, so the expected pay can be written in fixed
    // numbers: with held = 0 it is 1 * 1000 * 1.5 = 1500.
    sd->ADD_MONEY_PERSEC = 1000;
    sd->GROWTH_SPEED = 500;
    int frames = 0;
    for (; frames < 2000 && game->festivalLayer->startFlg == 1; ++frames) {
        frame();
        // Clearing in every frame means a sound found after the loop was played in the last one,
        // when the layer closed.
        clearSounds();
        EXPECT_TRUE(game->MODE_FESTA_LOOP()) << "the festival takes every frame";
        if (game->festivalLayer->result()->status() == 3) game->festivalLayer->result()->_okBtn();
    }
    ASSERT_EQ(game->festivalLayer->startFlg, 0);
    EXPECT_EQ(game->festivalLayer->endFlg, 0) << "the scene took the end in the frame the layer closed";
    const double pay = (held + 1) * 1000 * 1.5;
    EXPECT_DOUBLE_EQ(game->festivalLayer->BONUS_RESULT, pay);
    EXPECT_DOUBLE_EQ(sd->money(), money + pay);
    EXPECT_TRUE(played("casher"));
    // The cool-down starts at the end of the festival, not at its start, so the full wait lies
    // ahead.
    EXPECT_EQ(sd->getFestaUseTimeStamp(), sd->now);
    EXPECT_EQ(game->festaStandbyCompFlg, 0);
    EXPECT_EQ(game->fesCoolSkipFlg, 1) << "the skip offer opens by itself";
    EXPECT_EQ(game->memento_nokori_sec, Pro::FESTA_COOLING_SEC);
    EXPECT_FALSE(game->checkFesStatus());
}

}  // namespace
