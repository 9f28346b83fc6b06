/*
 * Checks what happens after push registration: Android uploads its token to the app server, while
 * iOS registers a device token through the remote notifier. The saved data decides whether
 * anything is sent, namely the last token and its upload time on Android and a registration flag
 * on iOS. Tests script the native side, start the app, adjust the saved data and then call
 * checkAuthStatusUpdate(), which sets registration going. Requests are read back from the fake
 * server, and retry delays run on the fake clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/ApplicationDescriptor.h"
#include "runtime/Clock.h"
#include "services/ServicesFixture.h"

using city::MyPushNotifications;
using testsupport::FakeAppServer;
using testsupport::ServicesTest;

namespace {
constexpr const char* kUpload = "/api/v1/firebase_token";
constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

/// Android with push permission granted; registration answers with `token`.
class PushAndroidTest : public ServicesTest {
protected:
    // The native side is scripted before start() so that the services find it from the beginning.
    // Registration itself begins later, with checkAuthStatusUpdate(), which leaves the caller room
    // to change the saved data in between.
    void startWith(const std::string& token) {
        push = side(MyPushNotifications::EXTENSION_ID);
        push->answer("isSupported", true);
        push->answer("authorisationStatus", "authorized");
        push->answer("hasAuthorisation", true);
        push->emitOn("register", {{"registering", ""}, {"registration_succeeded", token}});
        start(rt::DeviceProfile::android());
    }
    MyPushNotifications& service() { return *hub().pushNotification; }
    std::string sentAt() { return app->so->data.get("System.FCMTokenSentAt").toString(); }
    std::shared_ptr<testsupport::ScriptedNativeSide> push;
};
}  // namespace

TEST_F(PushAndroidTest, TheTokenIsUploadedWhenNewOrSevenDaysAfterTheLastUpload) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<int64_t> sentDaysAgo;  // none: no upload yet; -1: an unreadable text
        bool uploads;
        const char* oldToken;  // "" when the upload carries none
    };
    // An upload needs a changed token or a last upload at least seven days old: 6 days sends
    // nothing, 7 days sends. An unreadable time does not count as old, so the same token is not
    // sent again. The row that stores nothing comes first, where no earlier row can have left a
    // token behind.
    const Case cases[] = {
        {"first token", std::nullopt, std::nullopt, true, ""},
        {"same token, 6 days", "T1", 6, false, ""},
        {"same token, 7 days", "T1", 7, true, ""},
        {"changed token", "T0", 1, true, "T0"},
        {"same token, unreadable time", "T1", -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith("T1");
        const int64_t now = rt::wallTimeMs();
        if (c.stored) app->so->data["System.FCMToken"] = *c.stored;
        if (c.sentDaysAgo)
            app->so->data["System.FCMTokenSentAt"] = *c.sentDaysAgo < 0
                                                         ? std::string("someday")
                                                         : MyPushNotifications::toDateText(now - *c.sentDaysAgo * kDay);
        // Rows may already hold an upload time, so the wait below looks for a change from this
        // text and not merely for a value.
        const std::string before = sentAt();
        service().checkAuthStatusUpdate();
        ASSERT_TRUE(until([&] { return service().isRegistered(); }));
        if (c.uploads) {
            ASSERT_TRUE(until([&] { return sentAt() != before; }));
            const auto reqs = server.requests(kUpload);
            ASSERT_EQ(reqs.size(), 1u);
            EXPECT_EQ(reqs[0].method, "POST");
            EXPECT_EQ(reqs[0].queryValue("app_id"), "106");
            EXPECT_EQ(reqs[0].queryValue("os"), "android");
            EXPECT_EQ(reqs[0].queryValue("env"), "production");
            EXPECT_EQ(reqs[0].queryValue("token"), "T1");
            EXPECT_EQ(reqs[0].queryValue("old_token"), c.oldToken);
            // The saved text keeps whole seconds, so the expected time is cut the same way:
            // 1700000000987 / 1000 * 1000 gives 1700000000000.
            EXPECT_EQ(MyPushNotifications::fromDateText(sentAt()), now / 1000 * 1000);
        } else {
            // The condition is never true, so this pumps for the full 100 ms and gives an unwanted
            // upload time to show up.
            testsupport::pumpUntil([] { return false; }, 100);
            EXPECT_TRUE(server.requests(kUpload).empty());
        }
        // Holds for every row: the current token is saved whether or not it was uploaded.
        EXPECT_EQ(app->so->data.get("System.FCMToken").toString(), "T1");
        stop();
        cleanNative();
        server.clearRequests();
    }
}

TEST_F(PushAndroidTest, TokensWithReservedCharactersTravelAsOneFieldEach) {
    // Unescaped, this token would split at the ampersand into token=new and a second env field.
    // The list of names below would then have an extra entry.
    startWith("new&env=x+y/z");
    app->so->data["System.FCMToken"] = std::string("old?token=1 2");
    service().checkAuthStatusUpdate();
    ASSERT_TRUE(until([&] { return !server.requests(kUpload).empty(); }));
    const auto req = server.requests(kUpload)[0];
    std::vector<std::string> names;
    for (const auto& [name, value] : req.query) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"app_id", "os", "env", "token", "old_token", "rnd"}));
    EXPECT_EQ(req.queryValue("env"), "production");
    EXPECT_EQ(req.queryValue("token"), "new&env=x+y/z");
    EXPECT_EQ(req.queryValue("old_token"), "old?token=1 2");
}

TEST_F(PushAndroidTest, AFailingUploadMakesThreeAttemptsAndKeepsTheLastUploadTime) {
    server.reply(kUpload, FakeAppServer::Reply::reset());
    startWith("T9");
    service().checkAuthStatusUpdate();
    // Each failure is retried 10 s (fake clock) after it reached the client.
    for (size_t attempt = 1; attempt <= 3; ++attempt) {
        // The retry delay starts when the failure reaches the client, which takes real time, so
        // one big jump of the clock could come too early. Small steps of 500 ms keep polling
        // instead; 10 s takes about 20 of them.
        ASSERT_TRUE(until([&] {
            advance(500, 500);
            return server.requests(kUpload).size() == attempt;
        })) << attempt;
    }
    // Keeps the fake clock moving after the third attempt, so a fourth one would have come due and
    // been counted below.
    testsupport::pumpUntil(
        [&] {
            advance(500, 500);
            return false;
        },
        300);
    EXPECT_EQ(server.requests(kUpload).size(), 3u);
    // With no successful upload the time stays unset, so a failed run is not mistaken for a recent
    // upload.
    EXPECT_TRUE(app->so->data.get("System.FCMTokenSentAt").isNullish());
}

TEST_F(ServicesTest, IosRegistersOncePerInstallationThroughTheRemoteNotifier) {
    auto push = side(MyPushNotifications::EXTENSION_ID);
    push->answer("isSupported", true);
    push->answer("authorisationStatus", "authorized");
    auto notifier = side(city::QvPushIOS::NOTIFIER_ID);
    notifier->answer("supportedNotificationStyles", 3);
    notifier->emitOn("subscribe", {{"token", "apns-token"}});
    start(rt::DeviceProfile::ios());
    // The descriptor must be in place before registration starts, because the apn_div value sent
    // to the server comes from its entitlement. The commented-out development entry stands first
    // to show that it is skipped.
    rt::NativeApplication::instance().setDescriptor(rt::ApplicationDescriptor::parse(
        "<application xmlns=\"x/50.0\"><id>city</id><versionNumber>1.0.0</versionNumber><iPhone><Entitlements>"
        "<key>aps-environment</key><!--<string>development</string>-->\n<string>production</string>"
        "</Entitlements></iPhone></application>"));
    // The native side already reports "authorized", yet authorisation still counts as required: on
    // iOS the answer follows the saved registration flag, which this first run has not set.
    EXPECT_TRUE(hub().pushNotification->isAuthorisationRequired());
    EXPECT_FALSE(hub().pushNotification->hasAuthorisation());

    hub().pushNotification->checkAuthStatusUpdate();
    EXPECT_TRUE(app->so->data.get("System.QvPushFlg").toBool()) << "the flag is set when registration starts";
    ASSERT_TRUE(until([&] { return hub().pushNotification->isRegistered(); }));
    ASSERT_TRUE(until([&] { return server.requests("/APN/regist.php").size() == 1; }));
    const auto req = server.requests("/APN/regist.php")[0];
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.queryValue("registration_id"), "apns-token");
    EXPECT_EQ(req.queryValue("app_id"), "qm-city");
    EXPECT_EQ(req.queryValue("client_id"), "1");
    EXPECT_EQ(req.queryValue("apn_div"), "production");
    EXPECT_TRUE(server.requests(kUpload).empty()) << "no upload on iOS";

    // The second run keeps the saved flag, so it stands for a later launch of the same
    // installation.
    stop();
    server.clearRequests();
    start(rt::DeviceProfile::ios());
    EXPECT_TRUE(hub().pushNotification->hasAuthorisation());
    EXPECT_FALSE(hub().pushNotification->isAuthorisationRequired());
    bool done = false;
    hub().pushNotification->register_([&] { done = true; });
    // The callback has run before register_() returns, as there is no pumping between the two
    // lines.
    EXPECT_TRUE(done) << "a later run reports success at once";
    testsupport::pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(server.requests("/APN/regist.php").empty());
}

// XML comments are dropped before the value is looked up, and just "production" and "development"
// are accepted. Anything else, including an entry whose values are all commented out, gives no
// environment.
TEST(QvPushIOSTest, TheEnvironmentIsTheUncommentedEntitlement) {
    using city::QvPushIOS;
    EXPECT_EQ(QvPushIOS::environmentOf("<string>production</string>"), "production");
    EXPECT_EQ(QvPushIOS::environmentOf("<!-- <string>production</string> -->\t<string>development</string>"),
              "development");
    EXPECT_EQ(QvPushIOS::environmentOf("<!--<string>production</string>--><!--<string>development</string>-->"),
              std::nullopt);
    EXPECT_EQ(QvPushIOS::environmentOf("<string>staging</string>"), std::nullopt);
}
