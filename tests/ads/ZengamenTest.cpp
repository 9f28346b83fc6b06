/*
 * Tests the in-house promotion page that fills the screen from a web view. Creating the screen
 * builds its address, starting it parks the view and loads the page, and the page's title then
 * decides between success and failure. Success reveals the frame with its close button, while
 * failure moves the whole screen aside for good. In these tests a call of frame() delivers the
 * simulated page, whereas advance() moves only time, which is how the time-out is reached.
 */
#include <gtest/gtest.h>

#include "ads/AdAppJisha.h"
#include "ads/AdZengamen.h"
#include "ads/Appjisha.h"
#include "ads/WebViewFixture.h"
#include "ads/Zengamen.h"
#include "runtime/ClipLibrary.h"
#include "runtime/HttpForm.h"
#include "runtime/MouseEvent.h"

using city::AdZengamen;
using city::Zengamen;

namespace {

class ZengamenTest : public testsupport::WebViewTest {
protected:
    std::shared_ptr<Zengamen> make() {
        auto z = Zengamen::create(root.get(), stage_.get(), "app.example", 106, "1.2.0");
        z->setStopCallback([this](int flg) { stops.push_back(flg); });
        z->setFailedCallback([this] { ++failures; });
        return z;
    }
    // The close button acts on the press, so no release is sent.
    static void press(const std::shared_ptr<rt::DisplayObject>& o) {
        rt::MouseEvent e(rt::MouseEvent::MOUSE_DOWN, 0, 0);
        o->dispatchEvent(e);
    }
    std::vector<int> stops;
    int failures = 0;
};

TEST(ZengamenTitle, UnusableTitlesHoldAFailureWordAfterTheFirstCharacter) {
    struct Case {
        const char* title;
        bool unusable;
    };
    // A failure word counts only after the first character: "404 Not Found" has it at index 4 and
    // is unusable, while "Not Found" has it at index 0 and passes. An empty title is unusable in
    // itself.
    for (const Case& c :
         {Case{"404 Not Found", true}, Case{"Not Found", false}, Case{"", true}, Case{"ページが見つかりません", false},
          Case{"このページが見つかりません", true}, Case{"おすすめアプリ", false}})
        EXPECT_EQ(AdZengamen::isUnusableTitle(c.title), c.unusable) << c.title;
}

TEST_F(ZengamenTest, PageUrlCarriesThePageSizeOfTheScreen) {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios(1170, 2532));
    const std::string url = make()->adZengamen->adUrl;
    // The height follows the screen's shape: 640 * 2532 / 1170 = 1385.03, sent as 1385. The wider
    // 1536 x 2048 screen below gets a page width of 720, hence 720 * 2048 / 1536 = 960. Searching
    // back from position 0 makes this a prefix test.
    EXPECT_EQ(
        url.rfind("https://app.example/app_cm/300x250_disp_ver2.php?app_id=106&d_h=1385&d_w=640&v_no=1.2.0&airVer=", 0),
        0u)
        << url;
    EXPECT_NE(url.find("&platform=native"), std::string::npos);
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios(1536, 2048));
    EXPECT_NE(make()->adZengamen->adUrl.find("d_h=960&d_w=720"), std::string::npos);
}

TEST_F(ZengamenTest, BothInHousePagesEncodeTheVersionAsOneField) {
    // Left unencoded, this value would split into v_no=1.2 and a second v_no, and its plus sign
    // and space could be confused in form decoding.
    const std::string version = "1.2&v_no=9 +";
    auto lib = rt::ClipLibrary::current();
    auto z = Zengamen::create(root.get(), stage_.get(), "app.example", 106, version);
    auto w =
        city::Appjisha::create(root.get(), stage_.get(), "app.example", 106, version, 1, lib->bitmap("JishaHaikei"),
                               lib->bitmap("JishaCloseBtn"), lib->bitmap("JishaTitle"));
    for (const std::string& url : {z->adZengamen->adUrl, w->adAppJisha->adUrl}) {
        SCOPED_TRACE(url);
        const auto fields = rt::HttpForm::parse(url.substr(url.find('?') + 1));
        int versions = 0;
        for (const auto& [name, value] : fields) {
            if (name != "v_no") continue;
            ++versions;
            EXPECT_EQ(value, version);
        }
        EXPECT_EQ(versions, 1);
        EXPECT_EQ(fields.back().first, "platform");
    }
    w->_remove();
}

