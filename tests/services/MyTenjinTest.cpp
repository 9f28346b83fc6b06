/*
 * Checks when MyTenjin starts the attribution extension and which native calls it makes, in order.
 * Two answers are needed, the server switch and the user's consent, and they may come in either
 * order; whichever comes second triggers the start. After that, a repeated consent answer or an
 * Android resume connects again without a new set-up. On iOS a saved launch counter is also handed
 * to the extension.
 */
#include <gtest/gtest.h>

#include "services/ServicesFixture.h"

using testsupport::FakeAppServer;
using testsupport::ServicesTest;

namespace {
using Calls = std::vector<std::string>;
}

TEST_F(ServicesTest, AttributionStartsWhenBothTheServerSwitchAndTheConsentAnswerArePresent) {
    struct Case {
        const char* reply;
        bool consentFirst;
        bool consent;
        Calls calls;
    };
    // The first two rows differ just in which answer comes first and expect the same calls.
    // Refused consent still connects, with an opt-out sent between set-up and connect. A reply of
    // "0" or an empty one leaves the extension untouched, even with consent given.
    const Case cases[] = {
        {"1", false, false, {"KVBTenjinSetup", "KVBTenjinOptOut", "KVBTenjinConnect"}},
        {"1", true, false, {"KVBTenjinSetup", "KVBTenjinOptOut", "KVBTenjinConnect"}},
        {"1", false, true, {"KVBTenjinSetup", "KVBTenjinConnect"}},
        {"0", false, true, {}},
        {"", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("reply '") + c.reply + "' consent first " + std::to_string(c.consentFirst));
        auto tenjin = side(city::TenjinExtension::EXTENSION_ID);
        server.reply("/tenjin/get_tenjin_stat.php", FakeAppServer::Reply::ok(c.reply));
        start(rt::DeviceProfile::android());
        city::MyTenjin& t = *hub().tenjin;
        if (c.consentFirst) t.setOptInOut(c.consent);
        ASSERT_TRUE(until([&] { return t.serverChecked(); }));
        EXPECT_EQ(server.requests("/tenjin/get_tenjin_stat.php").at(0).queryValue("os"), "android");
        if (!c.consentFirst) {
            EXPECT_TRUE(tenjin->calls().empty()) << "nothing starts before the consent answer";
            t.setOptInOut(c.consent);
        }
        EXPECT_EQ(calls(*tenjin), c.calls);
        if (!c.calls.empty()) {
            EXPECT_EQ(tenjin->calls().at(0).args.at(0).asText(), city::MyTenjin::sdkKey());
            // Two connects are expected on top of the first list: one from the repeated consent
            // answer and one from the resume.
            t.setOptInOut(true);  // the completion may come again
            t.onActivate();       // Android connects on every resume
            Calls again = c.calls;
            again.insert(again.end(), {"KVBTenjinConnect", "KVBTenjinConnect"});
            EXPECT_EQ(calls(*tenjin), again) << "no second set-up and no opt-in call";
        }
        stop();
        cleanNative();
        server.clearRequests();
    }
}

TEST_F(ServicesTest, IosHandsTheLaunchCounterOverUntil63) {
    auto tenjin = side(city::TenjinExtension::EXTENSION_ID);
    server.reply("/tenjin/get_tenjin_stat.php", FakeAppServer::Reply::ok("1"));
    start(rt::DeviceProfile::ios());
    EXPECT_EQ(app->so->data.get("conversionValue").toInt(), 1) << "the start-up counted this launch";
    city::MyTenjin& t = *hub().tenjin;
    ASSERT_TRUE(until([&] { return t.serverChecked(); }));
    t.setOptInOut(true);
    ASSERT_EQ(calls(*tenjin), (Calls{"KVBTenjinSetup", "KVBTenjinUpdatePostbackConversionValue", "KVBTenjinConnect"}));
    const auto& args = tenjin->calls().at(1).args;
    // The value handed over is the counter from before the increment: 0 here, although start-up
    // has already stored 1. The same holds below, where 62 is sent and 63 is stored.
    EXPECT_EQ(args.at(0), rt::ExtensionValue(0));
    EXPECT_EQ(args.at(1), rt::ExtensionValue("medium"));
    EXPECT_EQ(args.at(2), rt::ExtensionValue(false));

    app->so->data["conversionValue"] = 62;
    t.updatePostbackConversionValue();
    EXPECT_EQ(tenjin->calls().back().args.at(0), rt::ExtensionValue(62));
    EXPECT_EQ(app->so->data.get("conversionValue").toInt(), 63);
    // At 63 the counter has reached its limit: a further update makes no native call and leaves
    // the stored value as it is.
    const size_t before = tenjin->calls().size();
    t.updatePostbackConversionValue();
    EXPECT_EQ(tenjin->calls().size(), before);
    EXPECT_EQ(app->so->data.get("conversionValue").toInt(), 63);
    t.onActivate();
    EXPECT_EQ(tenjin->calls().size(), before) << "iOS resumes do not connect";
}

TEST_F(ServicesTest, DesktopChecksTheServerButNeverTouchesTheExtension) {
    auto tenjin = side(city::TenjinExtension::EXTENSION_ID);
    server.reply("/tenjin/get_tenjin_stat.php", FakeAppServer::Reply::ok("1"));
    start();
    // Waiting for the server's "1" matters: without it, an untouched extension would merely mean
    // that the switch had not arrived yet.
    ASSERT_TRUE(until([&] { return hub().tenjin->serverChecked(); }));
    hub().tenjin->setOptInOut(true);
    EXPECT_EQ(server.requests("/tenjin/get_tenjin_stat.php").at(0).queryValue("app_id"), "106");
    EXPECT_FALSE(hub().tenjin->initialized());
    EXPECT_TRUE(tenjin->calls().empty());
}
