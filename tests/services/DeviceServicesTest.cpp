// Firebase, the share sheet and local notifications over their simulated native sides.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/MainShori.h"
#include "runtime/FirebaseNativeSide.h"
#include "runtime/LocalNotificationNativeSide.h"
#include "runtime/ShareNativeSide.h"
#include "services/MyFirebase.h"
#include "services/MyNotifications.h"
#include "services/MyShare.h"
#include "services/ServiceAppFixture.h"
#include "support/LogCapture.h"
#include "support/ScriptedNativeSide.h"

using testsupport::pumpUntil;
using testsupport::ScriptedNativeSide;

namespace {
/// The simulated side of type `T` registered under `T::ID`.
template <class T>
T& sim() {
    return static_cast<T&>(*rt::findNativeSide(T::ID));
}
}  // namespace

/// A device profile and fresh native sides for services built without the application.
class DeviceServiceTest : public testsupport::FakeClockTest {
protected:
    DeviceServiceTest() { rt::clearNativeSides(); }
    ~DeviceServiceTest() override {
        rt::clearNativeSides();
        use(rt::DeviceProfile::desktop());
    }
    static void use(const rt::DeviceProfile& p) {
        rt::DeviceProfile::setCurrent(p);
        city::Device::reset();
    }
};

TEST_F(DeviceServiceTest, FirebaseStartsOnceOnDevicesAndReportsImpressionsOnlyAfterItsStart) {
    {
        city::MyFirebase desktop;
        desktop.initialize();
        desktop.logAdImpression("unit", "INTER", "net", 0.5);
        EXPECT_FALSE(desktop.initialized());
        EXPECT_TRUE(sim<rt::FirebaseNativeSide>().events().empty());
    }
    use(rt::DeviceProfile::ios());
    city::MyFirebase fb;
    fb.logAdImpression("early", "BANNER", "net", 1.0);  // before the opt-in chain ended: dropped
    fb.initialize();
    fb.initialize();
    EXPECT_TRUE(fb.initialized());
    fb.logAdImpression("unit-1", "REWARDED", "NetA", 0.0012);
    const auto& events = sim<rt::FirebaseNativeSide>().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    std::map<std::string, rt::ExtensionValue> p(events[0].params.begin(), events[0].params.end());
    EXPECT_EQ(p["ad_platform"].asText(), "AppLovin");
    EXPECT_EQ(p["ad_source"].asText(), "NetA");
    EXPECT_EQ(p["ad_format"].asText(), "REWARDED");
    EXPECT_EQ(p["ad_unit_name"].asText(), "unit-1");
    EXPECT_EQ(p["value"], rt::ExtensionValue(0.0012));
    EXPECT_EQ(p["currency"].asText(), "USD");
}

TEST_F(DeviceServiceTest, AFailedFirebaseStartIsLoggedAndALaterCallTriesAgain) {
    use(rt::DeviceProfile::android());
    auto side = ScriptedNativeSide::install(rt::FirebaseNativeSide::ID);
    side->answer("isSupported", true);
    side->answer("initializeApp", false);
    testsupport::LogCapture log;
    city::MyFirebase fb;
    fb.initialize();
    EXPECT_FALSE(fb.initialized());
    EXPECT_TRUE(log.has("[MyFirebase] <ERROR> initialize @ 初期化エラー"));
    side->answer("initializeApp", true);
    fb.initialize();
    EXPECT_TRUE(fb.initialized());
}

