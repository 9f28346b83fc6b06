// The advertising identifier and the push and device tokens never reach the log in clear.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "ads/AppLovinMax.h"
#include "ads/FakeMaxExtension.h"
#include "runtime/ApplicationDescriptor.h"
#include "runtime/NativeApplication.h"
#include "services/ServicesFixture.h"

using testsupport::LogCapture;
using testsupport::ServicesTest;

namespace {
// The four values end in different characters, so a masked log line, which keeps the last four and
// the length, can be matched to its source.
constexpr const char* kIdfa = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
constexpr const char* kFcmToken = "fcm:APA91bHx7Q2w-3f9c2a7e41d05b8c";
constexpr const char* kOldToken = "fcm:APA91bOld0-77aa11bb22cc33dd";
constexpr const char* kDeviceToken = "9b1e77c0d4a2f3650a1b2c3d4e5f6071";

/// The opt-in chain, push registration and the ad start of one run with every service logging at
/// debug level; the mediation extension is the scripted one.
class SecretLogTest : public ServicesTest {
protected:
    // The unit id reply is given inside the sender call, without a server request. It reads
    // `units` at that moment, so a test has to fill the string before start().
    SecretLogTest() {
        city::AppLovinMax::setExtensionFactory([this] { return std::make_unique<testsupport::FakeMaxExtension>(ext); });
        city::AppLovinMax::setUnitIdSender([this](city::AppLovinMax& a) { a.onUnitIdReply(units); });
    }
    // Both hooks are static and capture this fixture, so they must be emptied before it goes away.
    // The app is stopped first, while `ext` and `units`, which a running ad service may still use,
    // are alive.
    ~SecretLogTest() override {
        stop();
        city::AppLovinMax::setExtensionFactory({});
        city::AppLovinMax::setUnitIdSender({});
    }
    /// Tracking authorised with `kIdfa` to fetch, consent settled.
    void scriptTrackingAndConsent(int consentStatus) {
        auto tracking = side(city::MyIDFA::EXTENSION_ID);
        tracking->answer("isSupported", true);
        tracking->answer("authorisationStatus", "authorized");
        tracking->emitOn("getIDFA", {{"idfa_complete", std::string(R"({"identifier":")") + kIdfa +
                                                           R"(","isLimitAdTrackingEnabled":false})"}});
        auto ump = side(city::UMP::EXTENSION_ID);
        ump->answer("jp.quillmarsh.UMP.GetConsentStatus", consentStatus);
        ump->answer("jp.quillmarsh.UMP.CanRequestAds", true);
        ump->emitOn("jp.quillmarsh.UMP.RequestConsentInfoUpdate", {{"consent_info_update_success", ""}});
    }
    // Reaches the services through the hub and the ad manager, so it can be called only after
    // start().
    void debugEverywhere() {
        hub().pushNotification->setDebugLogEnabled();
        hub().idfa->setDebugLogEnabled();
        hub().optIn->setDebugLogEnabled();
        app->adManager->maxAd().setDebugLogEnabled();
    }
    // Looks for whole values, so a masked form such as ****E7DC passes while a full identifier
    // anywhere in a line fails.
    static void expectNoSecret(const LogCapture& log) {
        for (const auto& l : log.lines)
            for (const char* secret : {kIdfa, kFcmToken, kOldToken, kDeviceToken})
                EXPECT_EQ(l.find(secret), std::string::npos) << l;
    }
    // State shared with the scripted mediation extension; it belongs to the fixture because the
    // factory builds the extension object around it.
    testsupport::FakeMaxExtension::State ext;
    std::string units;
};
}  // namespace

TEST_F(SecretLogTest, AndroidUploadsTheTokenAndStartsTheSdkWithoutLoggingEither) {
    auto push = side(city::MyPushNotifications::EXTENSION_ID);
    push->answer("isSupported", true);
    push->answer("authorisationStatus", "authorized");
    push->answer("hasAuthorisation", true);
    // Both events carry the token, so the handling of each one is covered by the log check.
    push->emitOn("register", {{"registration_changed", kFcmToken}, {"registration_succeeded", kFcmToken}});
    scriptTrackingAndConsent(1);  // not required on Android
    units = "max_in_and=IS&max_re_and=RV&max_ban_and=BN&max_rec_and=MR";
    // Capturing begins before start(), so lines written during start-up are checked as well.
    LogCapture log;
    start(rt::DeviceProfile::android());
    // Stored before registration completes, so the upload sees a changed token and carries this
    // one as old_token.
    app->so->data["System.FCMToken"] = std::string(kOldToken);
    debugEverywhere();
    // Waits for both ends of the run, the token upload and the SDK start; stopping at the first
    // would leave the other's log lines unchecked.
    ASSERT_TRUE(until([&] {
        pump(1);
        return !server.requests("/api/v1/firebase_token").empty() && app->adManager->maxAd().sdkInitialized();
    }));
    // The receivers do get the full values. This shows that the secrets really passed through the
    // services, so a log without them means something.
    EXPECT_EQ(server.requests("/api/v1/firebase_token")[0].queryValue("token"), kFcmToken);
    EXPECT_EQ(app->adManager->IDFA(), kIdfa);
    // The masked lines must be present too, as an empty log would also hold no secret. The number
    // in brackets is the full length, 36 characters for the identifier.
    EXPECT_TRUE(log.has("IDFA: ****E7DC (36)"));
    EXPECT_TRUE(log.has("token=****5b8c (33)"));
    EXPECT_TRUE(log.has("old_token=****33dd (31)"));
    expectNoSecret(log);
}

TEST_F(SecretLogTest, IosRegistersTheDeviceTokenAndStartsTheSdkWithoutLoggingEither) {
    auto push = side(city::MyPushNotifications::EXTENSION_ID);
    push->answer("isSupported", true);
    push->answer("authorisationStatus", "authorized");
    auto notifier = side(city::QvPushIOS::NOTIFIER_ID);
    notifier->answer("supportedNotificationStyles", 3);
    notifier->emitOn("subscribe", {{"token", kDeviceToken}});
    scriptTrackingAndConsent(3);  // obtained
    units = "max_in_ios=IS&max_re_ios=RV&max_ban_ios=BN&max_rec_ios=MR";
    LogCapture log;
    start(rt::DeviceProfile::ios());
    // Set before the opt-in chain runs, since registration takes its push environment from this
    // descriptor.
    rt::NativeApplication::instance().setDescriptor(rt::ApplicationDescriptor::parse(
        "<application xmlns=\"x/50.0\"><id>city</id><versionNumber>1.0.0</versionNumber><iPhone><Entitlements>"
        "<key>aps-environment</key><string>production</string></Entitlements></iPhone></application>"));
    debugEverywhere();
    pump();  // the consent update ends: the push step waits for the first scene change
    // Releases the held chain. Push is already authorised and the identifier event is scripted, so
    // the chain goes on to registration and the ad start without a prompt to answer.
    hub().optIn->call();
    ASSERT_TRUE(until([&] {
        pump(1);
        return !server.requests("/APN/regist.php").empty() && app->adManager->maxAd().sdkInitialized();
    }));
    // As on Android, the server receives the token in full while the log line below shows just its
    // last four characters and the length, 32.
    EXPECT_EQ(server.requests("/APN/regist.php")[0].queryValue("registration_id"), kDeviceToken);
    EXPECT_TRUE(log.has("tokenHandler() @ token: ****6071 (32)"));
    expectNoSecret(log);
}
