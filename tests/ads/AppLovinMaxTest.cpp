/*
 * Checks the mediation layer below the ad facade: when the SDK starts, how failed loads are
 * retried, and how a video ends in one result for its requester. Most checks count the calls
 * recorded in ext, which outlives single steps, so they compare against a count taken just before.
 * Some cases build a second AdManager beside the application's own; it uses the same scripted
 * extension and unit-id sender, so its state is read from the object itself where possible.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "ads/VideoAdResult.h"
#include "runtime/DeviceProfile.h"
#include "services/MyIDFA.h"
#include "services/MyOptIn.h"
#include "services/MyPushNotifications.h"
#include "services/TenjinExtension.h"
#include "services/UMP.h"
#include "support/LogCapture.h"
#include "support/ScriptedNativeSide.h"

using city::AdManager;
using city::VideoAdResult;
using testsupport::AdsTest;
using testsupport::ScriptedNativeSide;

namespace {
class AppLovinMaxTest : public AdsTest {};

/// The real opt-in chain in front of the ad facade, on scripted native sides where a test installs them.
class OptInAdsTest : public AdsTest {
protected:
    // Cleans before as well as after, since the services and native sides are global and could
    // carry state over from another test.
    OptInAdsTest() { cleanNative(); }
    ~OptInAdsTest() override {
        // Stops the application while its native sides still exist. The base destructor calls
        // stop() again, so stop() has to bear a second call.
        stop();
        cleanNative();
    }
    static void cleanNative() {
        city::UMP::dispose();
        city::TenjinExtension::service().dispose();
        rt::clearNativeSides();
    }
};
}  // namespace

TEST_F(OptInAdsTest, OnTheDesktopTheSdkStartsWithTheSimulatedIdentifierOneSecondIn) {
    // Calls the base start-up, because the fixture's own start() would already let the decisive
    // second pass.
    AppTest::start();
    EXPECT_TRUE(app->mainShori->optIn->optInCompleted) << "nothing to ask: the chain completed during start-up";
    EXPECT_FALSE(ads().IDFA().has_value()) << "before the fetch the identifier is none, not empty";
    EXPECT_FALSE(max().sdkInitialized());
    // Stops 1 ms before the simulated identifier arrives, so the next advance(1) pins the moment
    // to exactly 1000 ms.
    advance(999);
    EXPECT_FALSE(max().sdkInitialized());
    advance(1);
    EXPECT_EQ(ads().IDFA(), "dummy-idfa");
    EXPECT_TRUE(max().sdkInitialized());
    EXPECT_EQ(ext.count("initializeSdk"), 1);
}

TEST_F(OptInAdsTest, AFailedIdentifierFetchOnIosStartsNoSdk) {
    auto push = ScriptedNativeSide::install(city::MyPushNotifications::EXTENSION_ID);
    push->answer("isSupported", false);
    auto tracking = ScriptedNativeSide::install(city::MyIDFA::EXTENSION_ID);
    tracking->answer("isSupported", true);
    tracking->answer("authorisationStatus", "authorized");
    // The fetch is answered with an error event instead of an identifier, although tracking is
    // authorized and consent is given.
    tracking->emitOn("getIDFA", {{"idfa_error", "no identifier"}});
    auto ump = ScriptedNativeSide::install(city::UMP::EXTENSION_ID);
    ump->answer("jp.quillmarsh.UMP.GetConsentStatus", 3);  // obtained
    ump->answer("jp.quillmarsh.UMP.CanRequestAds", true);
    ump->emitOn("jp.quillmarsh.UMP.RequestConsentInfoUpdate", {{"consent_info_update_success", ""}});
    // Valid iOS ids are supplied so that the missing identifier is the one thing left that keeps
    // the SDK stopped.
    unitReply = "max_in_ios=IS&max_re_ios=RV&max_ban_ios=BN&max_rec_ios=MR";
    testsupport::LogCapture log;
    AppTest::start(rt::DeviceProfile::ios());
    pump(6);  // the consent update ends, the empty chain completes, the fetch fails and completes it again
    int completions = 0;
    // Each matching line adds 1, as the comparison converts to 0 or 1.
    for (const auto& l : log.lines) completions += l.find("initAfterOptIn() @") != std::string::npos;
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(app->mainShori->idfa->hasIDFA());
    EXPECT_FALSE(ads().IDFA().has_value());
    EXPECT_FALSE(max().sdkInitialized());
    EXPECT_EQ(ext.count("initializeSdk"), 0);
    EXPECT_TRUE(log.has("initSDK() @ スキップ: IDFA を取得できていない。"));
}

TEST_F(AppLovinMaxTest, TheSdkStartsOnlyWithIdentifierIdsAndConsent) {
    start();
    ASSERT_TRUE(max().sdkInitialized()) << "the opt-in completion gave the simulated identifier and consent";
    EXPECT_EQ(ext.count("initInterstitialAd IS"), 1);
    EXPECT_EQ(ext.count("initRewardedAd RV"), 1);
    EXPECT_EQ(ext.count("createBanner BN"), 1);
    EXPECT_EQ(ext.count("createMRec MR"), 1);
    EXPECT_EQ(ext.count("setConsentFlowSettings " + city::SysUtil::privacyPolicyUrl()), 1);

    struct Case {
        const char* name;
        std::optional<std::string> idfa;
        bool consent;
        bool idsFirst;
        bool started;
    };
    // Identifier, ids and consent are all required, and their order does not matter. An empty
    // string still counts as an identifier, because the optional holds a value; std::nullopt does
    // not.
    for (const Case& c : {Case{"no identifier", std::nullopt, true, true, false},
                          Case{"empty identifier", std::string(), true, true, true},
                          Case{"no consent", std::string("A"), false, true, false},
                          Case{"ids after the set-up", std::string("A"), true, false, true}}) {
        SCOPED_TRACE(c.name);
        // When false, the sender counts the request but gives no reply, so setup() runs before the
        // ids are known.
        answerUnits = c.idsFirst;
        AdManager other;
        other.setup(c.idfa, c.consent);
        if (!c.idsFirst) {
            EXPECT_FALSE(other.maxAd().sdkInitialized());
            // Delivers the held-back ids by hand; with identifier and consent already set, this
            // alone starts the SDK.
            other.maxAd().onUnitIdReply(unitReply);
        }
        EXPECT_EQ(other.maxAd().sdkInitialized(), c.started);
        answerUnits = true;
    }
}

TEST_F(AppLovinMaxTest, UnusableUnitRepliesKeepTheSdkStopped) {
    start();
    struct Case {
        const char* reply;
        bool started;
        bool banner;
    };
    // The first two replies name no unit, and the third has iOS keys, which the desktop start does
    // not use. The last gives a rewarded id and an empty interstitial id: one usable id is enough
    // to start the SDK, but no interstitial is set up.
    for (const Case& c :
         {Case{"", false, false}, Case{"&chd=0", false, false}, Case{"max_re_ios=R&max_in_ios=I", false, false},
          Case{"max_re_and=R&max_in_and=", true, false}}) {
        SCOPED_TRACE(c.reply);
        unitReply = c.reply;
        ext.calls.clear();
        // Taken before the new AdManager exists, so requests from its construction and from
        // setup() are both included in the difference.
        const int before = unitRequests;
        AdManager other;
        other.setup(std::string("A"), true);
        EXPECT_EQ(other.maxAd().sdkInitialized(), c.started);
        EXPECT_EQ(ext.count("createBanner"), 0);
        EXPECT_EQ(ext.count("initInterstitialAd"), 0) << "an empty id is no id";
        EXPECT_FALSE(other.maxAd().isReadyBanner());
        EXPECT_FALSE(other.maxAd().isReadyMRec());
        EXPECT_EQ(unitRequests - before, 1) << "nothing is retried";
    }
    // Replies are switched off, so the repeated request is counted but not answered.
    answerUnits = false;
    AdManager other;
    // Taken after the construction this time, so just the request caused by the reply is counted.
    const int before = unitRequests;
    // "%ZZ" is not a valid percent escape, as Z is no hexadecimal digit, so decoding fails. That
    // differs from a readable reply without ids, which is accepted and not asked for again.
    other.maxAd().onUnitIdReply("max_re_and=R%ZZ");
    EXPECT_EQ(unitRequests - before, 1) << "an undecodable reply is asked again";
}

TEST_F(AppLovinMaxTest, FailedLoadsRetryWithGrowingDelaysAndWaitOutAPause) {
    start();
    ASSERT_EQ(ext.count("loadInterstitialAd"), 1) << "the SDK start loads one of each";
    // The delay doubles from 2 s and stays at 16 s from the fourth failure on; the repeated 16000
    // checks that limit.
    for (int64_t delay : {2000, 4000, 8000, 16000, 16000}) {
        SCOPED_TRACE(delay);
        const int loads = ext.count("loadInterstitialAd");
        ext.send("didFailToLoad", "IS");
        EXPECT_FALSE(max().isReadyInterstitial());
        EXPECT_EQ(ext.count("loadInterstitialAd"), loads) << "no load while the retry waits";
        // For the first delay this is 1999 ms without a load, then 1 ms more brings it.
        advance(delay - 1, 100);
        EXPECT_EQ(ext.count("loadInterstitialAd"), loads);
        advance(1);
        EXPECT_EQ(ext.count("loadInterstitialAd"), loads + 1);
    }
    ext.send("didLoad", "IS");  // a success resets the sequence
    ext.send("didFailToLoad", "IS");
    int loads = ext.count("loadInterstitialAd");
    // Were the sequence not reset, the wait would still be 16 s and no load would come within
    // these two.
    advance(2000, 100);
    EXPECT_EQ(ext.count("loadInterstitialAd"), loads + 1);

    // A failure while the application is paused sets no timer; the next activation loads again.
    app->chudanFlg = 1;
    ext.send("didFailToLoad", "IS");
    loads = ext.count("loadInterstitialAd");
    // 20 s is longer than the longest retry delay of 16 s, so a timer set despite the pause would
    // show up here.
    advance(20000, 500);
    EXPECT_EQ(ext.count("loadInterstitialAd"), loads);
    app->chudanFlg = 0;
    // Called directly, because changing the flag alone sends no activation.
    max().onActivate();
    EXPECT_EQ(ext.count("loadInterstitialAd"), loads + 1);
}

TEST_F(AppLovinMaxTest, EveryRewardedVideoEndsInOneResultAfterTheResume) {
    start();
    struct Case {
        const char* name;
        int64_t closeAfterMs;
        const char* extra;  // a notice before the close, or "late" for a reward within 1 s after it
        const char* ending;
        const char* result;
    };
    // Without a reward notice, 15 s on screen count as watched: 14000 ms ends canceled, 15000 ms
    // finished. The same limit turns a display failure at 20 s into a finished video, while one at
    // 10 ms stays failed. A tap or a late reward notice finishes a video after just 2 s.
    for (const Case& c : {Case{"closed at 14 s", 14000, "", "didHide", VideoAdResult::CANCELED},
                          Case{"closed at 15 s", 15000, "", "didHide", VideoAdResult::FINISHED},
                          Case{"reward notice after the close", 2000, "late", "didHide", VideoAdResult::FINISHED},
                          Case{"tapped", 2000, "didClick", "didHide", VideoAdResult::FINISHED},
                          Case{"display failed at 20 s", 20000, "", "didFailToDisplay", VideoAdResult::FINISHED},
                          Case{"display failed at once", 10, "", "didFailToDisplay", VideoAdResult::FAILED}}) {
        SCOPED_TRACE(c.name);
        loadReward();
        std::vector<std::string> results;
        std::vector<int> pausedAtCallback;
        ads().playRewardedAd("Ticket", [&](const std::string& r) {
            results.push_back(r);
            // Records the pause flag inside the callback, since by the time of the checks below it
            // could no longer show the order of resume and result.
            pausedAtCallback.push_back(app->chudanFlg);
        });
        EXPECT_EQ(app->chudanFlg, 1) << "the video pauses the application";
        EXPECT_TRUE(city::MainShori::chudanSystemFlg);
        EXPECT_TRUE(ads().isPlayingVideoAd());
        EXPECT_TRUE(ads().isPlayingInterstitial()) << "one playing flag for both kinds";
        advance(c.closeAfterMs, 10);
        if (std::string(c.extra) == "didClick") ext.send("didClick", "RV");
        ext.send(c.ending, "RV");
        // A closed video holds its result back for one second so that a reward notice can still
        // arrive. A display failure skips this wait and reports at once.
        if (std::string(c.ending) == "didHide") {
            EXPECT_TRUE(results.empty()) << "the result waits one second";
            EXPECT_TRUE(ads().isPlayingVideoAd());
            advance(500);
            // Sent 500 ms after the close, in the middle of the waiting second.
            if (std::string(c.extra) == "late") ext.send("didRewardUser", "RV");
            advance(500);
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(pausedAtCallback[0], 0) << "the requester runs after the resume";
        EXPECT_FALSE(ads().isPlayingVideoAd());
        EXPECT_EQ(stage_->frameRate(), 20);
        // Five more seconds would reveal a second result from a timer left running.
        advance(5000, 100);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(AppLovinMaxTest, ClosedInterstitialsFinishAndRefusedPlaysFail) {
    start();
    loadInter();
    std::vector<std::string> results;
    ads().playInterstitial("SceneChange", [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(app->chudanFlg, 1);
    // Taken after the play request, so the one extra load is caused by the close.
    const int loads = ext.count("loadInterstitialAd");
    ext.send("didHide", "IS");
    // Unlike a rewarded video, a closed interstitial reports at once: no time passes between the
    // close and this check.
    EXPECT_EQ(results, std::vector<std::string>{VideoAdResult::FINISHED});
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_EQ(ext.count("loadInterstitialAd"), loads + 1) << "the next one is loaded";

    // A request while a video is on screen ends "failed" at once; the open one keeps its result.
    loadReward();
    // The refused request gets its own list, so its failure cannot be mistaken for the result of
    // the open video.
    std::vector<std::string> second;
    ads().playRewardedAd("Houchi", [&](const std::string& r) { results.push_back(r); });
    ads().playInterstitial("Lvup", [&](const std::string& r) { second.push_back(r); });
    EXPECT_EQ(second, std::vector<std::string>{VideoAdResult::FAILED});
    EXPECT_EQ(app->chudanFlg, 1) << "still paused for the open video";
    ext.send("didRewardUser", "RV");
    ext.send("didHide", "RV");
    advance(1000);
    EXPECT_EQ(results.back(), VideoAdResult::FINISHED);
    // One result from the interstitial and one from the rewarded video; the refused request added
    // none here.
    EXPECT_EQ(results.size(), 2u);
}
