/*
 * Plays the application through its scenes on a test clock and checks the result of each step. A
 * test starts the app through the fixture, moves time by frames, by clock jumps or by pump(), taps
 * at stage coordinates, and then reads the scene controller, click manager, save data or log.
 * Order matters throughout: the title must have started and its overlay must have left before a
 * tap counts. Scenes are held by shared pointer, so they can still be inspected after the
 * controller has let go of them.
 */
#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/MyClickManager.h"
#include "runtime/NativeApplication.h"
#include "runtime/TextField.h"
#include "storage/BaseSharedObject.h"
#include "storage/DataIkouPop.h"
#include "support/LogCapture.h"

using city::GameScene;
using city::MainShori;
using city::SceneClass;
using city::TitleScene;
using testsupport::AppTest;

namespace {
class SceneFlowTest : public AppTest {
protected:
    /// Starts the application and taps the title's start button; answers the frames until the game started.
    int startGame() {
        start();
        // EXPECT instead of ASSERT, because gtest's fatal assertions need a void function. A
        // failure here is recorded and the helper goes on, so callers also assert on the value it
        // returns.
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        frames(8);  // the overlay fades in and leaves; until then it takes every touch
        tap(320, 500);
        return runUntilStarted<GameScene>();
    }
    /// Starts the application and answers the title scene once it has started and the overlay has left.
    std::shared_ptr<TitleScene> startTitle() {
        start();
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        frames(8);
        // The cast is unchecked; it relies on the title being the current scene, which the wait
        // above has established.
        return std::static_pointer_cast<TitleScene>(app->sceneController->getStartScene());
    }
    /// One frame `ms` after the previous one.
    void slowFrame(int64_t ms) {
        clock_.advance(ms);
        // If the jump alone brings no frame, time creeps on by 1 ms until step() reports one. The
        // bound turns a stopped loop into an ended call instead of a hang.
        for (int i = 0; i < 100000 && !loop_.step(); ++i) clock_.advance(1);
    }
    rt::NativeApplication& na = rt::NativeApplication::instance();
};
}  // namespace

TEST_F(SceneFlowTest, TheStartButtonChangesToTheGameBehindTheOverlay) {
    start();
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    tap(320, 900);
    EXPECT_TRUE(opened.empty()) << "the fading-in overlay still covers the title";
    frames(8);
    // This reference keeps the title alive after the change, so its parent and its start button
    // can still be queried below.
    auto title = app->sceneController->getStartScene();
    // The counterpart of the check after the change: the button has to be registered now for its
    // later absence to mean anything.
    ASSERT_TRUE(app->myClickManager->hitCheck(std::static_pointer_cast<TitleScene>(title)->findChild("movieMC").get()));

    tap(320, 900);  // the privacy-policy button
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], city::SysUtil::privacyPolicyUrl());

    tap(320, 500);  // the title animation is the start button
    EXPECT_EQ(app->sceneController->getStartClass(), SceneClass::of<TitleScene>())
        << "acted on in the title's next frame";
    // Default gate, 80 % over 1 s at 20 fps: 16 frames within 1000 ms, then the new scene starts.
    EXPECT_EQ(runUntilStarted<GameScene>(), 18);
    EXPECT_EQ(title->parent(), nullptr);
    EXPECT_FALSE(app->myClickManager->hitCheck(std::static_pointer_cast<TitleScene>(title)->findChild("movieMC").get()))
        << "the title's registrations were dropped";
    // 289 + 17 + 1 = 307. The exact total catches registrations left over from the title as well
    // as missing ones.
    EXPECT_EQ(app->myClickManager->size(), 17u * 17u + 17u + 1u)
        << "the field's cells, the HUD's 17 buttons and the first run's tutorial movie";
    EXPECT_EQ(app->adManager->getLastInterChangeCnt(), 1);
    frames(8);
    app->showInterAd("Lvup");  // no interstitial is ready: no overlay at all
    EXPECT_FALSE(app->sceneController->loading->isShown());
    EXPECT_TRUE(std::static_pointer_cast<GameScene>(app->sceneController->getStartScene())->isLooping());
}

