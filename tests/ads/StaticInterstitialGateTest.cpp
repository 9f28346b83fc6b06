/*
 * Checks when the static interstitial, which is shown through the MREC ad, may appear: on return
 * to the application, on a direct request and after a time without input. Each test sets the
 * conditions through load reports and switches on the ad manager, triggers a show and compares the
 * shown state with the recorded calls. Closing is tested as well, since it must bring back the
 * footer and reset the conditions; the last test does this for the in-house promotions.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "app/Loading.h"
#include "runtime/NativeApplication.h"
#include "services/MyOptIn.h"

using city::GameScene;
using city::TitleScene;
using testsupport::AdsTest;

namespace {
class StaticInterstitialGateTest : public AdsTest {
protected:
    int startGame() {
        start();
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        frames(8);
        tap(320, 500);
        const int n = runUntilStarted<GameScene>();
        frames(8);
        return n;
    }
    std::vector<std::string> starts, ends;
};
}  // namespace

TEST_F(StaticInterstitialGateTest, TheResumeInterstitialNeedsEveryCondition) {
    ASSERT_GT(startGame(), 0);
    ASSERT_TRUE(app->mainShori->optIn->optInCompleted);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool shown;
    };
    // Each case but the first breaks one condition. The scene change stands last because nothing
    // in the loop undoes it, so it would also spoil a case placed after it.
    const std::vector<Case> cases = {
        {"all conditions hold", [] {}, true},
        {"no MREC loaded", [&] { ext.send("didFailToLoad", "MR"); }, false},
        {"switch off", [&] { ads().setChudanFukkiOn(false); }, false},
        {"program pause", [&] { city::MainShori::chudanSystemFlg = true; }, false},
        {"scene change in progress", [&] { app->sceneController->toScene(app->titleSceneClass); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The load report and the switch are set again in each round because earlier cases take
        // them away. The pause flag is static and is cleared at the end of the round, before the
        // next case is arranged.
        ext.send("didLoad", "MR");
        ads().setChudanFukkiOn(true);
        c.arrange();
        // This steps the loop without running frames, so the scene change begun by the last case
        // is still in progress when the resume is judged.
        awayAndBack();
        EXPECT_EQ(ads().isShownInterAdMC(), c.shown);
        city::MainShori::chudanSystemFlg = false;
        ads().closeAllAdsAndJisha();
    }
}

TEST_F(StaticInterstitialGateTest, ShowIsRefusedInReviewAndNoAdsModeAndCloseRestores) {
    ASSERT_GT(startGame(), 0);
    ext.send("didLoad", "MR");
    ext.send("didLoad", "BN");
    ads().showFooter();
    ads().disableInterAdMC();
    EXPECT_FALSE(ads().showInterAdMC("SceneChange"));
    ads().enableInterAdMC();
    // A reply that cannot be used puts the manager into review mode, which refuses the show; the
    // reply two lines below lifts it again.
    ads().onSinsaReply("garbage");
    EXPECT_FALSE(ads().showInterAdMC("SceneChange"));
    ads().onSinsaReply("sinsei_v_no=none");
    // Drops the calls made by the set-up, so the hide and show counts below belong to this one
    // request.
    ext.calls.clear();
    ASSERT_TRUE(ads().showInterAdMC("SceneChange"));
    EXPECT_TRUE(ads().isShownInterAdMC());
    EXPECT_EQ(ext.count("hideBanner BN"), 1);
    EXPECT_EQ(ext.count("showMRec MR"), 1);
    EXPECT_TRUE(ads().showInterAdMC("SceneChange")) << "shown already: passed on";
    // Lets the time since the last interstitial grow well above zero; otherwise the 0 expected
    // after the close would prove nothing.
    advance(130000, 1000);
    ext.calls.clear();
    ads().closeInterAdMC();
    EXPECT_FALSE(ads().isShownInterAdMC());
    EXPECT_EQ(ext.count("showBanner BN"), 1) << "the footer comes back";
    EXPECT_EQ(ads().getLastInterSec(), 0) << "a closed static interstitial resets the conditions";
}

TEST_F(StaticInterstitialGateTest, TheIdleInterstitialShowsAfterAMinuteWithoutInput) {
    ASSERT_GT(startGame(), 0);
    ext.send("didLoad", "MR");
    ads().setHouchiOn(true);
    // One frame short of the limit: 60 seconds at 20 fps are 1,200 frames, so the next single
    // frame must bring the interstitial.
    frames(1199);
    EXPECT_FALSE(ads().isShownInterAdMC());
    frame();
    EXPECT_TRUE(ads().isShownInterAdMC()) << "1,200 frames at 20 fps";
    ads().closeInterAdMC();
    ads().onSinsaReply("garbage");  // review mode switches the idle check off
    EXPECT_FALSE(ads().getHouchiOn());
    ads().setHouchiOn(true);  // and a later switch does not arm it
    EXPECT_TRUE(ads().getHouchiOn()) << "the switch reads as set";
    // More than the 1,200 frames that triggered it above, so an armed idle check would have shown
    // the interstitial by now.
    frames(1300);
    EXPECT_FALSE(ads().isShownInterAdMC());
}

TEST_F(StaticInterstitialGateTest, PromotionsCloseEachOtherAndRestoreAdsOnClose) {
    ASSERT_GT(startGame(), 0);
    ext.send("didLoad", "BN");
    ads().showFooter();
    ads().showJishaWall();
    EXPECT_TRUE(ads().isShownJishaWall());
    ext.calls.clear();
    ads().closeJishaWall();
    EXPECT_FALSE(ads().isShownJishaWall());
    EXPECT_EQ(ext.count("showBanner BN"), 1) << "the close report restores the footer";
    // Compared with its own earlier value, so the test does not depend on where the counter
    // starts.
    const int before = ads().zengamenCnt;
    ads().showJishaZengamen();
    EXPECT_EQ(ads().zengamenCnt, before + 1);
    ads().showJishaWall();
    EXPECT_FALSE(ads().isShownJishaZengamen()) << "the wall closes the full-screen promotion";
    ads().closeAllAdsAndJisha();
    EXPECT_FALSE(ads().isShownJishaWall());
    EXPECT_FALSE(ads().isShownFooter());
}
