/*
 * Pins down what the desktop ad simulation reports, in which order, and where its placeholders sit
 * on the stage. The fixture registers both full-screen units and writes status notices and the
 * application's activate and deactivate events into one log, so the order between the two sources
 * can be compared. An interstitial load answers inside the call, a rewarded load counts stage
 * frames, and a full-screen placeholder ends by a button press. Banner and rectangle are placed in
 * stage units.
 */
#include <gtest/gtest.h>

#include "ads/MaxAdViewPosition.h"
#include "ads/MaxStub.h"
#include "ads/MaxStubAdView.h"
#include "ads/MaxStubBannerAdView.h"
#include "ads/MaxStubVideoAdView.h"
#include "runtime/MouseEvent.h"
#include "runtime/NativeApplication.h"
#include "runtime/StatusEvent.h"
#include "support/StageFixture.h"

using city::MaxAdViewPosition;
using city::MaxStub;

namespace {

/// A simulation on a 20 fps stage whose notifications and lifecycle events are recorded in order.
class MaxStubTest : public testsupport::StageTest {
protected:
    MaxStubTest() {
        stage_->setFrameRate(20);
        stub_ = std::make_unique<MaxStub>(*stage_);
        stub_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
            auto& s = static_cast<rt::StatusEvent&>(e);
            log_.push_back(s.code + " " + s.level);
        });
        auto& na = rt::NativeApplication::instance();
        subs_.push_back(na.addEventListener(rt::Event::ACTIVATE, [this](rt::Event&) { log_.push_back("activate"); }));
        subs_.push_back(
            na.addEventListener(rt::Event::DEACTIVATE, [this](rt::Event&) { log_.push_back("deactivate"); }));
        stub_->initialize();
        stub_->initInterstitialAd("is-1");
        stub_->initRewardedAd("rv-1");
        // Setting up sends notices of its own, such as the one from initialize(), and they must
        // not appear in the lists a test compares.
        log_.clear();
    }
    // The application object is a singleton that outlives the fixture, and its handlers capture
    // `this`. Left registered, they would write into a destroyed log during a later test.
    ~MaxStubTest() override {
        for (auto id : subs_) rt::NativeApplication::instance().removeEventListener(id);
    }
    static void press(const std::shared_ptr<rt::Sprite>& s) {
        rt::MouseEvent e(rt::MouseEvent::MOUSE_DOWN, 0, 0);
        s->dispatchEvent(e);
    }
    std::unique_ptr<MaxStub> stub_;
    std::vector<std::string> log_;
    std::vector<rt::EventDispatcher::ListenerId> subs_;
};

TEST_F(MaxStubTest, InterstitialIsReadyAtOnceAndAnswersInsideTheCall) {
    EXPECT_TRUE(stub_->isReadyInterstitialAd());
    stub_->loadInterstitialAd();
    EXPECT_EQ(log_, std::vector<std::string>{"didLoad AdUnitID:is-1"});
    MaxStub fresh(*stage_);
    std::string level;
    // Listening has to start before initialize(), because the notice is sent inside that call. No
    // interstitial unit has been named yet, so the level carries the word null.
    fresh.addEventListener(rt::StatusEvent::STATUS,
                           [&](rt::Event& e) { level = static_cast<rt::StatusEvent&>(e).level; });
    fresh.initialize();
    EXPECT_EQ(level, "AdUnitID:null");
}

TEST_F(MaxStubTest, RewardedLoadsOnTheHundredthFrameAndASecondLoadDoesNotRestartTheCount) {
    stub_->loadRewarded();
    for (int i = 0; i < 50; ++i) frame();
    // This second request comes at frame 50. The 49 frames after it reach 99, still unready, and
    // one more completes the load at 100; a restarted count would have needed until frame 150.
    stub_->loadRewarded();
    for (int i = 0; i < 49; ++i) frame();
    EXPECT_FALSE(stub_->isReadyRewardedAd());
    EXPECT_TRUE(log_.empty());
    frame();
    EXPECT_TRUE(stub_->isReadyRewardedAd());
    EXPECT_EQ(log_, std::vector<std::string>{"didLoad AdUnitID:rv-1"});
}

