// Firebase, the share sheet and local notifications over their simulated native sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "app/MainShori.h"
#include "runtime/BitmapData.h"
#include "runtime/Files.h"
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
/// Width, height and the centre pixel (0xRRGGBB) of a JPEG; zeros when it cannot be read.
std::tuple<int, int, uint32_t> decodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before the decompressor is created, because creating it
    // can already report an error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from this buffer without copying it, so `bytes` must stay alive and
    // unchanged until decoding ends.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return {0, 0, 0};
    }
    // The output format can be changed only between reading the header and starting. Asking for
    // RGB guarantees three bytes per pixel, which the row buffer relies on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    uint32_t centre = 0;
    // Reading goes on past the centre row because jpeg_finish_decompress reports an error when
    // lines are left unread.
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which moves output_scanline on to the next line.
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // For a 64 x 32 picture this is row 16, and the pixel in column 32 starts at byte 96.
        if (y == h / 2) {
            const unsigned char* p = &row[static_cast<size_t>(w / 2) * 3];
            centre = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return {w, h, centre};
}

/// The simulated side of type `T` registered under `T::ID`.
template <class T>
T& sim() {
    // The cast is unchecked and the result is dereferenced: a side must be registered under this
    // id and must really be a `T`. A test that installs a ScriptedNativeSide under the same id
    // therefore keeps its own pointer instead.
    return static_cast<T&>(*rt::findNativeSide(T::ID));
}
}  // namespace

/// A device profile and fresh native sides for services built without the application.
class DeviceServiceTest : public testsupport::FakeClockTest {
protected:
    // Cleared before the test as well as after it, so a service built here cannot pick up a side
    // that an earlier test registered.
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
        // Looked up after the service exists, since the constructor of the fixture cleared all
        // sides.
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
    // One event proves two things: the early impression was dropped, not held back until the
    // start, and neither call of initialize() reported an event of its own.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    // Copied into a map so that the checks do not depend on the order of the parameters. A missing
    // name yields a default value and fails the comparison.
    std::map<std::string, rt::ExtensionValue> p(events[0].params.begin(), events[0].params.end());
    EXPECT_EQ(p["ad_platform"].asText(), "AppLovin");
    EXPECT_EQ(p["ad_source"].asText(), "NetA");
    EXPECT_EQ(p["ad_format"].asText(), "REWARDED");
    EXPECT_EQ(p["ad_unit_name"].asText(), "unit-1");
    // Compared as a value and not as text, so the revenue has to cross as a number.
    EXPECT_EQ(p["value"], rt::ExtensionValue(0.0012));
    EXPECT_EQ(p["currency"].asText(), "USD");
}

TEST_F(DeviceServiceTest, AFailedFirebaseStartIsLoggedAndALaterCallTriesAgain) {
    use(rt::DeviceProfile::android());
    // Installed before the service is built, so that the service works with the scripted answers
    // and not with the simulated side.
    auto side = ScriptedNativeSide::install(rt::FirebaseNativeSide::ID);
    side->answer("isSupported", true);
    side->answer("initializeApp", false);
    testsupport::LogCapture log;
    city::MyFirebase fb;
    fb.initialize();
    EXPECT_FALSE(fb.initialized());
    EXPECT_TRUE(log.has("[MyFirebase] <ERROR> initialize @ 初期化エラー"));
    // The failed start must not be remembered as done: the same object tries again and succeeds
    // once the native answer changes.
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
    // Drops the earlier warning, so the check below sees only what the two rejected calls logged.
    log.lines.clear();
    // A delay of zero and an empty title are each refused, and neither reaches the native side.
    n.reserveNotification("t", "m", 0);
    n.reserveNotification("", "m", 60);
    EXPECT_TRUE(side.scheduled().empty());
    EXPECT_TRUE(log.has("<WARNING> reserveNotification() @ パラメータに不備があります。"));
    n.reserveNotification("お知らせ", "街が育ちました", 3600);
    ASSERT_EQ(side.scheduled().size(), 1u);
    const auto& s = side.scheduled()[0];
    EXPECT_EQ(s.channel, "app_channel");
    EXPECT_EQ(s.icon, "ic_stat_qm_default");
    // The one title given to reserveNotification fills both the alert and the title.
    EXPECT_EQ(s.alert, "お知らせ");
    EXPECT_EQ(s.title, "お知らせ");
    EXPECT_EQ(s.body, "街が育ちました");
    EXPECT_EQ(s.delaySec, 3600);
    EXPECT_NE(s.id, 0);

    n.cancelReservedNotifications();
    // Cancelling empties the schedule and also leaves the icon badge at 0, so the user is not
    // pointed to a notification that is gone.
    EXPECT_TRUE(side.scheduled().empty());
    EXPECT_EQ(side.badge(), 0);
    n.dispose();
    // The reference is still usable because disposing the service ends the native setup without
    // unregistering the side.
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
    share.shareInstagram(std::make_shared<rt::BitmapData>(8, 8));
    // Neither share call may reach the native side, even though the desktop has a simulated one
    // that would accept it.
    EXPECT_TRUE(sim<rt::ShareNativeSide>().shared().empty());
    EXPECT_TRUE(log.has("[MyShare] shareInstagram() @ この端末はサポートされていません。"));
}

/// The share sheet inside the running application: a program pause until the sheet closes.
class ShareTest : public testsupport::ServiceAppTest {};

