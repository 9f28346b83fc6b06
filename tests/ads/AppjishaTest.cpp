/*
 * Drives the ad wall through its whole life: built off screen, opened, closed and opened again.
 * The fixture builds the wall on the root and collects the codes of its stop callback, and frame()
 * is what delivers the page's outcome after _start(). The cases check that the size in the address
 * follows the device, that a page finishing after the close is kept for the next opening, and that
 * a failed page is requested anew.
 */
#include <gtest/gtest.h>

#include "ads/Appjisha.h"
#include "ads/WebViewFixture.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MouseEvent.h"

using city::Appjisha;

namespace {

class AppjishaTest : public testsupport::WebViewTest {
protected:
    // The address is already built when this returns and depends on the current device profile, so
    // a test for another screen must set the profile first.
    std::shared_ptr<Appjisha> make() {
        auto lib = rt::ClipLibrary::current();
        auto w = Appjisha::create(root.get(), stage_.get(), "app.example", 106, "1.2.0", 1, lib->bitmap("JishaHaikei"),
                                  lib->bitmap("JishaCloseBtn"), lib->bitmap("JishaTitle"));
        w->setStopCallback([this](int flg) { stops.push_back(flg); });
        return w;
    }
    bool loadingShown(const Appjisha& w) { return w.findChild("anim_loading")->visible(); }
    static void press(const std::shared_ptr<rt::DisplayObject>& o) {
        rt::MouseEvent e(rt::MouseEvent::MOUSE_DOWN, 0, 0);
        o->dispatchEvent(e);
    }
    std::vector<int> stops;
};

TEST_F(AppjishaTest, WallSizeKeysFollowTheVisibleArea) {
    struct Case {
        int w, h;
        const char* keys;
        int viewWidth;
    };
    // The ratio of height to width decides: 2532/1170 is about 2.16 and 1920/1080 about 1.78, and
    // both give height 1000 with a 620 wide view. At 2048/1536, about 1.33, the height drops to
    // 840 and the view widens to 700, while the width key stays 620.
    for (const Case& c :
         {Case{1170, 2532, "&width=620&height=1000&", 620}, Case{1536, 2048, "&width=620&height=840&", 700},
          Case{1080, 1920, "&width=620&height=1000&", 620}}) {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios(c.w, c.h));
        auto w = make();
        EXPECT_NE(w->adAppJisha->adUrl.find(c.keys), std::string::npos) << w->adAppJisha->adUrl;
        EXPECT_EQ(w->adAppJisha->adW, c.viewWidth);
        EXPECT_EQ(w->adAppJisha->adUrl.rfind("https://app.example/prof/index_ver3.php?app_id=106&v_no=1.2.0&", 0), 0u);
        w->_remove();
    }
}

TEST_F(AppjishaTest, AKeptPageShowsAtOnceWhenTheWallOpensAgain) {
    auto w = make();
    EXPECT_EQ(w->parent(), root.get());
    // An unopened wall is already a child of the root, parked far to the left; _start() brings it
    // to 0.
    EXPECT_DOUBLE_EQ(w->x(), -3000);
    w->_start();
    EXPECT_TRUE(loadingShown(*w));
    EXPECT_DOUBLE_EQ(w->x(), 0);
    press(w->findChild("button_close"));  // closable while loading
    EXPECT_EQ(stops, std::vector<int>{0});
    EXPECT_FALSE(w->isStart());
    frame();  // the page completes after the close: kept, not shown
    EXPECT_LT(view().y, 0);
    EXPECT_EQ(w->adAppJisha->compFlg, 1);
    // A real load raises this number by one, so an unchanged value proves that the kept page was
    // used.
    const int serial = view().loadSerial;
    w->_start();
    EXPECT_EQ(w->stat, Appjisha::STAT_SUCCESS) << "shown at once";
    EXPECT_FALSE(loadingShown(*w));
    EXPECT_GE(view().y, 0);
    EXPECT_EQ(view().loadSerial, serial) << "no new load";
}

TEST_F(AppjishaTest, AFailedPageLeavesTheWallOpenAndTheNextOpeningLoadsAgain) {
    side->setFailLoads(true);
    auto w = make();
    int failures = 0;
    w->setFailedCallback([&] { ++failures; });
    w->_start();
    frame();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(w->isStart());
    // A failure neither closes the wall nor hides the loading clip, so the close button remains
    // the way out and still reports 0.
    EXPECT_TRUE(loadingShown(*w));
    press(w->findChild("button_close"));
    EXPECT_EQ(stops, std::vector<int>{0});
    side->setFailLoads(false);
    const int serial = view().loadSerial;
    w->_start();
    EXPECT_EQ(view().loadSerial, serial + 1);
    frame();
    EXPECT_EQ(w->stat, Appjisha::STAT_SUCCESS);
}

}  // namespace
