/*
 * Feeds made-up runtime profiles to Device and checks what it answers about platform, version,
 * model, notch and dynamic island. The fixture's as() installs a profile and then resets Device,
 * which otherwise holds on to its first answers. One test walks a table of profile strings, one
 * shows that answers survive a change of profile, and one checks the version fallback and the log
 * entries when the OS string is empty.
 */
#include <gtest/gtest.h>

#include "frameloft/utility/Device.h"
#include "runtime/DeviceProfile.h"
#include "support/LogCapture.h"

using city::Device;

namespace {
class DeviceTest : public ::testing::Test {
protected:
    // Device's answers are global to the process, so the desktop profile goes back in before the
    // reset; otherwise the next test could start with this one's platform.
    ~DeviceTest() override {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::desktop());
        Device::reset();
    }
    void as(const char* os, const char* manufacturer) {
        rt::DeviceProfile p;
        p.os = os;
        p.manufacturer = manufacturer;
        rt::DeviceProfile::setCurrent(p);
        // Without the reset a second call in the same test would still see the answers of the
        // first profile.
        Device::reset();
    }
};
}  // namespace

TEST_F(DeviceTest, TheRuntimeStringsDecideThePlatformAndModel) {
    struct Case {
        const char* os;
        const char* manufacturer;
        const char* name;
        const char* version;  // nullptr: no answer
        const char* hardware;
        bool ipad, notch, island;
    };
    // The manufacturer outranks the OS string: the same Windows text is "ios" in one row and
    // "windows" in another. The version is picked by word position, so the iOS row yields the
    // third word, "(Linux", and the Windows row the second, "10".
    const Case cases[] = {
        {"iPhone OS 17.4 iPhone15,2", "Polkamore iOS", "ios", "17.4", "iphone_14_pro", false, true, true},
        {"iPhone OS 17.4 iPhone16,2", "Polkamore iOS", "ios", "17.4", "iphone_15_pro_max", false, false, true},
        {"iPhone OS 16.0 iPhone10,3", "Polkamore iOS", "ios", "16.0", "iphone_x", false, true, false},
        {"iPhone OS 18.0 iPhone17,1", "Polkamore iOS", "ios", "18.0", "unknown", false, false, false},
        {"iPhone OS 17.0", "Polkamore iOS", "ios", "17.0", "unknown", false, false, false},
        {"iPadOS 17.1 iPad14,5", "Polkamore iOS", "ios", "17.1", "ipad_pro_12.9_6th", true, false, false},
        {"Windows 10 (Linux desktop build)", "Polkamore iOS", "ios", "(Linux", "unknown", false, false, false},
        {"Linux 5.15 Android 14", "Polkamore Android", "android", "-1", nullptr, false, false, false},
        {"Windows 10 (Linux desktop build)", "Polkamore Desktop", "windows", "10", nullptr, false, false, false},
        {"Plan 9", "Bell Labs", "other", "-1", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " / " + c.manufacturer);
        as(c.os, c.manufacturer);
        EXPECT_EQ(Device::osName(), c.name);
        EXPECT_EQ(Device::isIos(), std::string(c.name) == "ios");
        EXPECT_EQ(Device::isAndroid(), std::string(c.name) == "android");
        EXPECT_EQ(Device::isWindows(), std::string(c.name) == "windows");
        EXPECT_EQ(Device::isIpad(), c.ipad);
        // "-1" is an answer and nullopt is none, so the two must not be merged.
        EXPECT_EQ(Device::osVersion(), c.version ? std::optional<std::string>(c.version) : std::nullopt);
        EXPECT_EQ(Device::hardware(), c.hardware ? std::optional<std::string>(c.hardware) : std::nullopt);
        EXPECT_EQ(Device::hasNotch(), c.notch);
        EXPECT_EQ(Device::hasDynamicIsland(), c.island);
    }
}

TEST_F(DeviceTest, AnswersAreKeptForTheRun) {
    as("iPhone OS 17.4 iPhone15,2", "Polkamore iOS");
    EXPECT_TRUE(Device::isIos());
    // Sets the profile directly, since as() would also reset Device and hide the caching.
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::android());
    EXPECT_TRUE(Device::isIos()) << "the runtime's strings are read once";
    EXPECT_EQ(Device::hardware(), "iphone_14_pro");
}

TEST_F(DeviceTest, NoOsStringGivesMinusOneAndAnErrorEntry) {
    testsupport::LogCapture log;
    as("", "Polkamore iOS");
    EXPECT_EQ(Device::osVersion(), "-1");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "[Device] <ERROR> OS バージョンの取得に失敗。");
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(log.lines[1].rfind("[Device] <ERROR> ", 0), 0u);
    EXPECT_EQ(Device::hardware(), "unknown");
}
