/*
 * Exercises the rectangle ad clip that appears after an idle time or on request. While armed, the
 * clip counts frames as long as an ad is ready and the program is not paused; mouse movement or
 * arming it again sets the count to zero. At the limit it shows itself above the application's
 * other children, and closing hides it, moves it to the bottom and reports the end once. Every
 * case begins with settle(), because an earlier start would find the promotion still in the way.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "ads/InterAdMC.h"
#include "app/Main.h"
#include "runtime/MouseEvent.h"
#include "support/LogCapture.h"

namespace {

/// The application on the desktop simulation, whose rectangle ad is ready once the SDK started.
class InterAdMCTest : public testsupport::AdsTest {
protected:
    InterAdMCTest() { city::AppLovinMax::setExtensionFactory({}); }
    city::InterAdMC& clip() { return *ads().interAdScreen(); }
    void move() {
        rt::MouseEvent e(rt::MouseEvent::MOUSE_MOVE, 10, 10);
        app->dispatchEvent(e);
    }
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    void settle() {
        start();
        frames(80);  // the title is up and the promotion's page has failed
        ASSERT_TRUE(ads().isReadyInterAdRectan());
        ASSERT_FALSE(ads().isShownJishaZengamen());
    }
};

TEST_F(InterAdMCTest, IdleInterstitialShowsAfterTheLimitOfCountedFrames) {
    settle();
    EXPECT_EQ(clip().houchiLimit(), 1200) << "60 s at 20 frames per second";
    clip().setHouchi(true, 2);  // 40 frames
    frames(39);
    EXPECT_FALSE(clip().isShown());
    // The count stands at 39 of 40 here. Because the movement clears it, the next 39 frames must
    // again show nothing and only the 40th may open the clip.
    move();
    EXPECT_EQ(clip().houchiCount(), 0);
    testsupport::LogCapture log;
    frames(39);
    EXPECT_FALSE(clip().isShown());
    frames(1);
    ASSERT_TRUE(clip().isShown());
    EXPECT_TRUE(log.has("静止インステ開始。 区分: Houchi"));
    // The last child is drawn on top, so the ad covers everything else in the application.
    EXPECT_EQ(app->getChildIndex(&clip()), app->numChildren() - 1);
}

TEST_F(InterAdMCTest, CountHoldsWhilePausedOrWithoutAReadyAdAndRestartsOnEverySwitch) {
    settle();
    clip().setHouchi(true, 2);
    frames(10);
    const int counted = clip().houchiCount();
    EXPECT_EQ(counted, 10);
    // A pause freezes the count instead of clearing it: 10 stays 10 through these five frames and
    // through the five without a ready ad, and the next ordinary frame makes it 11.
    app->chudanFlg = 1;
    frames(5);
    EXPECT_EQ(clip().houchiCount(), counted) << "neither grows nor resets while paused";
    app->chudanFlg = 0;
    ads().enableAdFailureMode(true);  // no ready rectangle ad
    frames(5);
    EXPECT_EQ(clip().houchiCount(), counted);
    ads().enableAdFailureMode(false);
    frames(1);
    EXPECT_EQ(clip().houchiCount(), counted + 1);
    clip().setHouchi(true);
    EXPECT_EQ(clip().houchiCount(), 0);
    EXPECT_EQ(clip().houchiLimit(), 40) << "-1 keeps the limit";
    clip().setHouchi(true, 0);
    frames(1);
    EXPECT_TRUE(clip().isShown()) << "a limit of 0 shows on the first counted frame";
}

TEST_F(InterAdMCTest, ShowAndClosePairTheCallbacksAndMoveTheClip) {
    settle();
    testsupport::LogCapture log;
    EXPECT_TRUE(ads().showInterAdMC("Chudan"));
    ASSERT_TRUE(clip().isShown());
    EXPECT_TRUE(clip().visible());
    clip().show("Chudan");
    int starts = 0;
    // Matches the start text whatever category follows it; each hit adds 1.
    for (const auto& l : log.lines) starts += l.find("静止インステ開始。") != std::string::npos;
    EXPECT_EQ(starts, 1) << "a second show only mutes again";
    rt::MouseEvent up(rt::MouseEvent::MOUSE_UP, 0, 0);
    clip().findChild("close_btn")->dispatchEvent(up);
    EXPECT_FALSE(clip().isShown());
    EXPECT_FALSE(clip().visible());
    // Index 0 is the bottom of the display list, the reverse of the move made on showing.
    EXPECT_EQ(app->getChildIndex(&clip()), 0);
    EXPECT_TRUE(log.has("静止インステ終了。 区分: Chudan"));
    // Closing clears the idle count, so the next idle display needs the full limit again.
    EXPECT_EQ(clip().houchiCount(), 0);
    EXPECT_EQ(ads().getLastInterSec(), 0);
    clip().close();  // hidden: no second end callback
    int ends = 0;
    for (const auto& l : log.lines) ends += l.find("静止インステ終了。") != std::string::npos;
    EXPECT_EQ(ends, 1);
}

}  // namespace