TEST_F(SceneFlowTest, TheFrameRateGateWaitsForFramesAtTheRequiredRate) {
    struct Case {
        // 16 frames take 16 × 50 = 800 ms or 16 × 62 = 992 ms, both within the window; 16 × 70 =
        // 1120 ms is too long.
        int64_t frameMs;
        bool starts;
    };
    // 16 frames must arrive within 1000 ms of the window's start.
    for (const Case c : {Case{50, true}, Case{62, true}, Case{70, false}}) {
        SCOPED_TRACE(c.frameMs);
        start();
        ASSERT_GT(runUntilStarted<TitleScene>(), 0);
        frames(8);
        tap(320, 500);
        bool started = false;
        // At 70 ms a frame, 120 frames span 8.4 s, so the refused case is held through several
        // windows and not just the first.
        for (int i = 0; i < 120 && !started; ++i) {
            slowFrame(c.frameMs);
            started = app->sceneController->getStartClass() == SceneClass::of<GameScene>();
        }
        EXPECT_EQ(started, c.starts);
        // Each case needs a fresh application, since the next pass calls start() again.
        stop();
    }
}

TEST_F(SceneFlowTest, ThePolicyAsksForAnInterstitialOnlyAfterTwoMinutes) {
    start();
    const SceneClass* title = SceneClass::of<TitleScene>();
    const SceneClass* game = SceneClass::of<GameScene>();
    EXPECT_FALSE(app->interAdCheckCallback(nullptr, title));
    // Only the clock moves and no frame runs, so elapsed time is the only difference between the
    // two calls: 119 s is refused, 120 s is granted.
    clock_.advance(119'000);
    EXPECT_FALSE(app->interAdCheckCallback(game, title));
    clock_.advance(1'000);
    EXPECT_TRUE(app->interAdCheckCallback(game, title));
    // Same moment as the granted request, with the two scenes swapped.
    EXPECT_FALSE(app->interAdCheckCallback(title, game));
}

TEST_F(SceneFlowTest, PauseAndResumeWithTheWindowRebootAfterFifteenMinutes) {
    struct Case {
        // The limit is tested from both sides: 899 s away resumes the game, 900 s restarts at the
        // title.
        int64_t awayMs;
        const SceneClass* sceneAfter;
    };
    for (const Case c : {Case{899'000, SceneClass::of<GameScene>()}, Case{900'000, SceneClass::of<TitleScene>()}}) {
        SCOPED_TRACE(c.awayMs);
        ASSERT_GT(startGame(), 0);
        auto game = std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
        // Thirty seconds of play that the pause has to book into the play time.
        clock_.advance(30'000);
        na.requestDeactivate();
        pump();
        EXPECT_EQ(app->chudanFlg, 1);
        EXPECT_EQ(stage_->frameRate(), 0);
        EXPECT_FALSE(game->isLooping());
        // The save holds seconds, hence the division.
        EXPECT_EQ(app->so->data.get("System.LastLaunch").toNumber(), rt::wallTimeMs() / 1000);
        const int played = app->so->data.get("System.PlayTimeSec").toInt();
        // A lower bound, as the time spent reaching the game may count too.
        EXPECT_GE(played, 30);

        clock_.advance(c.awayMs);
        na.requestActivate();
        pump();
        EXPECT_EQ(app->chudanFlg, 0);
        EXPECT_EQ(stage_->frameRate(), 20);
        EXPECT_EQ(app->so->data.get("System.PlayTimeSec").toInt(), played) << "the time away is not play time";
        if (c.sceneAfter == SceneClass::of<GameScene>()) {
            EXPECT_TRUE(game->isLooping());
            EXPECT_EQ(app->sceneController->getStartClass(), c.sceneAfter);
        } else {
            // Has to be read before the title starts, because that start raises the count to 1
            // again.
            EXPECT_EQ(app->adManager->zengamenCnt, 0) << "the reboot reset the promotion count";
            EXPECT_GT(runUntilStarted<TitleScene>(), 0);
            EXPECT_EQ(app->adManager->zengamenCnt, 1) << "so the title shows the promotion again";
        }
        stop();
    }
}

TEST_F(SceneFlowTest, AProgramPauseIsEndedOnlyByTheProgram) {
    ASSERT_GT(startGame(), 0);
    app->mainShori->deactivate();  // around a video ad
    // A static flag outlives the application object, so the test also checks that it is cleared at
    // the end.
    EXPECT_TRUE(MainShori::chudanSystemFlg);
    const double lastLaunch = app->so->data.get("System.LastLaunch").toNumber();
    na.requestDeactivate();  // the player leaves meanwhile
    // Advanced before pump(), so a second save would carry a later time and show up below. At 1000
    // s it also exceeds the 900 s reboot limit, which makes the missing reboot at the end
    // meaningful.
    clock_.advance(1'000'000);
    pump();
    EXPECT_EQ(app->so->data.get("System.LastLaunch").toNumber(), lastLaunch) << "a second pause writes nothing";
    na.requestActivate();
    pump();
    EXPECT_EQ(app->chudanFlg, 1) << "the operating system's resume is ignored";
    app->mainShori->activate();
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_FALSE(MainShori::chudanSystemFlg);
    // Leaves a wrongly triggered reboot time to change the scene.
    frames(30);
    EXPECT_EQ(app->sceneController->getStartClass(), SceneClass::of<GameScene>()) << "no reboot";
}

TEST_F(SceneFlowTest, ExitFlushesAndEndsWithCodeZero) {
    testsupport::LogCapture log;
    ASSERT_GT(startGame(), 0);
    // Set in memory only; the test never flushes it, so finding it after the restart proves that
    // the exit path saved it.
    app->so->data["probe"] = 7;
    na.requestExit();
    pump();
    EXPECT_TRUE(na.exitRequested());
    EXPECT_EQ(na.exitCode(), 0);
    EXPECT_TRUE(log.has("[Main] exitCallback() @ アプリ終了。"));
    stop();
    start();  // a new run reads what the pause before the exit wrote
    EXPECT_EQ(app->so->data.get("probe").toInt(), 7);
}

TEST_F(SceneFlowTest, ASceneChangeShowsThePendingSaveTransfer) {
    start();
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    EXPECT_FALSE(city::DataIkouPop::isShown());
    frames(8);
    // Set after the title has started, so the change to the game is what brings up the notice.
    app->so->data["dataikou"] = 1;  // a send waits on the old device
    tap(320, 500);
    ASSERT_GT(runUntilStarted<GameScene>(), 0);
    EXPECT_TRUE(city::DataIkouPop::isShown());
    // The notice is reached through a static accessor, so it is disposed of here instead of being
    // left to later tests. The condition covers a failed expectation above, after which there may
    // be none.
    if (auto pop = city::DataIkouPop::instance()) pop->dispose();
}

TEST_F(SceneFlowTest, WaitingScenesArePushedAtMostTwiceAndReturnedTo) {
    testsupport::LogCapture log;
    auto title = startTitle();
    ASSERT_TRUE(title);
    city::SceneController& sc = *app->sceneController;
    // A raw pointer, valid because `title` is held for the whole test.
    auto* movie = title->findChild("movieMC").get();

    ASSERT_TRUE(sc.addScene(SceneClass::of<GameScene>()));
    ASSERT_GT(runUntilStarted<GameScene>(), 0);
    EXPECT_EQ(sc.getTaikiScene(), title);
    EXPECT_EQ(sc.getBeforeClass(), SceneClass::of<TitleScene>());
    EXPECT_EQ(title->parent(), nullptr) << "the waiting title is off the display tree";
    EXPECT_FALSE(app->myClickManager->hitCheck(movie)) << "and its buttons are dropped";

    auto firstGame = sc.getStartScene();
    ASSERT_TRUE(sc.addScene(SceneClass::of<GameScene>()));
    ASSERT_GT(runUntilStarted<GameScene>(), 0);
    // The second push moves the title one place back: the first game now waits directly behind the
    // current scene, the title behind that.
    EXPECT_EQ(sc.getTaikiScene(), firstGame);
    EXPECT_EQ(sc.getTaikiAndTaikiScene(), title);
    // Both waiting places are taken, so a third push is refused.
    EXPECT_FALSE(sc.addScene(SceneClass::of<TitleScene>()));
    EXPECT_TRUE(log.has("[SceneController] <ERROR> ★ERROR:addSceneは二回まで！！！"));

    // Back to the title: both games are deleted, the title returns with its state and buttons.
    auto secondGame = sc.getStartScene();
    // Skips the first game and goes straight to the older waiting scene.
    sc.toTaikiAndTaikiFukki();
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    // Compares objects, not classes: a newly created title would fail here.
    EXPECT_EQ(sc.getStartScene(), title);
    EXPECT_EQ(firstGame->parent(), nullptr);
    EXPECT_EQ(secondGame->parent(), nullptr);
    EXPECT_EQ(sc.getTaikiScene(), nullptr);
    EXPECT_EQ(sc.getTaikiAndTaikiScene(), nullptr);
    EXPECT_EQ(title->parent(), app.get());
    EXPECT_TRUE(app->myClickManager->hitCheck(movie));
}

TEST_F(SceneFlowTest, AnUnregisteredClassIsRefusedAndTheCurrentSceneStays) {
    // Same factory as the title, but not the registered descriptor.
    const SceneClass stray{"[class Stray]", [] { return SceneClass::of<TitleScene>()->create(); }};
    // Created before the refusals, so that it can record their messages.
    testsupport::LogCapture log;
    auto title = startTitle();
    ASSERT_TRUE(title);
    // Covers both ways in: replacing the current scene, and pushing it to wait.
    for (bool waiting : {false, true}) {
        SCOPED_TRACE(waiting);
        if (waiting)
            EXPECT_FALSE(app->sceneController->addScene(&stray));
        else
            app->sceneController->toScene(&stray);
        // A change that was wrongly begun would have shown its overlay or replaced the title by
        // now.
        frames(30);
        EXPECT_TRUE(
            log.has("[SceneController] <ERROR> ★ERROR:[class Stray]はシーンコントローラーに登録されていません！！"));
        EXPECT_EQ(app->sceneController->getStartScene(), title);
        EXPECT_EQ(title->parent(), app.get());
        EXPECT_TRUE(app->myClickManager->hitCheck(title->findChild("movieMC").get()));
        EXPECT_FALSE(app->sceneController->loading->isShown()) << "no overlay covers the screen";
        EXPECT_EQ(app->sceneController->getTaikiScene(), nullptr);
    }
    tap(320, 500);  // the title still works
    EXPECT_GT(runUntilStarted<GameScene>(), 0);
}

TEST_F(SceneFlowTest, DebugModeShowsFrameRateAndMemoryAboveTheScenes) {
    start();
    city::SceneController& sc = *app->sceneController;
    // Called before any scene has started, so the last check shows that a scene added later still
    // goes below the overlay.
    sc.set_debug_on(4, 6);
    const auto overlay = sc.debugOverlay();
    // The second call must neither create another overlay nor move the first, which stays at 4, 6.
    sc.set_debug_on(40, 60);
    ASSERT_EQ(sc.debugOverlay(), overlay) << "added once";
    EXPECT_DOUBLE_EQ(overlay->x(), 4);
    EXPECT_DOUBLE_EQ(overlay->y(), 6);
    ASSERT_GT(runUntilStarted<TitleScene>(), 0);
    frames(20);
    const std::string shown = overlay->text();
    // rfind with position 0 is a prefix test; it accepts 20 as well as a slightly higher reading
    // such as 21.
    EXPECT_EQ(shown.rfind("FPS: 2", 0), 0u) << shown;  // about 20 frames a second
    EXPECT_NE(shown.find(" / 20\rMEM: "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" MB"), std::string::npos) << shown;
    // Above the scenes (the in-house promotion the title started may lie above it, parked off-screen).
    EXPECT_GT(app->getChildIndex(overlay.get()), app->getChildIndex(sc.getStartScene().get()));
}