TEST_F(ShareTest, TheSheetPausesTheGameUntilItCloses) {
    start(rt::DeviceProfile::ios());
    frames(2);
    auto img = std::make_shared<rt::BitmapData>(320, 240);
    app->mainShori->share->_send_for_image("街が…になりました！", img);
    // Two flags work together: chudanFlg stops the game and chudanSystemFlg marks the pause as the
    // program's own, which is what makes the later activate(false) a no-op.
    EXPECT_EQ(app->chudanFlg, 1);
    EXPECT_TRUE(city::MainShori::chudanSystemFlg);
    const auto& shared = sim<rt::ShareNativeSide>().shared();
    ASSERT_EQ(shared.size(), 1u);
    // Three lines are put together: the application's title, the given message and the link.
    EXPECT_EQ(shared[0].text, "ポルカモア\n街が…になりました！\nアプリ→https://127.0.0.1:" +
                                  std::to_string(server.port()) + "/qm-city");
    // The picture crosses as PNG bytes: the signature, then the header's width and height.
    const std::string& png = shared[0].image;
    // The size fields end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. That puts the width at 16 and the height at 20.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // PNG numbers are big-endian, so 320 is stored as 00 00 01 40. The cast matters because
        // plain char may be signed: the last byte of 240 is F0, which would otherwise be extended
        // to a negative number and spoil the upper bits.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 240u);
    // The operating system's own resume is ignored while the sheet is open.
    app->mainShori->activate(false);
    EXPECT_EQ(app->chudanFlg, 1);
    pump();  // the simulated sheet completes and closes
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_FALSE(city::MainShori::chudanSystemFlg);
}

TEST_F(ShareTest, ThePhotoApplicationGetsAQuality100JpegFileDuringAProgramPause) {
    // Has to be installed before start(), since the application builds its share service while
    // starting.
    auto share = ScriptedNativeSide::install(rt::ShareNativeSide::ID);
    share->answer("isSupported", true);
    share->answer("isInstalled", true);
    // An empty text means the sheet opened; other text is taken as an error message, as the next
    // test shows.
    share->answer("shareFile", "");
    start(rt::DeviceProfile::ios());
    frames(2);
    app->mainShori->share->shareInstagram(std::make_shared<rt::BitmapData>(64, 32, false, 0xFF336699));
    EXPECT_EQ(app->chudanFlg, 1);
    EXPECT_TRUE(city::MainShori::chudanSystemFlg);
    // A copy, so the iterator found below stays valid whatever the side records later.
    const auto calls = share->calls();
    const auto isInstalled =
        std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.functionId == "isInstalled"; });
    ASSERT_NE(isInstalled, calls.end());
    // The question carries the Android package and the iOS address together, whatever the device,
    // and the native side picks the one it needs.
    EXPECT_EQ(isInstalled->args.at(0).asText(), "com.instagram.android");
    EXPECT_EQ(isInstalled->args.at(1).asText(), "instagram://app");
    // Being last, the hand-over comes after the installed check, and the file has been written by
    // then.
    ASSERT_EQ(calls.back().functionId, "shareFile");
    const std::filesystem::path file = rt::Files::storageDir() / "image.igo";
    std::vector<std::string> args;
    for (const auto& a : calls.back().args) args.push_back(a.asText());
    EXPECT_EQ(args,
              (std::vector<std::string>{file.string(), "com.instagram.ios", "com.instagram.exclusivegram", "", ""}));

    // A JPEG at quality 100: every entry of its quantisation tables is 1.
    const auto bytes = rt::Files::readBytes(file);
    ASSERT_TRUE(bytes.ok());
    const std::string jpeg(bytes.value.begin(), bytes.value.end());
    ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    // FF DB is the marker that opens a segment of quantisation tables; larger entries there would
    // mean coarser rounding and a lower quality.
    const size_t dqt = jpeg.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    // Stored big-endian and counting its own two bytes, so the segment ends at dqt + 2 + length.
    const size_t length = static_cast<uint8_t>(jpeg[dqt + 2]) << 8 | static_cast<uint8_t>(jpeg[dqt + 3]);
    // A table takes 65 bytes, one for precision and id and 64 entries. One table gives a length of
    // 67, two give 132, and the loop then visits offsets 4 and 69 and stops at 134.
    for (size_t at = dqt + 4; at < dqt + 2 + length; at += 65) {
        // The upper half of this byte is the precision. A 16-bit table would have 128 bytes of
        // entries and break the step of 65, so the test stops here.
        ASSERT_EQ(jpeg[at] >> 4, 0) << "8-bit table";
        for (size_t i = 1; i <= 64; ++i) EXPECT_EQ(jpeg[at + i], 1);
    }
    const auto [w, h, centre] = decodeJpeg(jpeg);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    // Compares red, green and blue one by one. JPEG converts and rounds colours even at its best
    // quality, so a difference of 2 is allowed.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>(centre >> shift & 0xFF), static_cast<int>(0x336699u >> shift & 0xFF), 2);

    // This side was installed without InsideCall delivery, so the event needs the pump that
    // follows before the pause can end.
    share->emit("share:closed", "::");
    pump();
    EXPECT_EQ(app->chudanFlg, 0) << "the closed sheet ends the pause";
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
    // The pause is lifted within openShare itself, as no frame or pump has run since. Otherwise
    // the game would wait for the closing of a sheet that never opened.
    EXPECT_EQ(app->chudanFlg, 0);
    EXPECT_FALSE(city::MainShori::chudanSystemFlg);

    city::SysUtil::initLocalNotification();
    notes->emit("notification", R"({"applicationState":"inactive","startup":true,"id":7})");
    EXPECT_TRUE(log.has("notificationHandler() @ applicationState: inactive, startup: true, id: 7"));
    // Read from the queue because no frame has run that could have sent it; the newest event sits
    // at the back.
    EXPECT_EQ(analytics().queue().back().eventName, "SYS-StartupFromNotification");
}
