/*
 * Sends the ad facade's requests for unit ids and review mode over HTTP to a local fake server,
 * while the mediation extension stays scripted. Replies are registered before the start-up, and
 * the test then polls until their effects show.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "runtime/DeviceProfile.h"
#include "support/FakeAppServer.h"

using testsupport::FakeAppServer;

namespace {
/// The facade's two requests against the fake app server (the scripted extension stays).
class AdServerTest : public testsupport::AdsTest {
protected:
    AdServerTest() {
        // Removes the sender that the base constructor installed, so the real request is made. The
        // server member is already built here, so its port is known, and the domain is set before
        // the application starts.
        city::AppLovinMax::setUnitIdSender({});
        ::setenv("POLKAMORE_DOMAIN", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    }
    bool waitFor(const std::function<bool()>& done) {
        return testsupport::pumpUntil([&] {
            // Runs due timers on each poll, as nothing calls advance() while a reply is awaited.
            rt::timers().runDue();
            return done();
        });
    }
    FakeAppServer server;
};
}  // namespace

TEST_F(AdServerTest, IosAsksForReviewModeAndUnitIdsWithTheAppId) {
    server.reply("/api_v1/get_max.php", FakeAppServer::Reply::ok("max_in_ios=I1&max_re_ios=R1"));
    // The version under review is this one.
    server.reply("/api_v1/get_shinsei.php",
                 FakeAppServer::Reply::ok("sinsei_v_no=" + city::MainShori::getAppVerFromManifest()));
    start(rt::DeviceProfile::ios());
    ads().setup(std::string("IDFA"), true);  // on iOS the opt-in chain still waits for its prompts
    ASSERT_TRUE(waitFor([&] { return max().sdkInitialized(); }));
    // Waited for separately, because the two replies are independent and may arrive in either
    // order.
    ASSERT_TRUE(waitFor([&] { return ads().isSinsaMode(); }));
    for (const char* path : {"/api_v1/get_max.php", "/api_v1/get_shinsei.php"}) {
        SCOPED_TRACE(path);
        const auto reqs = server.requests(path);
        // Ends the test here if nothing was requested, since reqs[0] below needs an element.
        ASSERT_FALSE(reqs.empty());
        EXPECT_EQ(reqs[0].queryValue("app_id"), "106");
        EXPECT_FALSE(reqs[0].queryValue("rnd").empty());
    }
    EXPECT_EQ(ext.count("initInterstitialAd I1"), 1);
    EXPECT_EQ(ext.count("createBanner"), 0) << "no banner id in the reply";
    EXPECT_FALSE(ads().sinsaCheck());
}