TEST_F(MaxStubTest, EachButtonOfTheRewardedPlaceholderEndsWithItsEvents) {
    struct Case {
        const char* button;
        std::vector<std::string> end;
    };
    // The program is activated before the ad reports its end, and the reward follows didHide. A
    // listener that settles the result at didHide would therefore miss the reward. A failure sends
    // didFailToDisplay in place of didHide.
    const std::vector<Case> cases = {
        {"reward", {"activate", "didHide AdUnitID:rv-1", "didRewardUser AdUnitID:rv-1"}},
        {"stop", {"activate", "didHide AdUnitID:rv-1"}},
        {"closeMark", {"activate", "didHide AdUnitID:rv-1"}},
        {"failed", {"activate", "didFailToDisplay AdUnitID:rv-1"}},
    };
    for (const Case& c : cases) {
        log_.clear();
        ASSERT_TRUE(stub_->showRewardedAd());  // shows even when not loaded
        EXPECT_EQ(stub_->videoView()->titleText(), "ダミー動画リワード (VideoAd)");
        EXPECT_EQ(stub_->videoView()->parent(), stub_->adLayer());
        // These two are sent while the placeholder opens, before a button is pressed, so they lead
        // every expected list.
        std::vector<std::string> want = {"didDisplay AdUnitID:rv-1", "deactivate"};
        want.insert(want.end(), c.end.begin(), c.end.end());
        press(stub_->videoView()->control(c.button));
        EXPECT_EQ(log_, want) << c.button;
        EXPECT_EQ(stub_->videoView()->parent(), nullptr);
        press(stub_->videoView()->control(c.button));  // a second press does nothing
        EXPECT_EQ(log_.size(), want.size());
        EXPECT_FALSE(stub_->isReadyRewardedAd());
    }
}

TEST_F(MaxStubTest, InterstitialIgnoresTheRewardAndReportsItsFailure) {
    stub_->showInterstitialAd();
    // The same kind of placeholder serves both ad types; for an interstitial the close button is
    // shown and the reward button hidden.
    EXPECT_TRUE(stub_->videoView()->control("close")->visible());
    EXPECT_FALSE(stub_->videoView()->control("reward")->visible());
    press(stub_->videoView()->control("failed"));
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(log_, (std::vector<std::string>{"didDisplay AdUnitID:is-1", "deactivate", "activate",
                                              "didFailToDisplay AdUnitID:is-1"}));
}

TEST_F(MaxStubTest, BannerPlacementRefreshAndTap) {
    // This position is refused by the return value alone: no notice follows, not even a failure.
    EXPECT_FALSE(stub_->createBanner("bn-1", MaxAdViewPosition::TOP_LEFT));
    EXPECT_TRUE(log_.empty());
    ASSERT_TRUE(stub_->createBanner("bn-1", MaxAdViewPosition::BOTTOM_CENTER));
    auto* b = stub_->bannerView();
    EXPECT_EQ(b->adWidth, 640);
    // The banner stands on the bottom edge: stage height 960 less its own height of 100 puts it at
    // 860.
    EXPECT_DOUBLE_EQ(b->y(), 960 - 100);
    stub_->hideBanner("bn-1");  // not shown: still reported
    EXPECT_EQ(log_, (std::vector<std::string>{"didLoad AdUnitID:bn-1", "didAdCollapsed AdUnitID:bn-1"}));
    stub_->showBanner("bn-1");
    EXPECT_TRUE(b->isAutoRefreshing());
    // Moves the banner off layout 0, so that the tap visibly brings it back. The tap also stops
    // the refreshing, which runs again only after another showBanner().
    b->setLayout(2);
    rt::MouseEvent up(rt::MouseEvent::MOUSE_UP, 0, 0);
    b->banner()->dispatchEvent(up);
    EXPECT_EQ(b->layout(), 0);
    EXPECT_FALSE(b->isAutoRefreshing());
    stub_->showBanner("bn-1");
    EXPECT_TRUE(b->isAutoRefreshing());
}

TEST_F(MaxStubTest, MrecIsSizedToTheStageWidthShareAndCentred) {
    stub_->createMRec("mr-1");
    stub_->createMRec("mr-2");  // keeps the first view; later events name the second unit
    auto* v = stub_->mrecView();
    // Half of the 640 wide stage is 320, and the view is 600 by 500 unscaled, so the scale is
    // 320/600, about 0.533. The point (320, 600) is the centre: x becomes 320 - 160 = 160, and y
    // becomes 600 less half of about 266.7, roughly 466.7. The empty id still reaches the existing
    // view.
    stub_->updateMRecPosition("", 0.5, 320, 600);
    EXPECT_DOUBLE_EQ(v->scaleX(), 320.0 / 600);
    EXPECT_DOUBLE_EQ(v->x(), 320 - 160);
    EXPECT_NEAR(v->y(), 600 - 500 * (320.0 / 600) / 2, 1e-9);
    stub_->showMRec("");
    EXPECT_EQ(log_.back(), "didAdExpanded AdUnitID:mr-2");
}

TEST_F(MaxStubTest, ANewSimulationReusesTheLayerLeftOnTheStage) {
    // The stage keeps the layer after the simulation is gone, so the pointer can still be
    // compared. A second layer would leave the old one behind on each restart.
    rt::DisplayObjectContainer* layer = stub_->adLayer();
    stub_->dispose();
    stub_.reset();
    MaxStub again(*stage_);
    EXPECT_EQ(again.adLayer(), layer);
}

}  // namespace
