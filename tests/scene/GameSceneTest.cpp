/*
 * Drives the whole game headlessly: the fixture starts the app, passes the title with a tap and
 * hands each test the running game scene. A test then plants counters and flags on the scene or in
 * the savedata, lets frames or clock time pass, and reads the result back from public fields, text
 * fields and the saved state. Frame counts and clock time are separate inputs: `frames(n)` runs
 * the app's steps, while `clock_.advance` jumps the time on which income and login days depend. A
 * few tests call one of the scene's loop methods by hand to isolate it from the rest of a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdsFixture.h"
#include "ads/AppLovinMax.h"
#include "app/MyClickManager.h"
#include "app/MyGameEvent.h"
#include "field/CityField.h"
#include "field/CloudMC.h"
#include "frameloft/utility/Random.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "menus/Notice_pop.h"
#include "menus/Reward_pop.h"
#include "rules/CellData.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/NativeApplication.h"
#include "runtime/TextField.h"

using city::GameScene;
using city::TitleScene;

namespace {

/// The game entered from the title with the tutorial already done, on the desktop ad simulation
/// (whose rectangle ad lets the static interstitial cover the screen).
class GameSceneTest : public testsupport::AdsTest {
protected:
    // Runs before `start()`, so the app already comes up with the empty extension factory and a
    // fixed random sequence, which keeps random choices repeatable from run to run.
    GameSceneTest() {
        city::AppLovinMax::setExtensionFactory({});
        city::Random::seed(11);
    }
    /// Enters the game and answers the scene right after its `_start`.
    std::shared_ptr<GameScene> enterGame(bool tutorialDone = true) {
        start();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // A failure therefore does not stop here, which is why `game` is tested for null below.
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        frames(80);  // the title's promotion page has failed
        // Must come before the tap: the scene decides about its tutorial layer while it is being
        // made, from this flag in the savedata.
        if (tutorialDone) app->savedata->setTutorialFlg(1);
        tap(320, 500);
        EXPECT_GT(runUntilStarted<GameScene>(), 0);
        auto game = std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
        // No notice of the first login day's mission over the screen.
        if (game) game->autoMissionViewFlg = 0;
        if (game && game->notice_pop) game->notice_pop->_stop();
        return game;
    }
    city::Savedata& sd() { return *app->savedata; }
    // The path may reach through nested clips with dots, as in "_btn.nokori_txt". The field found
    // is dereferenced unchecked, so a wrong path is an error in the test and not an empty text.
    static std::string text(const rt::MovieClip& mc, const std::string& path) { return mc.textField(path)->text(); }
};

TEST_F(GameSceneTest, TheScreenIsBuiltFromItsArtWithTheHudBoundAndInItsStartingState) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->MODE, GameScene::MODE_FIELD);
    ASSERT_TRUE(game->lvStatusMC) << "the status bar is built by its class";
    ASSERT_TRUE(game->list_pop) << "the list screen is built by its class";
    ASSERT_TRUE(game->categolyMenu) << "the build catalogue is the wrapper's _in";
    EXPECT_EQ(game->cell_menu->parent(), game->interfaces.get());
    EXPECT_FALSE(game->list_pop->visible());
    EXPECT_FALSE(game->cell_menu->visible());
    for (auto* hidden :
         {&game->categoly_menu, &game->setti_btn, &game->setti_cancel_btn, &game->statusMC, &game->spStatusMC,
          &game->haichiMC, &game->fukidashiMC, &game->help_fukidashiMC, &game->newsMC}) {
        SCOPED_TRACE((*hidden)->name());
        EXPECT_FALSE((*hidden)->visible());
    }
    // A new game may hold its festival: `_start` already opens the festival button.
    EXPECT_EQ(game->festaStandbyCompFlg, 1);
    EXPECT_TRUE(game->fes_btn->isPlaying());
    EXPECT_EQ(game->fes_standby_btn->currentFrame(), game->fes_standby_btn->totalFrames());
    EXPECT_FALSE(game->douga_btn->clip("useTicketMC")->visible());
    ASSERT_EQ(game->bgClouds.size(), 6u);
    for (const auto& cloud : game->bgClouds) {
        EXPECT_EQ(cloud->parent(), game->haikei.get());
        // Children with a lower index are drawn first, so each cloud needs a smaller index than
        // the field in their common parent.
        EXPECT_LT(game->haikei->getChildIndex(cloud.get()), game->haikei->getChildIndex(game->myField.get()))
            << "clouds drift behind the city";
    }
    ASSERT_EQ(game->tappingMCs.size(), 3u);
    for (const auto& fx : game->tappingMCs) EXPECT_EQ(fx->parent(), game->tapObjContainer.get());
    EXPECT_EQ(text(*game->percentageMC, "per_txt"), "100%");
    EXPECT_FALSE(game->haikei->findChild("guide")) << "the alignment guide took itself out";
    EXPECT_EQ(game->setti_statsFlg, 2);
    EXPECT_TRUE(game->isLooping());
    // 17 x 17 = 289 cells plus 17 buttons gives 306 registrations. Adding or removing a clickable
    // HUD button changes this sum.
    EXPECT_EQ(app->myClickManager->size(), 17u * 17u + 17u) << "the cells and the 17 HUD buttons";
}

TEST_F(GameSceneTest, TallScreensMoveTopControlsUpAndBottomControlsDown) {
    // Enters the game step by step instead of through `enterGame`, which would start the app on
    // the default device profile.
    const rt::DeviceProfile tall = rt::DeviceProfile::android(1080, 2400);
    start(tall);
    const double d = app->pro->displayDifferHeight;
    ASSERT_GT(d, 0);
    // Fresh copies of the art that no scene has laid out give the positions before any shift, so
    // the expectations follow the art when it is moved. The status bar is looked up in a different
    // symbol from the other controls.
    auto lib = rt::ClipLibrary::current();
    auto hud = lib->create("GameSceneHud");
    auto status = lib->create("GameScene");
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    app->savedata->setTutorialFlg(1);
    frames(80);
    tap(320, 500);
    ASSERT_GT(runUntilStarted<GameScene>(), 0);
    auto game = std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
    // The extra height is split evenly: with d = 150, controls at the top move up by 75 and those
    // at the bottom move down by 75.
    EXPECT_DOUBLE_EQ(game->plus_btn->y(), hud->clip("plus_btn")->y() - d / 2);
    EXPECT_DOUBLE_EQ(game->footer->y(), hud->clip("footer")->y() + d / 2);
    EXPECT_DOUBLE_EQ(game->newsMC->y(), hud->clip("newsMC")->y() + d / 2);
    EXPECT_DOUBLE_EQ(game->lvStatusMC->y(), status->clip("lvStatusMC")->y() - d / 2);
}

TEST_F(GameSceneTest, TheListSlidesInAndOutInNineFrames) {
    auto game = enterGame();
    frames(3);
    game->toList();  // as the field step of this frame does on the list button
    EXPECT_EQ(game->MODE, GameScene::MODE_LIST);
    EXPECT_FALSE(game->plus_btn->visible());
    EXPECT_FALSE(game->jisya_app_btn->visible());
    // The slide takes nine steps, so the eighth must still be short of the goal and the ninth
    // exactly on it. Checking both sides catches a slide that is one frame too short or too long.
    frames(8);
    EXPECT_GT(game->list_pop->x(), 0) << "still sliding in frame n + 8";
    EXPECT_FALSE(game->busy) << "the slide lets the HUD's taps through";
    frames(1);
    EXPECT_EQ(game->list_pop->x(), 0) << "frame n + 9";
    EXPECT_EQ(game->haikei->x(), -740);
    EXPECT_EQ(game->interfaces->x(), -740);
    EXPECT_FALSE(game->haikei->visible());
    EXPECT_TRUE(game->list_pop->clip("field_btn")->visible());

    game->toField();
    EXPECT_EQ(game->MODE, GameScene::MODE_FIELD) << "at once, though the slide runs";
    // The field was parked at -740 by the way out, yet it restarts at +740: like the list, it
    // comes in from the right.
    EXPECT_EQ(game->haikei->x(), 740);
    frames(8);
    EXPECT_GT(game->haikei->x(), 0);
    frames(1);
    EXPECT_EQ(game->haikei->x(), 0);
    EXPECT_EQ(game->interfaces->x(), 0);
    EXPECT_TRUE(game->haikei->visible());
    EXPECT_TRUE(game->plus_btn->visible());
    EXPECT_TRUE(game->percentageMC->visible());
    EXPECT_FALSE(game->list_pop->visible()) << "stopped and parked at the end of the slide back";
    EXPECT_EQ(game->list_pop->startFlg, 0);
    // The list's end flag is raised when the slide finishes and is consumed by the scene one frame
    // later, hence the extra frame.
    frames(1);
    EXPECT_EQ(game->list_pop->endFlg, 0) << "the dispatcher took the list's end";
}

TEST_F(GameSceneTest, TheLoginDayIsCheckedAtFrame20AndThenEvery12000Frames) {
    auto game = enterGame();
    const int days = sd().getTotalLoginDays();
    // The counter is taken to start at 11980, so the first check falls due 20 steps later, at
    // 12000. If `_start` has already run one step, the counter reads 11981 and `step` begins at 1.
    int step = game->loginCheckCnt - 11980;  // frame steps run since the start (its own frame's)
    // Each jump of 21 hours is expected to count as one new login day, so the two jumps below give
    // `days + 1` and then `days + 2`.
    auto passDay = [&] { clock_.advance(21LL * 3600 * 1000); };
    // Steps the scene directly up to and including step `last`; a target already reached runs
    // nothing. The stops at 19 and 12019 show that the new day goes unnoticed until the check is
    // due.
    auto runTo = [&](int last) {
        while (step < last) {
            game->play_loop();
            ++step;
        }
    };
    passDay();
    runTo(19);
    EXPECT_EQ(sd().getTotalLoginDays(), days);
    runTo(20);
    EXPECT_EQ(sd().getTotalLoginDays(), days + 1) << "first check at the 20th frame after the start";
    EXPECT_EQ(game->missionCheckFlg, 1);
    passDay();
    runTo(12019);
    EXPECT_EQ(sd().getTotalLoginDays(), days + 1);
    runTo(12020);
    EXPECT_EQ(sd().getTotalLoginDays(), days + 2) << "then every 12,000 frames";
}

TEST_F(GameSceneTest, ACoveredFrameTicksOnlyAndKeepsItsLatchesForTheNextFreeFrame) {
    auto game = enterGame();
    frames(30);
    // A value other than zero is planted so that the reset under the cover can be seen.
    game->news_cnt = 500;
    ASSERT_TRUE(ads().showInterAdMC("Chudan"));
    const int reload = game->reload_cnt;
    // These latches are normally cleared within a frame; values other than zero show whether the
    // covered frames skipped that clearing.
    game->categolyMenuFlg = 3;
    game->telTapFlg = 2;
    frames(30);
    EXPECT_TRUE(game->busy);
    EXPECT_EQ(game->news_cnt, 0);
    EXPECT_EQ(game->reload_cnt, reload) << "no reload runs under the cover";
    EXPECT_EQ(game->categolyMenuFlg, 3);
    EXPECT_EQ(game->telTapFlg, 2);
    EXPECT_GT(game->interAdStartTime, 0);
    ads().closeAllAdsAndJisha();
    frames(1);
    EXPECT_EQ(game->interAdStartTime, 0);
    EXPECT_EQ(game->categolyMenuFlg, 0) << "the per-frame latches clear on the free frame";
    EXPECT_EQ(game->telTapFlg, 0);
}

TEST_F(GameSceneTest, UnderTheStaticInterstitialTheCityEarnsOnlyUpToTheOfflineCap) {
    auto game = enterGame();
    frames(10);
    ASSERT_TRUE(ads().showInterAdMC("Chudan"));
    // One covered frame lets the scene note when the cover began, before the clock jumps. The cap
    // is measured from that moment.
    frames(1);
    const double cap = sd().getMaxHouchiSec();
    sd().money(0);
    // Stops two seconds short of the cap, so the following frame still pays for the time that has
    // passed. The cap is in seconds and the clock in milliseconds.
    clock_.advance(static_cast<int64_t>(cap * 1000) - 2000);
    sd().ADD_MONEY_PERSEC = 10;
    frames(1);
    const double before = sd().money();
    EXPECT_GT(before, 0) << "still within the cap";
    // Adds twice the cap to the nearly full cap already spent. The exact equality below means that
    // not even a part of this span is paid.
    clock_.advance(2 * static_cast<int64_t>(cap * 1000));  // covered three times the cap in all
    frames(20);
    EXPECT_EQ(sd().money(), before) << "past the cap the tick is skipped";

    // The auto-save keeps its pace under the cover.
    const double savedAt = sd().myData().get("lastTime").toNumber();
    // Running a whole save span makes a save fall due wherever the save counter stood at the
    // start.
    frames(static_cast<int>(city::Savedata::AUTO_SAVE_SPAN));
    EXPECT_GT(sd().myData().get("lastTime").toNumber(), savedAt) << "saved while the tick was held";

    // When the cover closes, the time it stood past the cap is not paid either.
    ads().closeAllAdsAndJisha();
    frames(1);
    ASSERT_FALSE(game->busy);
    // At 10 a second the limit is 2, the income of a fifth of a second. Paying the held time would
    // add about 20 times the cap in seconds.
    EXPECT_LT(sd().money() - before, 10 * 0.2) << "at most the frame's own income";
}

TEST_F(GameSceneTest, MoneyAndTicketTextsFollowTheGameState) {
    auto game = enterGame();
    frames(2);
    sd().money(123456);
    // The money text is refreshed by the frame step, so one frame has to pass, unlike the ticket
    // text below.
    frames(1);
    EXPECT_EQ(game->money_log, 123456);
    EXPECT_NE(text(*game->lvStatusMC->_in, "money_txt").find("123.456"), std::string::npos)
        << text(*game->lvStatusMC->_in, "money_txt");
    struct Case {
        int gem;
        const char* shown;
    };
    // The display stops at 999 while the stored count goes on: 1000 and 99999 both show "999". The
    // cases 998 and 999 hold the boundary from below.
    for (const Case c : {Case{0, "0"}, Case{998, "998"}, Case{999, "999"}, Case{1000, "999"}, Case{99999, "999"}}) {
        sd().gem(c.gem);  // the "gem" event rewrites both buttons at once
        EXPECT_EQ(text(*game->douga_btn, "ticket_txt"), c.shown);
        EXPECT_EQ(text(*game->list_pop, "douga_btn.ticket_txt"), c.shown);
    }
}

TEST_F(GameSceneTest, TheZoomPercentageFloorsWithoutBinaryNoise) {
    auto game = enterGame();
    double zoomedOut = 1.3;
    // Goes 1.3, 1.1, 0.9, 0.7, 0.5, but in binary 0.7 - 0.2 gives 0.49999999999999994, which a
    // plain floor of the percentage would show as 49%.
    for (int i = 0; i < 4; ++i) zoomedOut = std::round(zoomedOut * 100) / 100 - 0.2;  // as the minus button does
    struct Case {
        double scale;
        const char* shown;
    };
    // Two demands meet here: noise just below a whole percent must not lose that percent
    // (1.2999999999999998 shows 130%), while a real fraction is still cut off and not rounded
    // (1.255 shows 125%).
    for (const Case c : {Case{1.3, "130%"}, Case{1.2999999999999998, "130%"}, Case{zoomedOut, "50%"}, Case{0.3, "30%"},
                         Case{1.255, "125%"}, Case{3, "300%"}}) {
        SCOPED_TRACE(c.scale);
        game->myField->setScaleX(c.scale);
        game->myField->setScaleY(c.scale);
        game->percentage_check_loop();
        EXPECT_EQ(text(*game->percentageMC, "per_txt"), c.shown);
    }
}

TEST_F(GameSceneTest, TheVideoButtonsCountDownInMinutesAndSecondsAndDimWhileCooling) {
    auto game = enterGame();
    // Stamping the present moment as the last reward starts the full wait of 30 minutes.
    sd().setRewardMovieTimeStampGEM(static_cast<double>(rt::wallTimeMs()));
    frames(20);  // the state recomputes the wait, the countdown follows once a second
    EXPECT_EQ(game->douga_btn->clip("_btn")->currentFrame(), 2);
    EXPECT_EQ(game->list_pop->clip("douga_btn._btn")->currentFrame(), 2);
    const std::string shown = text(*game->douga_btn, "_btn.nokori_txt");
    // Both texts are accepted because the clock may have passed a second boundary during the 20
    // frames, turning 30:00 into 29:59.
    EXPECT_TRUE(shown.find("30分00秒") != std::string::npos || shown.find("29分") != std::string::npos) << shown;
    EXPECT_EQ(text(*game->list_pop, "douga_btn._btn.nokori_txt"), shown);
    EXPECT_EQ(game->douga_standbyFlg, 3);
    EXPECT_NEAR(game->douga_btn->colorTransform().redMultiplier, 0.7, 1e-6) << "dimmed";
    // A stamp of zero lies so far in the past that the wait is over, which brings back the bright
    // button with its countdown emptied.
    sd().setRewardMovieTimeStampGEM(0);
    frames(20);
    EXPECT_EQ(game->douga_btn->clip("_btn")->currentFrame(), 1);
    EXPECT_EQ(text(*game->douga_btn, "_btn.nokori_txt"), "");
    EXPECT_EQ(game->douga_standbyFlg, 1);
    EXPECT_NEAR(game->douga_btn->colorTransform().redMultiplier, 1, 1e-6);
}

TEST_F(GameSceneTest, ANewsLineShowsThroughTheThreeClipsAndClosesBackThroughThem) {
    auto game = enterGame();
    auto naiyou = game->newsMC->clip("_in.naiyouMC");
    auto tf = game->newsMC->clip("_in.naiyouMC.tfMC");
    // One past the span makes a line due at once, so the direct call below opens it without
    // waiting out the interval.
    game->news_cnt = GameScene::NEWS_HASSEI_SPAN + 1;
    game->randomNews_loop();
    EXPECT_EQ(game->newsViewFlg, 1);
    EXPECT_FALSE(text(*game->newsMC, "_in.naiyouMC.tfMC.news_txt").empty());
    EXPECT_TRUE(game->newsMC->visible());
    EXPECT_FALSE(naiyou->visible()) << "the appear animation shows the content";
    frames(20);
    EXPECT_EQ(game->newsMC->currentFrame(), 9);
    EXPECT_TRUE(naiyou->visible());
    EXPECT_TRUE(tf->visible()) << "the line stands";
    EXPECT_FALSE(naiyou->isPlaying());

    rt::MouseEvent tapEvent(rt::MouseEvent::CLICK, 0, 0);
    // The handler is called directly in place of a real tap. The close request is taken by the
    // next frame; the closing animation then needs further frames, hence the separate waits.
    game->_news_shutdown(tapEvent);
    frames(1);
    EXPECT_EQ(game->newsViewFlg, 0);
    EXPECT_EQ(game->newsCloseFlg, 0);
    frames(40);
    EXPECT_FALSE(game->newsMC->visible()) << "the chain ends with the appear clip hidden";
    EXPECT_EQ(game->newsMC->currentFrame(), 19);
}

TEST_F(GameSceneTest, ARandomLineClosesAfter300FramesAndAnEventLineIsNotClosedByBusyFrames) {
    auto game = enterGame();
    game->news_cnt = GameScene::NEWS_HASSEI_SPAN + 1;
    game->randomNews_loop();
    // The line closes when its count exceeds 300: after 300 frames it still stands, and the 301st
    // closes it.
    frames(300);
    EXPECT_EQ(game->newsViewFlg, 1);
    frames(1);
    EXPECT_EQ(game->newsViewFlg, 0) << "closed once the count passed 300";

    game->newsViewFlg = 2;  // an event line
    game->news_cnt = 0;
    game->showNewsLine("テスト");
    game->lvupAfterFlg = 1;  // the dispatcher holds three frames
    frames(3);
    EXPECT_EQ(game->newsViewFlg, 2) << "an event line outlasts busy frames";
    // The count goes on by one in each of the three held frames, where the interstitial's covered
    // frames put it back to zero.
    EXPECT_EQ(game->news_cnt, 3);
}

TEST_F(GameSceneTest, CloudsDriftLeftAndComeBackFromTheRight) {
    auto game = enterGame();
    auto& cloud = *game->bgClouds[0];
    const double x0 = cloud.x();
    frames(5);
    EXPECT_LT(cloud.x(), x0);
    // Puts the cloud far past the left edge instead of waiting for it to drift there; a single
    // step must then carry it round.
    cloud.setX(-1000);
    frames(1);
    EXPECT_GT(cloud.x(), 840) << "wrapped to the right of the stage";
}

TEST_F(GameSceneTest, APauseCreditsTheTimeAwayAndOnlyAbsencesOverAMinuteAreShown) {
    struct Case {
        int64_t awayMs;
        bool shown;
    };
    auto game = enterGame();
    // A house of 100 residents and a shop of 1 tax per resident: 100 a second.
    auto put = [&](int row, int col, int categoly, double human, double income) {
        city::CellData& cell = *sd().FIELD_DB.at(row, col);
        cell.setProperties(categoly, 1, 1);
        cell.setTimeStamp(0);
        cell.pool_human = human;
        cell.pool_income = income;
    };
    put(4, 4, 1, 100, 0);
    put(4, 6, 2, 0, 1);
    sd()._save("test");
    // The limit is strict: an absence of exactly 60 seconds is paid but not reported, and 61
    // seconds is both.
    for (const Case c : {Case{60'000, false}, Case{61'000, true}}) {
        SCOPED_TRACE(c.awayMs);
        frames(10);  // the totals follow the yields of the last absence
        // Read anew for each case, because the yields of the previous absence can change the
        // income per second.
        const double income = sd().ADD_MONEY_PERSEC;
        ASSERT_GT(income, 0);
        // Cleared so that a value left by the previous case cannot pass for this one's report.
        sd().houchiValue = 0;
        sd().money(0);
        awayAndBack(c.awayMs);
        // At 100 a second, 60 seconds should pay 6,000 and 61 seconds 6,100; the tolerance is one
        // second's income, as the frames around the absence earn too.
        EXPECT_NEAR(sd().money(), income * static_cast<double>(c.awayMs / 1000), income);
        EXPECT_EQ(sd().houchiValue > 0, c.shown);
        EXPECT_TRUE(game->isLooping());
    }
}

TEST_F(GameSceneTest, AutoTapPaysEveryFourthFrameAndShowsTheEffectsInTurn) {
    auto game = enterGame();
    frames(10);
    const double tap = game->TAP_VALUE;  // the state's tap value of the mayor's house
    ASSERT_GT(tap, 0);
    // Any other income would mix with the taps and spoil the exact sums below.
    ASSERT_EQ(sd().ADD_MONEY_PERSEC, 0) << "no other earnings in a new city";
    sd().money(0);
    game->toAUTOTAP(1);
    // One second of auto-tap is five taps. At one tap per four frames they take 20 frames, run
    // here as 3 + 1 + 16.
    EXPECT_EQ(game->autoTapCount, 5);
    frames(3);
    EXPECT_EQ(sd().money(), 0);
    frames(1);
    EXPECT_NEAR(sd().money(), tap, 1e-9);
    // The effect index moves on before it is used, so the first tap shows the effect at index 1
    // and not the one at 0.
    EXPECT_EQ(game->tappingItr, 1);
    EXPECT_TRUE(game->tappingMCs[1]->visible());
    EXPECT_EQ(game->tappingMCs[1]->textField("_in.in_txt")->text(), app->pro->getMoneyRounds(tap));
    frames(16);
    EXPECT_NEAR(sd().money(), 5 * tap, 1e-9);
    EXPECT_EQ(game->autoTapFlg, 0);
    frames(8);
    EXPECT_NEAR(sd().money(), 5 * tap, 1e-9) << "five taps for one second";
}

TEST_F(GameSceneTest, AFinishedTicketVideoPaysTenTicketsOnceOnTheNextFreeFrame) {
    auto game = enterGame();
    frames(2);
    sd().gem(3);
    const int views = sd().getCmViewCount();
    // Stands in for the end of a video. The next free frame consumes the flag, turning 3 tickets
    // into 13, and the 20 frames that follow show that it cannot pay twice.
    game->watchedFlg = 1;
    frames(1);
    EXPECT_EQ(sd().gem(), 13);
    EXPECT_EQ(sd().getCmViewCount(), views + 1);
    EXPECT_EQ(game->watchedFlg, 0);
    EXPECT_EQ(text(*game->douga_btn, "ticket_txt"), "13");
    frames(20);
    EXPECT_EQ(sd().gem(), 13) << "paid once";
    // The wait is 1800 seconds; the slack of ten covers the time that the frames have taken.
    EXPECT_GT(sd().getMovieNokoriSec(), 1790) << "the video button cools down from now";
}

TEST_F(GameSceneTest, TheListScreensVideoButtonAsksForTheVideoDialogLikeTheFieldsButton) {
    auto game = enterGame();
    frames(2);
    // The list does not open the dialog itself: it raises this flag, and the scene's step clears
    // it and makes the dialog within the same frame.
    game->list_pop->douga_viewFlg = 1;
    frames(1);
    EXPECT_EQ(game->list_pop->douga_viewFlg, 0) << "cleared when handed on";
    ASSERT_TRUE(game->reward_pop) << "the video dialog's request, taken in the same frame";
    EXPECT_EQ(game->reward_pop->startFlg, 1);
}

TEST_F(GameSceneTest, ACommittedChangeSavesRedrawsAndRestartsTheReloadCount) {
    auto game = enterGame();
    frames(3);
    city::CellData& cell = *sd().FIELD_DB.at(4, 4);
    cell.tempCategoly = 1;  // a placement that the commit has just built
    cell.tempPattern = 1;
    cell.setProperties(1, 1, 1);
    // Each flag and counter is set to the opposite of what the commit should leave, so none of the
    // checks can pass by chance.
    game->kaihouCheckFlg = 1;
    game->missionCheckFlg = 0;
    game->reload_cnt = 7;
    game->fieldUpDataFlg = 1;
    frames(1);
    EXPECT_EQ(game->fieldUpDataFlg, 0);
    EXPECT_EQ(cell.tempCategoly, 0) << "pending twins cleared";
    EXPECT_EQ(game->kaihouCheckFlg, 0) << "the unlock check runs again";
    EXPECT_EQ(game->missionCheckFlg, 1);
    // The commit sets the count to zero and the same frame's step then raises it to 1, so the
    // planted 7 is gone.
    EXPECT_EQ(game->reload_cnt, 1) << "the 10-frame count restarted in this frame";
}

TEST_F(GameSceneTest, RemovingAndDeletingTheSceneLeavesNoListenerTapOrFrameStep) {
    auto game = enterGame();
    frames(2);
    // Without a listener present now, its absence at the end would prove nothing.
    ASSERT_TRUE(sd().hasEventListener(city::MyGameEvent::GEM));
    // A tap on the zoom button delivered after the scene is gone must find nothing.
    input_.mouseDown(game->plus_btn->localToGlobal({0, 0}).x, game->plus_btn->localToGlobal({0, 0}).y);
    input_.mouseUp(game->plus_btn->localToGlobal({0, 0}).x, game->plus_btn->localToGlobal({0, 0}).y);
    std::weak_ptr<GameScene> weak = game;
    // The tap is already complete but its handler has not run yet, so the reboot removes the scene
    // between the two. The test keeps its own reference in order to read the scene's fields
    // afterwards.
    app->mainShori->reboot(*app);
    EXPECT_FALSE(game->isLooping());
    advance(2);
    EXPECT_EQ(game->buttonZoomFlg, 0) << "the deferred tap of a removed scene does not run";
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    EXPECT_FALSE(sd().hasEventListener(city::MyGameEvent::GEM));
    // Checked while the test still holds the scene: the scene must let go of its clouds and field
    // on removal, not merely in its destructor.
    EXPECT_TRUE(game->bgClouds.empty());
    EXPECT_FALSE(game->myField);
    // Drops the test's own strong reference. If the weak one is still alive after this, a
    // listener, timer or parent is keeping the scene.
    game.reset();
    EXPECT_TRUE(weak.expired()) << "nothing else holds the scene";
    sd().gem(5);  // no handler of the old scene runs
}

}  // namespace
