/*
 * Plays four popups step by step on a test stage: a bar graph with a detail panel, a login stamp
 * card, an advisor and a reward message. Each test creates a popup, hands it to own and calls
 * _start before it reads anything from it. Time passes through step, and pointer events sent
 * through input_ are followed by advance and then step before their effect is read. Clips are
 * found by dotted path and compared by visibility, text or colour.
 */
#include "menus/Advice_pop.h"
#include "menus/Jokyo_pop.h"
#include "menus/Login_pop.h"
#include "menus/PopupTestSupport.h"
#include "menus/Test_pop.h"

namespace popstest {
namespace {

using UnusedDialogsTest = PopupTest;

TEST_F(UnusedDialogsTest, GraphPanelFollowsThePressedBar) {
    auto pop = own(city::Jokyo_pop::create());
    pop->_start();
    step(*pop);
    auto panel = pop->clip("shosaiMC");
    auto area = [&](int k) { return pop->clip("graphMC.touchArea" + std::to_string(k)); };
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(pop->clip("graphMC.graph3")->currentFrame(), 1) << "empty figures read 0";

    // The bounds are taken in stage coordinates, as the mouse calls need, so the press lands in
    // the middle of the fourth bar.
    const rt::Rectangle r = area(4)->getBounds(stage_.get());
    input_.mouseDown(r.x + r.width / 2, r.y + r.height / 2);
    advance(2);
    step(*pop);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(text(*panel, "shosai1"), "0");
    input_.mouseMove(r.x + r.width / 2, r.y - 200);  // slides off the bar
    advance(2);
    step(*pop);
    EXPECT_FALSE(panel->visible());
    input_.mouseUp(r.x + r.width / 2, r.y - 200);
}

TEST_F(UnusedDialogsTest, StampCardStampsEarlierDaysAndTodayAfterTheOpening) {
    auto pop = own(city::Login_pop::create());
    pop->_start(3);
    // With 3 passed to _start, slots 1 and 2 show their stamp and half brightness at once, while
    // slot 3 stays bare until its animation has run.
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        auto stamp = pop->slot(i)->clip("stampMC");
        EXPECT_EQ(stamp->visible(), i < 3);
        EXPECT_DOUBLE_EQ(pop->slot(i)->clip("icons")->colorTransform().redMultiplier, i < 3 ? 0.5 : 1.0);
        EXPECT_EQ(text(*pop->slot(i), "num_txt"), i == 7 ? "×30" : "×10");
    }
    // A close during the stamp animation waits for its end.
    int frames = 0;
    while (pop->stage() < 3 && frames++ < 40) step(*pop);
    ASSERT_EQ(pop->stage(), 3);
    EXPECT_TRUE(pop->slot(3)->clip("stampMC")->visible());
    pop->_closeBtn();
    step(*pop);
    EXPECT_EQ(pop->startFlg, 1);
    // Sounds of the opening are dropped here, so a stamp heard in the loop below was played after
    // the close was asked for.
    clearSounds();
    bool stamped = false;
    for (int i = 0; i < 20 && pop->startFlg == 1; ++i) {
        step(*pop);
        stamped = stamped || played("stamp");
    }
    EXPECT_TRUE(stamped);
    EXPECT_EQ(pop->startFlg, 0);
}

TEST_F(UnusedDialogsTest, AdvisorTopicsAndTestDialogText) {
    auto advice = own(city::Advice_pop::create());
    advice->_start();
    for (auto t :
         {city::Advice_pop::ZEISHU, city::Advice_pop::RANKUP, city::Advice_pop::JINKOU, city::Advice_pop::ADVICE})
        EXPECT_EQ(advice->topicLine(t), "");
    EXPECT_NE(advice->topicLine(city::Advice_pop::CITY).find("人を超えると街が大きくなりますよ！"), std::string::npos);
    sd->TOTAL_POPULAR = 2e9;  // past the last reputation step
    const std::string praise = advice->topicLine(city::Advice_pop::HYOUBAN);
    EXPECT_NE(praise.find("です。\nとても凄いですね！街が活気であふれています！"), std::string::npos) << praise;

    auto test = own(city::Test_pop::create());
    test->_start(1500);
    EXPECT_EQ(text(*test, "_dialog.add_txt"), "1.500Bを手に入れました");
}

}  // namespace
}  // namespace popstest
