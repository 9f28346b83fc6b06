#include <gtest/gtest.h>

#include "app/SceneController.h"
#include "menus/Extend_pop.h"
#include "menus/Get_pop.h"
#include "menus/Lvup_pop.h"
#include "menus/NewRecord_pop.h"
#include "menus/NoticeFixture.h"
#include "rules/BasicMission.h"
#include "rules/FieldObjectMasta.h"
#include "runtime/Bitmap.h"
#include "runtime/TextField.h"
#include "support/LogCapture.h"

namespace {

class NoticesTest : public menutest::NoticeTest {
protected:
    /// Both notices: a close tapped during the opening is carried out once the opening is done; a
    /// second tap changes nothing; the notice parks itself and can be opened again.
    template <class Pop, class... Args>
    void checkCloseDuringOpening(Pop& pop, Args... args);
};

TEST_F(NoticesTest, UnlockNoticeShowsTheKindAndSharesItsName) {
    auto pop = place(city::Get_pop::create());
    pop->_start(city::Pro::CATEGOLY_HOUSE, 2);
    const std::string name = pro().getFieldObjectMasta(1)->getObjectName(2);
    ASSERT_FALSE(name.empty());
    auto naiyou = pop->dialog()->clip("_in.naiyouMC");
    const std::string shown = naiyou->textField("target_txt")->text();
    EXPECT_NE(shown.find("住宅"), std::string::npos) << shown;
    EXPECT_NE(shown.find(name), std::string::npos) << shown;
    EXPECT_EQ(shown.find("CAT"), std::string::npos);
    EXPECT_EQ(pop->shareText(), name + "をゲットしました！");
    auto thumb = std::dynamic_pointer_cast<rt::Bitmap>(naiyou->clip("imgContainer")->getChildAt(0));
    ASSERT_TRUE(thumb && thumb->bitmapData());
    EXPECT_EQ(thumb->x(), -thumb->bitmapData()->width() / 2.0) << "centred on the holder";

    testsupport::LogCapture log;
    frames(2);
    tapOn(*pop->dialog()->clip("_in.tw_btn"));
    EXPECT_TRUE(log.has("この端末はサポートされていません。")) << "the share service was asked";
    EXPECT_EQ(pop->startFlg, 1) << "sharing does not close";
    pop->_remove();
}

TEST_F(NoticesTest, GrowthRecordShowsTheNewSavingInItsLargestUnit) {
    auto pop = place(city::NewRecord_pop::create());
    struct Case {
        double seconds;
        const char* shown;
    };
    for (const Case& c : {Case{90, "1分"}, Case{7200, "2時間"}, Case{45, "45秒"}}) {
        pop->_start(10, c.seconds);
        const std::string text = pop->dialog()->textField("_in.shousaiMC.target_txt")->text();
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        EXPECT_EQ(pop->shareText(), std::string("街の評判が上がって") + c.shown + "短縮効果をゲットしました！");
        pop->_stop();
    }
    pop->_remove();
}

template <class Pop, class... Args>
void NoticesTest::checkCloseDuringOpening(Pop& pop, Args... args) {
    pop._start(args...);
    frame();
    pop.play_loop();
    ASSERT_LT(pop.dialog()->currentFrame(), pop.dialog()->frameOfLabel("closeFrame") - 1) << "still opening";
    pop._closeBtn();
    pop._closeBtn();
    const int rest = pop.dialog()->frameOfLabel("closeFrame") - 1;
    bool closedFromRest = false;
    for (int i = 0; pop.startFlg == 1 && i < 100; ++i) {
        frame();
        const int before = pop.dialog()->currentFrame();
        pop.play_loop();
        if (pop.dialog()->currentFrame() == rest + 1 && before == rest) closedFromRest = true;
    }
    EXPECT_TRUE(closedFromRest) << "the closing starts on the step that ends the opening";
    EXPECT_EQ(pop.startFlg, 0);
    EXPECT_EQ(pop.endFlg, 1);
    EXPECT_EQ(pop.adFlg, 0);
    EXPECT_EQ(pop.x(), city::Base_pop::PARK_X);
    EXPECT_FALSE(pop.visible());

    pop.endFlg = 0;
    pop._start(args...);
    EXPECT_EQ(pop.x(), 0);
    EXPECT_EQ(pop.dialog()->currentFrame(), 1);
    EXPECT_TRUE(pop.visible());
}

TEST_F(NoticesTest, CloseTappedDuringTheOpeningClosesRightAfterIt) {
    auto get = place(city::Get_pop::create());
    {
        SCOPED_TRACE("unlock");
        checkCloseDuringOpening(*get, 2, 3);
    }
    // The reopened notice takes a real tap on its close button once more.
    frames(2);
    tapOn(*get->dialog()->clip("_in.close_btn"));
    EXPECT_GT(stepUntil([&] { get->play_loop(); }, [&] { return get->startFlg == 0; }), 0);
    get->_remove();

    auto rec = place(city::NewRecord_pop::create());
    SCOPED_TRACE("growth record");
    checkCloseDuringOpening(*rec, 5.0, 90.0);
    rec->_remove();
}

TEST_F(NoticesTest, RectangleAdAndLayoutFollowTheReviewMode) {
    ext.send("didLoad", "MR");
    struct Case {
        const char* reply;  // the review-mode answer
        bool ad;
        double contentY, twY;  // unlock notice; the record's share button sits lower
        double recTwY;
    };
    for (const Case& c : {Case{"sinsei_v_no=none", true, -255, -255, -164}, Case{"garbage", false, -70, -70, 21}}) {
        SCOPED_TRACE(c.reply);
        ads().onSinsaReply(c.reply);
        auto get = place(city::Get_pop::create());
        get->_start(1, 2);
        auto in = get->dialog()->clip("_in");
        EXPECT_EQ(in->clip("naiyouMC")->y(), c.contentY);
        EXPECT_EQ(in->clip("tw_btn")->y(), c.twY);
        EXPECT_EQ(in->clip("_waku")->visible(), c.ad);
        EXPECT_FALSE(ads().isShownRectan()) << "no ad during the opening";
        ASSERT_GT(stepUntil([&] { get->play_loop(); }, [&] { return get->adFlg == 1; }), 0);
        EXPECT_EQ(ads().isShownRectan(), c.ad);
        get->_closeBtn();
        frame();
        get->play_loop();
        EXPECT_FALSE(ads().isShownRectan()) << "dropped as the closing starts";
        EXPECT_EQ(get->adFlg, 0);
        get->_remove();

        auto rec = place(city::NewRecord_pop::create());
        rec->_start(1, 2);
        auto rin = rec->dialog()->clip("_in");
        EXPECT_EQ(rin->clip("shousaiMC")->y(), c.contentY);
        EXPECT_EQ(rin->clip("tw_btn")->y(), c.recTwY);
        ASSERT_GT(stepUntil([&] { rec->play_loop(); }, [&] { return rec->adFlg == 1; }), 0);
        EXPECT_EQ(ads().isShownRectan(), c.ad);
        rec->_remove();
        EXPECT_FALSE(ads().isShownRectan()) << "removal closes the ad";
    }
}

}  // namespace
