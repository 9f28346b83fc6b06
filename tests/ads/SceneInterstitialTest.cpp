/*
 * Plays interstitial videos against a simulated ad side: `ext` feeds in the ad reports and records
 * the calls the application makes. Each test reaches the game scene through startGame, loads an
 * ad, provokes a show and then counts frames until the request is recorded. The tests then report
 * the end or failure of the video and check the pause flag, the loading overlay and the reset of
 * the show conditions.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "app/Loading.h"

using city::GameScene;
using city::SceneClass;
using city::TitleScene;
using testsupport::AdsTest;

namespace {
class SceneInterstitialTest : public AdsTest {
protected:
    // Returns the frames from the tap to the start of the game scene, or -1 on a time-out, so
    // callers assert a value above 0 before going on. The checks inside are EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    int startGame() {
        start();
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        frames(8);
        tap(320, 500);
        const int n = runUntilStarted<GameScene>();
        frames(8);
        return n;
    }
    /// Frames until the interstitial video is asked to show (at most `limit`), or -1.
    int framesUntilShown(int limit = 100) {
        // The recorded calls add up over a test, so a show recorded earlier would end this loop at
        // frame 1. The count is meaningful only while no interstitial has been requested since the
        // last clear.
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (ext.count("showInterstitialAd") > 0) return i;
        }
        return -1;
    }
};
}  // namespace

TEST_F(SceneInterstitialTest, AnEventInterstitialPlaysBehindTheCoveredOverlay) {
    ASSERT_GT(startGame(), 0);
    ext.send("didLoad", "BN");
    ads().showFooter();
    loadInter();
    advance(30000, 1000);  // the event interstitial has no 120-second rule
    app->showInterAd("Lvup");
    EXPECT_TRUE(app->sceneController->loading->isShown());
    EXPECT_EQ(app->chudanFlg, 0);
    // 7 frames of fade-out, then fps / 1.2 = 16.7 frames: the 17th waiting frame shows the video.
    EXPECT_EQ(framesUntilShown(), 7 + 17);
    EXPECT_EQ(app->chudanFlg, 1) << "the video pauses the application";
    ext.send("didHide", "IS");
    // Cleared after the video has ended, so the banner count below covers only the calls made
    // while the overlay fades in.
    ext.calls.clear();
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_EQ(ads().getLastInterSec(), 0) << "a finished interstitial resets the conditions";
    frames(12);
    EXPECT_FALSE(app->sceneController->loading->isShown()) << "the overlay has faded in";
    EXPECT_EQ(ext.count("showBanner BN"), 1) << "the footer comes back once the overlay is gone";
}

TEST_F(SceneInterstitialTest, ASceneChangePlaysTheVideoOnlyAfterTwoMinutes) {
    ASSERT_GT(startGame(), 0);
    loadInter();
    const auto toTitleAndBack = [&] {
        app->sceneController->toScene(app->titleSceneClass);
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        frames(8);
        tap(320, 500);
        EXPECT_GT(runUntilStarted<GameScene>(), 0);
        frames(8);
    };
    advance(100000, 1000);
    toTitleAndBack();
    EXPECT_EQ(ext.count("showInterstitialAd"), 0) << "under 120 seconds";

    // The two advances add up to 120 seconds, so the missing video after the reboot shows that the
    // reset comes before the check made by the scene change.
    advance(20000, 1000);
    app->mainShori->reboot(*app);  // a reboot resets the conditions first
    EXPECT_GT(runUntilStarted<TitleScene>(), 0);
    EXPECT_EQ(ext.count("showInterstitialAd"), 0);
    frames(8);
    tap(320, 500);
    ASSERT_GT(runUntilStarted<GameScene>(), 0);
    frames(8);

    advance(120000, 1000);
    app->sceneController->toScene(app->titleSceneClass);
    // The fade-out and the frame-rate gate, then fps / 2.5 = 8 waiting frames: 26 frames in all.
    EXPECT_EQ(framesUntilShown(), 26);
    EXPECT_EQ(app->sceneController->getStartClass(), nullptr) << "the new scene waits for the video";
    ext.send("didHide", "IS");
    EXPECT_GT(runUntilStarted<TitleScene>(), 0);
    EXPECT_EQ(ads().getLastInterSec(), 0) << "a finished video resets the conditions";
}

TEST_F(SceneInterstitialTest, AFailedVideoFallsBackToTheStaticInterstitial) {
    ASSERT_GT(startGame(), 0);
    loadInter();
    ext.send("didLoad", "MR");
    app->showInterAd("Fever");
    ASSERT_GT(framesUntilShown(), 0);
    ext.send("didFailToDisplay", "IS");
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_TRUE(ads().isShownInterAdMC()) << "the MREC is loaded: the static interstitial instead";
    // Far more than the 12 frames in which the first test sees the overlay go, so an overlay still
    // up here is being held and not merely fading.
    frames(30);
    EXPECT_TRUE(app->sceneController->loading->isShown()) << "the overlay holds while it is shown";
    ads().closeInterAdMC();
    frames(30);
    EXPECT_FALSE(app->sceneController->loading->isShown());
}
