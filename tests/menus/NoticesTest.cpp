/*
 * Tests the notices for an unlocked object, a growth record and a field extension, and the
 * level-up ceremony, inside the started application with its scripted ad extension. _start opens a
 * notice, then frames alternate with play_loop calls as its owner would make them. Whether a tap
 * is kept for later or dropped depends on the notice and on how far its animation has come. A
 * finished notice has startFlg 0 and endFlg 1, and the tests clear endFlg in the owner's place
 * before opening it again. Ads appear between opening and closing, so their state follows the same
 * steps.
 */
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
    // The expected name comes from the game's own table for kind 1, the houses, so the test holds
    // whatever that table calls the object.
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
    // A picture 80 wide, for example, has to stand at x = -40.
    EXPECT_EQ(thumb->x(), -thumb->bitmapData()->width() / 2.0) << "centred on the holder";

    // The capture has to exist before the tap, since the share attempt is recognised by the
    // message it logs.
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
    // Only the largest unit is kept and the rest is dropped: 90 seconds are one and a half minutes
    // and show as 1分. Below a minute the seconds stay as they are.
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
    // The arguments are passed on as they are, not forwarded, because the same values open the
    // notice a second time further down.
    pop._start(args...);
    frame();
    pop.play_loop();
    ASSERT_LT(pop.dialog()->currentFrame(), pop.dialog()->frameOfLabel("closeFrame") - 1) << "still opening";
    pop._closeBtn();
    pop._closeBtn();
    // The opening comes to rest one frame before the label closeFrame, and the label's own frame
    // begins the closing.
    const int rest = pop.dialog()->frameOfLabel("closeFrame") - 1;
    bool closedFromRest = false;
    for (int i = 0; pop.startFlg == 1 && i < 100; ++i) {
        frame();
        // Read after frame() and before play_loop, so a move from rest to rest + 1 seen below is
        // the work of play_loop. That shows the remembered close being carried out, not the clip
        // running on by itself.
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
        // The inner block ends this trace before the second notice sets its own, so a failure
        // names one notice only.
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
    // The ad is reported as loaded before any notice opens, which leaves the review-mode reply
    // alone to decide whether it shows.
    ext.send("didLoad", "MR");
    struct Case {
        const char* reply;  // the review-mode answer
        bool ad;
        double contentY, twY;  // unlock notice; the record's share button sits lower
        double recTwY;
    };
    // Without the ad the contents move down by 185: from -255 to -70, and the record's share
    // button from -164 to 21. A reply that makes no sense keeps the ad away.
    for (const Case& c : {Case{"sinsei_v_no=none", true, -255, -255, -164}, Case{"garbage", false, -70, -70, 21}}) {
        SCOPED_TRACE(c.reply);
        // The reply goes in before the notice is made and started, as the layout checked right
        // after _start already depends on it.
        ads().onSinsaReply(c.reply);
        auto get = place(city::Get_pop::create());
        get->_start(1, 2);
        auto in = get->dialog()->clip("_in");
        EXPECT_EQ(in->clip("naiyouMC")->y(), c.contentY);
        EXPECT_EQ(in->clip("tw_btn")->y(), c.twY);
        EXPECT_EQ(in->clip("_waku")->visible(), c.ad);
        if (!c.ad) {  // with no ad the close button follows the content, just under it
            const rt::Rectangle content = in->clip("naiyouMC")->getBounds(in.get()),
                                close = in->clip("close_btn")->getBounds(in.get());
            EXPECT_GE(close.top(), content.bottom());
            EXPECT_LE(close.top() - content.bottom(), 40);
        }
        EXPECT_FALSE(ads().isShownRectan()) << "no ad during the opening";
        // adFlg rises in both cases, so it marks that the opening is over. Whether an ad is really
        // on screen is what isShownRectan tells.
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

namespace {

// The ceremony moves through numbered stages: 1 plays the opening clip, 2 accepts a tap, 3 changes
// over, and 4 shows the new city's entrance. A tap during the entrance leads through 5 to a rest
// in 6, while one after it goes from 4 straight to 7, the closing. Stage 8 is the last, and one
// more step ends the ceremony.
class CeremonyTest : public menutest::NoticeTest {
protected:
    CeremonyTest() { pop = place(city::Lvup_pop::create()); }
    // Runs before the base destructor, so the ceremony is removed while its holder is still on the
    // stage.
    ~CeremonyTest() override { pop->_remove(); }
    /// Steps the ceremony until it reaches `stage`; answers the frames it took, or -1.
    int untilStage(int stage) {
        // stepUntil asks its condition after a frame and a step, so this plays at least one frame
        // even if the stage is already reached.
        return stepUntil([&] { pop->play_loop(); }, [&] { return pop->stage() == stage; });
    }
    void step() {
        frame();
        pop->play_loop();
    }
    /// A real tap on the new city's tap area, clear of its texts and buttons.
    void tapArea() { tap(120, 900); }

    std::shared_ptr<city::Lvup_pop> pop;
};

TEST_F(CeremonyTest, OneTapRevealsTheNewCityAndOneMoreClosesIt) {
    struct Case {
        int lv;
        bool interstitial;
    };
    for (const Case& c : {Case{2, false}, Case{3, true}}) {  // the interstitial case last
        SCOPED_TRACE(c.lv);
        sd().CITY_LV = c.lv;
        sd().HOUSE_TAP_VALUE = 1500;
        loadInter();
        pop->_start(c.lv);
        EXPECT_EQ(pop->stage(), 1);
        const std::string reached = pop->startClip()->textField("tasseiMC.tassei_txt")->text();
        // The target belongs to the level that was left: reaching level 2 names getJoken(1), and
        // level 3 names getJoken(2).
        EXPECT_NE(reached.find(city::Pro::getAboutStringJP(pro().JinkouMission->getJoken(c.lv - 1), 1)),
                  std::string::npos)
            << reached;
        const std::string names = pop->afterClip()->textField("announceMC.announce_txt")->text();
        EXPECT_NE(names.find(pro().capitalRankMasta.getName(c.lv - 1)), std::string::npos) << names;
        EXPECT_NE(names.find(pro().capitalRankMasta.getName(c.lv)), std::string::npos) << names;
        EXPECT_EQ(pop->afterClip()->textField("tapValMC.value_txt")->text(), "1.500B");
        EXPECT_EQ(pop->afterClip()->clip("titleMC")->currentFrame(), c.lv);
        EXPECT_EQ(pop->shareText(), "街が" + pro().capitalRankMasta.getName(c.lv) + "になりました！");

        pop->_startTap();  // too early: dropped, not queued
        step();
        EXPECT_EQ(pop->stage(), 1);
        ASSERT_GT(untilStage(2), 0);
        EXPECT_TRUE(pop->startClip()->clip("claps")->visible()) << "applause from the first label on";
        tapOn(*pop->startClip());
        step();
        EXPECT_EQ(pop->stage(), 3);
        EXPECT_TRUE(pop->afterClip()->visible());
        EXPECT_EQ(pop->reloadFlg, 0);
        ASSERT_GT(untilStage(4), 0);
        EXPECT_EQ(pop->reloadFlg, 1) << "the field grows once the new city is revealed";
        EXPECT_FALSE(pop->startClip()->visible());
        pop->reloadFlg = 0;

        // At rest, one tap closes the ceremony.
        ASSERT_GT(stepUntil([&] { pop->play_loop(); }, [&] { return pop->afterClip()->currentFrame() == 63; }), 0);
        // The clip rests on frame 63 while the stage is still 4, so this tap begins the closing at
        // once and stages 5 and 6 do not occur.
        tapArea();
        step();
        EXPECT_EQ(pop->stage(), 7);
        ASSERT_GT(untilStage(8), 0);
        // An interstitial is loaded for both levels, but the loading display comes up for level 3
        // alone. The ceremony is still open at this point and ends with the next step.
        EXPECT_EQ(app->sceneController->loading->isShown(), c.interstitial);
        EXPECT_EQ(pop->startFlg, 1);
        step();
        EXPECT_EQ(pop->startFlg, 0);
        EXPECT_EQ(pop->endFlg, 1);
        pop->endFlg = 0;
    }
}

TEST_F(CeremonyTest, ATapDuringTheEntranceStepsOnAndTheCeremonyWaitsForAnother) {
    pop->_start(2);
    ASSERT_GT(untilStage(2), 0);
    pop->_startTap();
    ASSERT_GT(untilStage(4), 0);
    const int frameAtTap = pop->afterClip()->currentFrame();
    // Makes sure the tap below falls within the entrance; at the rest frame it would start the
    // closing instead.
    ASSERT_LT(frameAtTap, 60);
    pop->_afterTap();
    step();
    EXPECT_EQ(pop->stage(), 5);
    EXPECT_GT(pop->afterClip()->currentFrame(), frameAtTap);
    ASSERT_GT(untilStage(6), 0);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(pop->stage(), 6) << "rests until tapped again";
    pop->_afterTap();
    step();
    EXPECT_EQ(pop->stage(), 7);
    ASSERT_GT(stepUntil([&] { pop->play_loop(); }, [&] { return pop->startFlg == 0; }), 0);

    // Opened again: the opening clip restarts from frame 2, the new city waits on frame 1.
    pop->_start(3);
    EXPECT_EQ(pop->startClip()->currentFrame(), 2);
    EXPECT_TRUE(pop->startClip()->visible());
    EXPECT_EQ(pop->afterClip()->currentFrame(), 1);
    EXPECT_FALSE(pop->afterClip()->visible());
    EXPECT_EQ(pop->stage(), 1);
}

TEST_F(NoticesTest, FieldExtendedNoticeTurnsItsMarkerByLevelAndClosesOnOkOnceOpen) {
    auto pop = place(city::Extend_pop::create());
    // Level 3 comes first with its half turn, so level 2 shows that the marker is set back to 0
    // and does not keep the earlier rotation.
    for (const auto& [lv, rotation] : {std::pair{3, 180.0}, std::pair{2, 0.0}}) {
        SCOPED_TRACE(lv);
        pop->_start(lv);
        EXPECT_EQ(pop->dialog()->clip("extendMarker")->rotation(), rotation);
        pop->_okBtn();  // ignored during the opening
        ASSERT_GT(stepUntil([&] { pop->play_loop(); }, [&] { return pop->currentFrame() == 12; }), 0);
        pop->play_loop();
        frames(10);
        EXPECT_EQ(pop->startFlg, 1) << "the early tap was dropped";
        tapOn(*pop->dialog()->clip("ok_btn"));
        // The closing runs from frame 12 to frame 19, one frame a step, which makes 7. The exact
        // count also shows that the notice held its frame during the ten frames above that ran
        // without play_loop.
        EXPECT_EQ(stepUntil([&] { pop->play_loop(); }, [&] { return pop->startFlg == 0; }), 19 - 12);
        EXPECT_EQ(pop->endFlg, 1);
        pop->endFlg = 0;
    }
    pop->_remove();
}

}  // namespace