TEST_F(DeviceServiceTest, LocalNotificationsScheduleOnlyWhenSwitchedOnAndWithValidParameters) {
    use(rt::DeviceProfile::android());
    city::MyNotifications n;
    testsupport::LogCapture log;
    n.reserveNotification("t", "m", 60);
    EXPECT_TRUE(log.has("<WARNING> reserveNotification() @ 通知機能が有効化されていません。"));
    EXPECT_FALSE(n.hasAuthorisation());
    n.cancelReservedNotifications();  // off: only a debug line

    n.initialize();
    auto& side = sim<rt::LocalNotificationNativeSide>();
    EXPECT_TRUE(n.useNotification());
    EXPECT_TRUE(n.hasAuthorisation());
    log.lines.clear();
    n.reserveNotification("t", "m", 0);
    n.reserveNotification("", "m", 60);
    EXPECT_TRUE(side.scheduled().empty());
    EXPECT_TRUE(log.has("<WARNING> reserveNotification() @ パラメータに不備があります。"));
    n.reserveNotification("お知らせ", "街が育ちました", 3600);
    ASSERT_EQ(side.scheduled().size(), 1u);
    const auto& s = side.scheduled()[0];
    EXPECT_EQ(s.channel, "app_channel");
    EXPECT_EQ(s.icon, "ic_stat_qm_default");
    EXPECT_EQ(s.alert, "お知らせ");
    EXPECT_EQ(s.title, "お知らせ");
    EXPECT_EQ(s.body, "街が育ちました");
    EXPECT_EQ(s.delaySec, 3600);
    EXPECT_NE(s.id, 0);

    n.cancelReservedNotifications();
    EXPECT_TRUE(side.scheduled().empty());
    EXPECT_EQ(side.badge(), 0);
    n.dispose();
    EXPECT_FALSE(side.isSetUp());
}

TEST_F(DeviceServiceTest, OnTheDesktopNeitherServiceDoesAnything) {
    testsupport::LogCapture log;
    city::MyNotifications n;
    n.initialize();
    EXPECT_FALSE(n.useNotification());
    EXPECT_TRUE(log.has("[MyNotifications] init() @ この端末はサポートされていません。"));
    city::MyShare share;
    EXPECT_FALSE(share.isSupported());
    share.shareStrImage("x");
    EXPECT_TRUE(sim<rt::ShareNativeSide>().shared().empty());
}

/// The share sheet inside the running application: a program pause until the sheet closes.
class ShareTest : public testsupport::ServiceAppTest {};

TEST_F(ShareTest, TheSheetPausesTheGameUntilItCloses) {
    start(rt::DeviceProfile::ios());
    frames(2);
    auto img = std::make_shared<rt::BitmapData>(320, 240);
    app->mainShori->share->_send_for_image("街が…になりました！", img);
    EXPECT_EQ(app->chudanFlg, 1);
    EXPECT_TRUE(city::MainShori::chudanSystemFlg);
    const auto& shared = sim<rt::ShareNativeSide>().shared();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].text, "ポルカモア\n街が…になりました！\nアプリ→https://127.0.0.1:" +
                                  std::to_string(server.port()) + "/qm-city");
    EXPECT_EQ(shared[0].image, "320x240");
    // The operating system's own resume is ignored while the sheet is open.
    app->mainShori->activate(false);
    EXPECT_EQ(app->chudanFlg, 1);
    pump();  // the simulated sheet completes and closes
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_FALSE(city::MainShori::chudanSystemFlg);
}

TEST_F(ShareTest, ASheetThatFailsToOpenEndsThePauseAndANotificationStartSendsItsEvent) {
    auto share = ScriptedNativeSide::install(rt::ShareNativeSide::ID);
    share->answer("isSupported", true);
    share->answer("share", "no activity available");
    auto notes =
        ScriptedNativeSide::install(rt::LocalNotificationNativeSide::ID, ScriptedNativeSide::Delivery::InsideCall);
    notes->answer("isSupported", true);
    start(rt::DeviceProfile::android());
    frames(2);
    testsupport::LogCapture log;
    city::SysUtil::openShare("hello");
    EXPECT_TRUE(log.has("[MyShare] <ERROR> toShare でERROR発生"));
    EXPECT_TRUE(log.has("[MyShare] <ERROR> no activity available"));
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_FALSE(city::MainShori::chudanSystemFlg);

    city::SysUtil::initLocalNotification();
    notes->emit("notification", R"({"applicationState":"inactive","startup":true,"id":7})");
    EXPECT_TRUE(log.has("notificationHandler() @ applicationState: inactive, startup: true, id: 7"));
    EXPECT_EQ(analytics().queue().back().eventName, "SYS-StartupFromNotification");
}
