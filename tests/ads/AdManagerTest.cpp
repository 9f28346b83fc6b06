/*
 * Drives the application's ad facade through a scripted mediation extension and checks what it
 * asks of the extension, which results reach the requester, and what lands in the saved data and
 * the analytics queue. Each case starts the application, feeds it extension events through
 * ext.send() and moves the time on with advance(). Callbacks made by record() append to results,
 * so its order is the order in which the requests ended.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "ads/VideoAdResult.h"
#include "app/MainShori.h"
#include "frameloft/pop/BaseVideoLoading.h"
#include "runtime/MouseEvent.h"
#include "runtime/Shape.h"
#include "services/MyAnalytics.h"
#include "services/MyAnalyticsEvent.h"
#include "storage/BaseSharedObject.h"
#include "support/LogCapture.h"

using city::VideoAdResult;
using testsupport::AdsTest;

namespace {
class AdManagerTest : public AdsTest {
protected:
    /// The analytics events queued so far, oldest first.
    std::vector<std::string> events() {
        // Keeps names that begin with "IS-" or "RV-" (rfind at position 0 is a prefix test), so
        // other analytics events cannot disturb the comparison.
        std::vector<std::string> out;
        for (const auto& e : app->mainShori->analytics->queue())
            if (e.eventName.rfind("IS-", 0) == 0 || e.eventName.rfind("RV-", 0) == 0) out.push_back(e.eventName);
        return out;
    }
    int count(const char* key) { return app->so->data.get(key).toInt(); }
    std::vector<std::string> results;
    // The callback holds the fixture's address, so it must not be called after the fixture is
    // gone.
    city::AdManager::VideoCallback record() {
        return [this](const std::string& r) { results.push_back(r); };
    }
};
}  // namespace

TEST_F(AdManagerTest, ReviewModeFollowsTheServersVersionExactly) {
    // Set up before start(), so lines logged during the start-up are caught as well.
    testsupport::LogCapture log;
    start();
    // The version is static and outlives this test, so it is saved here and put back at the end.
    const std::string version = city::MainShori::vNo;
    city::MainShori::vNo = "1.2.3";
    EXPECT_FALSE(ads().isSinsaMode());
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("iOS ではないので審査モード OFF にします。") != std::string::npos;
    })) << "no request off iOS";
    struct Case {
        const char* reply;
        bool sinsa;
    };
    // The version must match to the last character: with "1.2.3" set, a trailing newline already
    // makes it differ. A reply without the expected key switches review mode on, so a broken
    // answer holds ads back instead of letting them through.
    for (const Case& c : {Case{"sinsei_v_no=1.2.3", true}, Case{"sinsei_v_no=1.2.3\n", false},
                          Case{"sinsei_v_no=1.2.4", false}, Case{"garbage", true}}) {
        SCOPED_TRACE(c.reply);
        ads().onSinsaReply(c.reply);
        EXPECT_EQ(ads().isSinsaMode(), c.sinsa);
        EXPECT_EQ(ads().sinsaCheck(), !c.sinsa);
    }
    city::MainShori::vNo = version;
}

TEST_F(AdManagerTest, WishesSurviveHidingAndTheInterstitialsMrecComesFirst) {
    start();
    ext.send("didLoad", "BN");
    ext.send("didLoad", "MR");
    // Drops the start-up calls, so the banner counts below start from zero: one for showFooter(),
    // a second for unHideAllAds().
    ext.calls.clear();
    ads().showFooter();
    EXPECT_EQ(ext.count("showBanner BN"), 1);
    ads().hideAllAds();
    EXPECT_TRUE(ads().isShownFooter()) << "hiding keeps the wish";
    ads().unHideAllAds();
    EXPECT_EQ(ext.count("showBanner BN"), 2);

    // The dialog takes the one MREC from the static interstitial and gives it back when it closes.
    auto interPlace = std::make_shared<rt::Shape>();
    // The drawn area gives the placeholder a real size and place, so its position call differs
    // from the zero-width one expected for the dialog.
    interPlace->graphics().beginFill(0);
    interPlace->graphics().drawRect(0, 0, 300, 250);
    interPlace->setX(170);
    interPlace->setY(300);
    ads().showInterAdRectan(interPlace.get());
    // The position call is read as the last but one, so each step checked this way must end with
    // exactly one more extension call after it.
    const std::string interPos = ext.calls[ext.calls.size() - 2];
    ads().showRectan();  // no placeholder yet: width 0 at (0, 0)
    EXPECT_EQ(ext.calls[ext.calls.size() - 2], "updateMRecPosition MR 0.000000 0 0");
    ads().closeRectan();
    EXPECT_EQ(ext.calls[ext.calls.size() - 2], interPos) << "back to the interstitial's placeholder";
    ext.calls.clear();
    ads().unHideAllAds();
    EXPECT_EQ(ext.count("showBanner"), 0) << "only the interstitial's MREC while it is wished";
    EXPECT_EQ(ext.count("showMRec MR"), 1);
    ads().closeInterAdRectan();

    // Review mode refuses new requests but leaves the standing wish.
    ads().onSinsaReply("garbage");
    ext.calls.clear();
    // The footer was wished before review mode began, so unhiding still shows it. Once closed, the
    // wish cannot be renewed, as the next showFooter() is refused.
    ads().unHideAllAds();
    EXPECT_EQ(ext.count("showBanner BN"), 1);
    ads().closeFooter();
    ads().showFooter();
    EXPECT_FALSE(ads().isShownFooter());
    ads().showRectan();
    EXPECT_FALSE(ads().isShownRectan());
}

TEST_F(AdManagerTest, NoAdsModeClosesWishesAndStopsInterstitialLoads) {
    start();
    ext.send("didLoad", "MR");
    ads().showFooter();
    ads().showRectan();
    ads().enableNoAdsMode();
    EXPECT_TRUE(app->so->data.get("System.NoAds").toBool());
    EXPECT_FALSE(ads().isShownFooter());
    EXPECT_FALSE(ads().isShownRectan());
    ads().showFooter();
    EXPECT_FALSE(ads().isShownFooter());
    EXPECT_FALSE(ads().showInterAdMC("Chudan"));
    // Counted before the readiness query, so a load started merely by asking would be noticed.
    const int loads = ext.count("loadInterstitialAd");
    EXPECT_FALSE(ads().isReadyInterstitial());
    EXPECT_EQ(ext.count("loadInterstitialAd"), loads) << "interstitial videos are not loaded";
    // Review mode is a separate state: switching ads off for the player leaves this check passing.
    EXPECT_TRUE(ads().sinsaCheck());
    loadReward();
    ads().playRewardedAd("Ticket", record());
    ext.send("didRewardUser", "RV");
    ext.send("didHide", "RV");
    // The result of a rewarded video comes one second after it closes, so the time has to pass
    // before results is compared.
    advance(1000);
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::FINISHED}) << "rewarded videos are not affected";
    ads().disableNoAdsMode();
    EXPECT_FALSE(ads().isNoAdMode());
}

TEST_F(AdManagerTest, EachRequestEndsInOneResultCountedAndReported) {
    start();
    // Nothing loaded: an interstitial fails at once, starts a load and tells no start callback.
    const int loads = ext.count("loadInterstitialAd");
    ext.send("didFailToLoad", "IS");
    advance(2000, 100);
    ads().playInterstitial("Lvup", record());
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::FAILED});
    EXPECT_GT(ext.count("loadInterstitialAd"), loads);
    EXPECT_EQ(app->chudanFlg, 0);

    // Watched videos count and report; failures and cancels of rewarded videos do not.
    loadInter();
    ads().playInterstitial("SceneChange", record());
    ext.send("didHide", "IS");
    loadReward();
    ads().playRewardedAd("Houchi", record());
    ext.send("didHide", "RV");  // closed early, no reward
    // Lets the canceled result arrive before the next request, because a request made while a
    // video still counts as playing ends as failed.
    advance(1000);
    loadReward();
    ads().playRewardedAd("Ticket", record());
    ext.send("didRewardUser", "RV");
    ext.send("didHide", "RV");
    advance(1000);
    // In request order: "Lvup" had nothing loaded, "SceneChange" was closed normally, "Houchi" was
    // closed without a reward and "Ticket" was rewarded.
    EXPECT_EQ(results, (std::vector<std::string>{VideoAdResult::FAILED, VideoAdResult::FINISHED,
                                                 VideoAdResult::CANCELED, VideoAdResult::FINISHED}));
    EXPECT_EQ(count("System.ISCount"), 1);
    EXPECT_EQ(count("System.RVCount"), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"IS-SceneChange", "RV-Ticket"}));

    // Test modes: skip finishes at once without pausing, and still counts; failure fails.
    results.clear();
    ads().enableVideoAdSkipMode();
    ads().playInterstitial("Fever", record());
    ads().playRewardedAd("Ticket", record());
    EXPECT_EQ(app->chudanFlg, 0);
    // Skipping has to be off again before failure mode is tried, so that the next result can come
    // from failure mode alone.
    ads().enableVideoAdSkipMode(false);
    ads().enableAdFailureMode();
    loadReward();
    ads().playRewardedAd("Ticket", record());
    EXPECT_EQ(results,
              (std::vector<std::string>{VideoAdResult::FINISHED, VideoAdResult::FINISHED, VideoAdResult::FAILED}));
    // One watched video and one skipped video of each kind make 2; the forced failure adds
    // nothing.
    EXPECT_EQ(ads().getInterstitialViewsCount(), 2);
    EXPECT_EQ(ads().getRewardedAdViewsCount(), 2);
    ads().resetInterstitialViewsCount();
    ads().resetRewardedAdViewsCount();
    EXPECT_EQ(ads().getInterstitialViewsCount(), 0);
    EXPECT_EQ(ads().getRewardedAdViewsCount(), 0);
}

TEST_F(AdManagerTest, ARewardedRequestWaitsUpToThirtySecondsForAVideo) {
    start();
    ext.send("didFailToLoad", "RV");
    // A video that loads after 5 s plays then; the wait's timer is stopped.
    ads().playRewardedAd("Ticket", record());
    EXPECT_EQ(app->chudanFlg, 0) << "nothing pauses while waiting";
    EXPECT_TRUE(ads().videoLoadingPop->visible());
    EXPECT_EQ(ads().videoLoadingPop->parent(), app.get());
    advance(5000, 50);
    loadReward();
    // The waiting request looks for a loaded video once per frame, so the load alone does not
    // start it.
    frame();
    EXPECT_EQ(ext.count("showRewardedAd"), 1);
    EXPECT_FALSE(ads().videoLoadingPop->visible());
    EXPECT_EQ(app->chudanFlg, 1);
    ext.send("didRewardUser", "RV");
    ext.send("didHide", "RV");
    advance(1000);
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::FINISHED});
    // Passes the point where the 30 s limit, counted from the request, would have fired.
    advance(30000, 1000);
    EXPECT_EQ(results.size(), 1u) << "the stopped timer gives no second result";

    // Nothing within 30 s: "timeout", nothing counted or reported.
    results.clear();
    // The first part has already counted one watched video, so the counter is cleared to make the
    // zero below meaningful.
    app->so->data["System.RVCount"] = 0;
    ads().playRewardedAd("Ticket", record());
    // Stops 1 ms short of the limit: 29999 ms gives no result, and the next millisecond completes
    // the 30000.
    advance(29999, 1000);
    EXPECT_TRUE(results.empty());
    advance(1);
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::TIMEOUT});
    EXPECT_EQ(count("System.RVCount"), 0);
    frames(3);
    // The single show call is the one from the first part; a frame check left running could have
    // added another.
    EXPECT_EQ(ext.count("showRewardedAd"), 1) << "the wait's frame check is gone";

    // The player cancels the wait: "canceled" on the next frame, nothing counted.
    results.clear();
    ads().playRewardedAd("Ticket", record());
    // Sent straight to the button, so no hit test or pointer position is involved. The handler
    // only marks the wait as canceled, as the result is still missing until the next frame.
    rt::MouseEvent up(rt::MouseEvent::MOUSE_UP, 0, 0);
    ads().videoLoadingPop->findChild("cancelButton")->dispatchEvent(up);
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::CANCELED});
    EXPECT_FALSE(ads().videoLoadingPop->visible());
    advance(30000, 1000);
    EXPECT_EQ(results.size(), 1u) << "the timer was stopped";
    EXPECT_EQ(count("System.RVCount"), 0);
}

TEST_F(AdManagerTest, InterstitialConditionsResetAndCount) {
    // Calls the base start-up, because the fixture's own start() lets another second pass and
    // would turn the 125 below into 126.
    AppTest::start();  // the clock stays at the start-up
    EXPECT_EQ(ads().getLastInterSec(), 0);
    advance(125000, 1000);
    ads().addSceneChangeCnt();
    // 125000 ms are reported as 125 whole seconds.
    EXPECT_EQ(ads().getLastInterSec(), 125);
    EXPECT_EQ(ads().getLastInterChangeCnt(), 1);
    // Clears the elapsed time and the scene-change count together, so both interstitial conditions
    // begin again from zero.
    ads().reset();
    EXPECT_EQ(ads().getLastInterSec(), 0);
    EXPECT_EQ(ads().getLastInterChangeCnt(), 0);
    EXPECT_EQ(ads().zengamenCnt, 0);
}
