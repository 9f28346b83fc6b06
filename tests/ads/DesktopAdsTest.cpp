/*
 * Plays one rewarded video from the request to the payout, through the ad facade and the desktop
 * simulation. The request waits for a simulated load, the pause flag rises when the video starts,
 * and the reward button ends it. The result arrives only after a further delay, once the program
 * runs again.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "ads/Max.h"
#include "ads/MaxStub.h"
#include "ads/MaxStubVideoAdView.h"
#include "ads/VideoAdResult.h"
#include "runtime/MouseEvent.h"

using city::VideoAdResult;

namespace {
/// The ad facade over the real extension wrapper and its desktop simulation.
class DesktopAdsTest : public testsupport::AdsTest {
protected:
    // With an empty factory no scripted extension is put in, so the calls reach the simulation.
    DesktopAdsTest() { city::AppLovinMax::setExtensionFactory({}); }
    static void press(const std::shared_ptr<rt::Sprite>& s) {
        rt::MouseEvent e(rt::MouseEvent::MOUSE_DOWN, 0, 0);
        s->dispatchEvent(e);
    }
};
}  // namespace

TEST_F(DesktopAdsTest, ARewardedVideoOfTheSimulationPaysAfterTheResume) {
    start();
    ASSERT_TRUE(max().sdkInitialized());
    EXPECT_TRUE(ads().isReadyInterstitial()) << "the simulation's interstitial is ready at once";
    std::vector<std::string> results;
    std::vector<int> paused;
    ads().playRewardedAd("Ticket", [&](const std::string& r) {
        results.push_back(r);
        // The flag is read inside the callback: a 0 here shows that the program had already
        // resumed when the result was handed over.
        paused.push_back(app->chudanFlg);
    });
    EXPECT_EQ(app->chudanFlg, 0) << "waiting for the simulated load";
    int waited = 0;
    // The limit of 200 frames makes a load that never ends fail at the assertion below instead of
    // hanging the test.
    while (app->chudanFlg == 0 && waited < 200) {
        frame();
        ++waited;
    }
    ASSERT_EQ(app->chudanFlg, 1) << "the video started after the simulated load";
    EXPECT_TRUE(results.empty());
    city::MaxStub* stub = city::Max::service()->stub();
    ASSERT_NE(stub, nullptr);
    press(stub->videoView()->control("reward"));
    EXPECT_EQ(app->chudanFlg, 1) << "the system's resume is ignored during the program's pause";
    advance(1000);
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::FINISHED});
    EXPECT_EQ(paused, std::vector<int>{0});
    EXPECT_EQ(ads().getRewardedAdViewsCount(), 1);
}