TEST_F(ZengamenTest, AUsablePageShowsTheFrameAndTheCloseButtonCloses) {
    auto z = make();
    z->_start();
    EXPECT_EQ(z->parent(), root.get());
    EXPECT_TRUE(z->isStart());
    auto frameClip = z->findChild("mc_adFrame");
    EXPECT_FALSE(frameClip->visible()) << "the close button is not reachable while loading";
    EXPECT_LT(view().y, 0) << "parked while loading";
    EXPECT_NE(view().loadingUrl.find("&xram="), std::string::npos);
    frame();
    EXPECT_EQ(z->stat, Zengamen::STAT_SUCCESS);
    EXPECT_TRUE(frameClip->visible());
    EXPECT_GE(view().y, 0) << "placed on the placeholder";
    // Well past the three-second limit, which must not close a page that has been shown.
    advance(5000);  // the time-out no longer acts
    EXPECT_TRUE(z->isStart());
    press(z->findChild("mc_adFrame.button_close"));
    EXPECT_EQ(stops, std::vector<int>{0});
    EXPECT_EQ(z->parent(), nullptr);
    EXPECT_FALSE(z->isStart());
}

TEST_F(ZengamenTest, WithoutAPageWithinThreeSecondsTheScreenClosesItself) {
    auto z = make();
    z->_start();
    advance(2999);  // no frames: the page never arrives
    EXPECT_TRUE(stops.empty());
    advance(1);
    EXPECT_EQ(stops, std::vector<int>{0});
    EXPECT_EQ(z->parent(), nullptr);
}

TEST_F(ZengamenTest, AFailedScreenParksAndLoadsNothingAgain) {
    side->setPageTitle(std::string("404 Not Found"));
    auto z = make();
    z->_start();
    frame();
    EXPECT_EQ(z->stat, Zengamen::STAT_FAILURE);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(stops.empty()) << "a failure calls no stop callback";
    EXPECT_EQ(z->parent(), root.get());
    EXPECT_DOUBLE_EQ(z->x(), -3000);
    // The serial of the last load is kept to show that a second start neither loads the page again
    // nor brings the screen back from x = -3000.
    const int serial = view().loadSerial;
    z->_start();
    EXPECT_DOUBLE_EQ(z->x(), -3000);
    EXPECT_EQ(view().loadSerial, serial);
    // Passes the three-second limit once more: the time-out of a failed screen must not report a
    // stop either.
    advance(4000);
    EXPECT_TRUE(stops.empty());
}

TEST_F(ZengamenTest, LinksOfTheLoadedPageOpenOutsideExceptTheAdNetworksClicks) {
    auto z = make();
    z->_start();
    const int id = side->lastViewId();
    frame();
    ASSERT_EQ(z->stat, Zengamen::STAT_SUCCESS);
    const std::string page = view().location;
    side->navigate(id, "https://store.example/app");
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app"});
    // The view stays on its page because the navigation was cancelled and its address handed to
    // the external browser instead.
    EXPECT_EQ(view().location, page);
    // A click on the ad network's host is let through: the view itself moves on and nothing more
    // is opened outside.
    side->navigate(id, "https://" + AdZengamen::adClickHost() + "/c?1");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(view().location, page);

    // No frame runs after this start, so the page is still loading when the link is followed.
    auto early = make();
    early->_start();
    side->navigate(side->lastViewId(), "https://store.example/early");
    EXPECT_EQ(opened.size(), 1u) << "nothing is cancelled before the page has completed";
}

}  // namespace
