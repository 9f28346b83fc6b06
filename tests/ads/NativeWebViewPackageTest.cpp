/*
 * Tests the web view wrapper: turning stage rectangles into native pixels, parking the view off
 * screen, passing on page events and ending the service. The conversion is a static function
 * checked by table. The other cases run against the fixture's simulated side, where loadURL() only
 * accepts a request and pumpMain() delivers its outcome.
 */
#include <gtest/gtest.h>

#include "ads/NativeWebViewPackage.h"
#include "ads/WebViewFixture.h"

using city::NativeWebViewPackage;

namespace {

TEST(NativeWebViewConvert, StageRectanglesBecomeNativePixels) {
    struct Case {
        NativeWebViewPackage::Screen s;
        rt::Rectangle want;
    };
    const rt::Rectangle r(80, 200, 480, 400);
    // The scale is the pixel width over the stage width: 1170/640 = 1.828125 turns x 80 into
    // 146.25 and width 480 into 877.5. The last two rows differ only in the final height, 2400
    // against 2316; half of those 84 pixels, 42, comes off y, and the size is untouched.
    const std::vector<Case> cases = {
        {{1170, 2532, 460, 640, 1110, 1170, 2532, false}, {146.25, 754.015625, 877.5, 731.25}},
        {{1125, 2436, 326, 640, 1110, 1125, 2436, false}, {140.625, 727.9765625, 843.75, 703.125}},
        {{1080, 2400, 420, 640, 1110, 1080, 2400, true}, {135, 727.5, 810, 675}},
        {{1080, 2400, 420, 640, 1110, 1080, 2316, true}, {135, 685.5, 810, 675}},
    };
    for (const Case& c : cases) {
        const rt::Rectangle got = NativeWebViewPackage::convertViewPort(r, c.s);
        EXPECT_DOUBLE_EQ(got.x, c.want.x);
        EXPECT_DOUBLE_EQ(got.y, c.want.y);
        EXPECT_DOUBLE_EQ(got.width, c.want.width);
        EXPECT_DOUBLE_EQ(got.height, c.want.height);
    }
    // A visible area equal to the stage still gives the view a size.
    const rt::Rectangle d = NativeWebViewPackage::convertViewPort(r, {1280, 1920, 96, 640, 960, 1280, 1920, false});
    // Here the scale is 1280/640 = 2, and y is simply 200 doubled, with no margin added.
    EXPECT_DOUBLE_EQ(d.width, 960);
    EXPECT_DOUBLE_EQ(d.y, 400);
}

using NativeWebViewPackageTest = testsupport::WebViewTest;

TEST_F(NativeWebViewPackageTest, ParkingIsUnconvertedAndAndroidHidesTheParkedView) {
    // The profile must be set before the wrapper is built, because the view's first visibility is
    // chosen at creation.
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::android());
    NativeWebViewPackage p;
    EXPECT_FALSE(view().visible) << "created invisible on Android";
    EXPECT_DOUBLE_EQ(view().x, -2000);
    p.viewPort(rt::Rectangle(80, 200, 480, 400));
    EXPECT_TRUE(view().visible);
    // A y of -2000 marks parking: the rectangle is passed on unscaled, so x stays 80 and the width
    // 480, where a converted one would have grown.
    p.viewPort(rt::Rectangle(80, -2000, 480, 400));
    EXPECT_FALSE(view().visible);
    EXPECT_DOUBLE_EQ(view().x, 80);
    EXPECT_DOUBLE_EQ(view().y, -2000);
    EXPECT_DOUBLE_EQ(view().width, 480);
}

TEST_F(NativeWebViewPackageTest, EventsReachTheMappedHandlersAndLocationChangesCanBeCancelled) {
    EXPECT_EQ(NativeWebViewPackage::mapEventName("complete"), "pageLoaded");
    EXPECT_EQ(NativeWebViewPackage::mapEventName("click"), "");
    NativeWebViewPackage p;
    std::vector<std::string> seen;
    p.addEventListener(NativeWebViewPackage::COMPLETE, [&](auto& e) { seen.push_back("complete " + e.url); });
    p.addEventListener(NativeWebViewPackage::ERROR, [&](auto&) { seen.push_back("error"); });
    // The id is kept so that this cancelling handler can be taken off later; while it is attached,
    // no navigation gets through.
    const auto id = p.addEventListener(NativeWebViewPackage::LOCATION_CHANGING, [&](auto& e) {
        seen.push_back("changing " + e.url);
        e.preventDefault();
    });
    ASSERT_TRUE(p.loadURL("https://h/a"));
    EXPECT_TRUE(seen.empty()) << "events arrive after the call";
    rt::pumpMain();
    EXPECT_EQ(p.title(), "おすすめ");
    side->navigate(p.viewId(), "https://h/b");
    EXPECT_EQ(p.location(), "https://h/a") << "cancelled";
    p.removeEventListener(NativeWebViewPackage::LOCATION_CHANGING, id);
    side->navigate(p.viewId(), "https://h/c");
    EXPECT_EQ(p.location(), "https://h/c");
    // Set before the pending result of /c is pumped, so that page ends in "error" and not in
    // "complete". Its navigation left no "changing" entry, because the handler was gone by then.
    side->setFailLoads(true);
    rt::pumpMain();
    EXPECT_EQ(seen, (std::vector<std::string>{"complete https://h/a", "changing https://h/b", "error"}));
    // A refused load is reported by the return value at once, unlike a failed one, which is
    // accepted first and reported by an event.
    side->setRefuseLoads(true);
    EXPECT_FALSE(p.loadURL("https://h/d"));
}

TEST_F(NativeWebViewPackageTest, DisposeEndsTheWholeService) {
    NativeWebViewPackage a, b;
    EXPECT_EQ(side->views().size(), 2u);
    // Both wrappers share one service, so disposing either removes the views of both and `b` can
    // no longer load. Call it only when no other wrapper is in use.
    a.dispose();
    EXPECT_TRUE(side->views().empty());
    EXPECT_FALSE(b.loadURL("https://h/x"));
}

TEST(WebViewSideTitle, TheTitleElementIsRead) {
    // Tags match in any letter case and with attributes, and the text is trimmed. A page without a
    // title gives an empty string.
    EXPECT_EQ(rt::WebViewSide::titleOf("<html><HEAD><Title lang=ja> 404 Not Found </TITLE>"), "404 Not Found");
    EXPECT_EQ(rt::WebViewSide::titleOf("<p>no title</p>"), "");
}

}  // namespace
