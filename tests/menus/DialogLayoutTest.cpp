/*
 * Opens the dialogs with realistic values, lets their opening run for some steps and then measures
 * the parts in stage coordinates. The box() helper finds a part by its path, inside() and apart()
 * compare two rectangles, and expectLaidOut() combines them for a panel, its ad space and its
 * buttons. Measuring has to wait for those steps, since the layout is judged with the dialog in
 * place. Several tests also write a picture of the stage, but it decides nothing; one test renders
 * the stage and examines the pixels.
 */
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/Check_pop.h"
#include "menus/Extend_pop.h"
#include "menus/GetReward_pop.h"
#include "menus/Get_pop.h"
#include "menus/Houchi_pop.h"
#include "menus/Howto_pop.h"
#include "menus/Mission_pop.h"
#include "menus/NewRecord_pop.h"
#include "menus/PopupTestSupport.h"
#include "menus/Result_pop.h"
#include "rules/MissionData.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "support/TextInk.h"

namespace popstest {
namespace {

/// The dialogs opened on the shipped art with real values and laid out on the stage: what a player
/// taps or reads stays inside its panel, clear of the ad space and of the other buttons.
class DialogLayoutTest : public PopupTest {
protected:
    /// The stage rectangle of a child of `root` (a dotted path).
    rt::Rectangle box(const rt::DisplayObject& root, const std::string& path) {
        // A root that isn't a clip and a path that leads nowhere both end as a null object. That
        // is reported with the path, and an empty rectangle goes back so the test can run on.
        const auto* clip = dynamic_cast<const rt::MovieClip*>(&root);
        auto obj = clip ? clip->child(path) : nullptr;
        EXPECT_TRUE(obj) << path;
        return obj ? obj->getBounds(stage_.get()) : rt::Rectangle();
    }
    // Half a unit of overhang is let through on each side, so fractional positions don't fail the
    // check.
    static bool inside(const rt::Rectangle& outer, const rt::Rectangle& r) {
        return r.left() >= outer.left() - 0.5 && r.right() <= outer.right() + 0.5 && r.top() >= outer.top() - 0.5 &&
               r.bottom() <= outer.bottom() + 0.5;
    }
    // Rectangles that merely share an edge count as apart: one ending at 100 and one starting at
    // 100 pass. A gap, where one is needed, is asserted separately.
    static bool apart(const rt::Rectangle& a, const rt::Rectangle& b) {
        return a.right() <= b.left() || b.right() <= a.left() || a.bottom() <= b.top() || b.bottom() <= a.top();
    }
    /// Buttons inside the panel and clear of the ad space and of each other; the ad space inside the panel.
    void expectLaidOut(const rt::DisplayObject& root, const std::string& panel, const std::string& ad,
                       const std::vector<std::string>& buttons) {
        const rt::Rectangle p = box(root, panel), a = box(root, ad);
        EXPECT_TRUE(inside(p, a)) << ad << " outside " << panel;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const rt::Rectangle b = box(root, buttons[i]);
            EXPECT_TRUE(inside(p, b)) << buttons[i] << " outside " << panel;
            EXPECT_TRUE(apart(a, b)) << buttons[i] << " over " << ad;
            // Starts behind the current button, so each pair is compared once and no button with
            // itself.
            for (size_t k = i + 1; k < buttons.size(); ++k)
                EXPECT_TRUE(apart(b, box(root, buttons[k]))) << buttons[i] << " touches " << buttons[k];
        }
    }
    /// Writes the stage as a PNG in the build tree, for a look.
    void shoot(const std::string& name) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
        // The window gets the size of the picture, so that one stage unit is one pixel.
        stage_->setWindowSize(640, 960);
        rt::Renderer::renderStage(*stage_, s);
        cairo_surface_write_to_png(s, ("dialog_" + name + ".png").c_str());
        cairo_surface_destroy(s);
    }
};

TEST_F(DialogLayoutTest, ShareNoticesKeepButtonsInTheSheetAndOffTheAdAndTheText) {
    auto get = own(city::Get_pop::create());
    get->_start(city::Pro::CATEGOLY_HOUSE, 2);
    step(*get, 20);
    shoot("unlock");
    expectLaidOut(*get->dialog(), "_in._waku._sheet", "rect_450", {"_in.tw_btn", "_in.close_btn"});
    EXPECT_TRUE(apart(box(*get->dialog(), "_in.tw_btn"), box(*get->dialog(), "_in.naiyouMC.target_txt")));
    get->_stop();

    auto rec = own(city::NewRecord_pop::create());
    rec->_start(10, 90);
    step(*rec, 20);
    shoot("record");
    expectLaidOut(*rec->dialog(), "_in._waku._sheet", "rect_450", {"_in.tw_btn", "_in.close_btn"});
    EXPECT_TRUE(apart(box(*rec->dialog(), "_in.tw_btn"), box(*rec->dialog(), "_in.shousaiMC.target_txt")));
    // The close button stays above the footer's buttons (stage y 850 and below), a clear step
    // under the ad's frame (6 units around the ad space).
    EXPECT_LE(box(*rec->dialog(), "_in.close_btn").bottom(), 850);
    // 16 units from the ad space less the frame's 6 leave at least 10 between frame and button.
    EXPECT_GE(box(*rec->dialog(), "_in.close_btn").top() - box(*rec->dialog(), "rect_450").bottom(), 16);
    rec->_stop();

    // The unlock notice's thumbnail is square: nothing drawn in the panel's line colour rings it.
    get->_start(city::Pro::CATEGOLY_HOUSE, 2);
    step(*get, 20);
    const rt::Rectangle thumb = box(*get->dialog(), "_in.naiyouMC.imgContainer");
    // An empty or tiny thumbnail box would make the pixel scan below pass without having looked at
    // a picture.
    ASSERT_GT(thumb.width, 40);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    stage_->setWindowSize(640, 960);
    rt::Renderer::renderStage(*stage_, s);
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int ring = 0;
    // Scans the thumbnail and a margin of 12 pixels around it, where an outline would show.
    for (int y = static_cast<int>(thumb.top()) - 12; y <= thumb.bottom() + 12; ++y)
        for (int x = static_cast<int>(thumb.left()) - 12; x <= thumb.right() + 12; ++x) {
            // One pixel next to the edge is left out of the count, as a fractional edge may blend
            // there. With the left edge at 100, columns 88 to 98 count and 99 does not.
            const bool out =
                x < thumb.left() - 1 || x > thumb.right() + 1 || y < thumb.top() - 1 || y > thumb.bottom() + 1;
            // The stride is in bytes, so the row is found on the byte pointer before the cast to
            // 32-bit pixels. The mask drops the alpha in the top eight bits and leaves the colour.
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
            if (out && p == 0x8C6D46) ++ring;
        }
    cairo_surface_destroy(s);
    EXPECT_EQ(ring, 0) << "pixels of an outline around the thumbnail";
}

// The construction confirmation's amount follows its coin or ticket closely, whatever its width.
TEST_F(DialogLayoutTest, ConstructionCostStandsRightAfterItsCoinOrTicket) {
    auto pop = own(city::Check_pop::create());
    struct Case {
        double cost;
        int ticket;
        const char* icon;
    };
    // A short amount, a very large one and a ticket price, so the distance is tried with narrow
    // and wide text and with both icons.
    for (const Case c : {Case{20000, 0, "moneyIcon"}, Case{9.99e25, 0, "moneyIcon"}, Case{0, 3, "ticketIcon"}}) {
        SCOPED_TRACE(c.cost + c.ticket);
        pop->_start(c.cost, 0, 1, 0, c.ticket);
        step(*pop, 12);
        auto root = pop->clip("_dialog");
        // The amount is measured through textInk() and not by its field's box, because the gap
        // that matters is the one before the visible figures.
        const rt::Rectangle icon = box(*root, c.icon), amount = testsupport::textInk(*root->textField("cost_txt"));
        EXPECT_GE(amount.left() - icon.right(), 2);
        EXPECT_LE(amount.left() - icon.right(), 20);
        // 320 is the middle of the 640-wide stage, so the amount has to end by 582.
        EXPECT_LE(amount.right(), 320 + 270 - 8) << "inside the panel";
        pop->_stop();
    }
}

TEST_F(DialogLayoutTest, RewardAndResultKeepTheirButtonsOffTheAdSpace) {
    // Brings the view count to the first goal of the sixth mission, so that its reward can be
    // claimed. The list counts from 0 and getTap() from 1, hence 5 here and 6 below.
    sd->setCmViewCount(static_cast<int>(app->pro->missionList[5]->getJoken(1)));
    auto missions = own(city::Mission_pop::create());
    missions->_start();
    step(*missions, 20);
    missions->getTap(6);
    step(*missions, 25);
    shoot("reward");
    auto reward = missions->rewardPop();
    // Without an open reward dialog the measurements that follow would say nothing.
    ASSERT_EQ(reward->startFlg, 1);
    expectLaidOut(*reward->dialog(), "_in._panel", "_in._waku", {"_in.close_btn", "_in.shousaiMC.tw_btn"});
    EXPECT_TRUE(inside(box(*reward->dialog(), "_in._waku"), box(*reward->dialog(), "rect_450")));

    auto result = own(city::Result_pop::create());
    result->_start(1234, 3, 5000, 120, 9.9e9, 2);
    // The result needs many more steps than the other dialogs before its buttons can be judged;
    // the check on the OK button confirms that it got there.
    step(*result, 200);
    shoot("result");
    ASSERT_TRUE(result->clip("_dialog.ok_btn")->visible());
    expectLaidOut(*result, "_dialog._panel", "_dialog._waku", {"_dialog.ok_btn", "_dialog.tw_btn"});
    EXPECT_TRUE(inside(box(*result, "_dialog._waku"), box(*result, "_dialog.rect450")));
    // The figures of the formula's lines start in one column.
    const double column = box(*result, "_dialog.shousaiMC.siki1.tf.zeishu_txt").left();
    for (const char* figure : {"siki2.tf1.pt_txt1", "siki3.byou.bai_txt1", "specialMC.tf.bai_txt1", "pt_txt1"})
        EXPECT_NEAR(box(*result, std::string("_dialog.shousaiMC.") + figure).left(), column, 1) << figure;
}

TEST_F(DialogLayoutTest, OfflineEarningsButtonsStandApartAndCentred) {
    auto pop = own(city::Houchi_pop::create());
    pop->_start(1234567, 123456789, 12345, 2500);
    step(*pop, 20);
    shoot("offline");
    auto root = pop->clip("_dialog._in");
    // This dialog is checked with its amount field in the role of the ad space: the buttons must
    // stay off the figure.
    expectLaidOut(*root, "_panel", "kekka_txt", {"reward_btn", "close_btn"});
    const rt::Rectangle panel = box(*root, "_panel"), reward = box(*root, "reward_btn"),
                        close = box(*root, "close_btn");
    EXPECT_GE(close.left() - reward.right(), 12) << "a gap between the two buttons";
    // The middle between the outer edges of the two buttons must be the panel's middle, so the
    // pair is centred as a whole even if the buttons differ in width.
    EXPECT_NEAR((reward.left() + close.right()) / 2, panel.left() + panel.width / 2, 2);

    // The amount and its unit letter stand as one figure under the centred label "資金".
    auto amount = root->textField("kekka_txt"), unit = root->textField("si_txt");
    // The amount ends at its box's right edge and the unit starts at its box's left edge, each 2
    // units in. With a box ending at 300 and a text 100 wide, the figure starts at 198.
    const double figureLeft = box(*root, "kekka_txt").right() - 2 - amount->textWidth();
    const double figureRight = box(*root, "si_txt").left() + 2 + unit->textWidth();
    EXPECT_NEAR((figureLeft + figureRight) / 2, panel.left() + panel.width / 2, 20);

    pop->_start_skipped(1, 2, 3, 4);
    step(*pop, 20);
    // In the skipped variant the close button is centred by itself, so it can't keep the place it
    // had beside the reward button.
    const rt::Rectangle alone = box(*root, "close_btn");
    EXPECT_NEAR(alone.left() + alone.width / 2, panel.left() + panel.width / 2, 2);
}

TEST_F(DialogLayoutTest, HowToFirstPageSpreadsItsTilesEvenlyBetweenTheTextAndThePageNumber) {
    auto pop = own(city::Howto_pop::create());
    pop->_start();
    step(*pop, 20);
    shoot("howto1");
    auto page = pop->clip("_dialog");
    rt::Rectangle message, number;
    testsupport::forEachText(*page, [&](const rt::TextField& t) {
        // The two texts are recognised by their content. If one isn't found, its rectangle stays
        // empty and the height check below stops the test.
        if (t.text().find("空き地") != std::string::npos) message = testsupport::textInk(t);
        if (t.text() == "1/2") number = testsupport::textInk(t);
    });
    ASSERT_GT(message.height, 0);
    ASSERT_GT(number.height, 0);
    // The tiles: the drawn shapes between the message and the page number.
    double top = 1e9, bottom = -1e9;
    for (int i = 0; i < page->numChildren(); ++i) {
        auto* shape = dynamic_cast<const rt::Shape*>(page->getChildAt(i).get());
        if (!shape) continue;
        const rt::Rectangle r = shape->getBounds(stage_.get());
        // A shape that reaches past either text, such as a backdrop spanning the page, is no tile
        // and would spoil the extent.
        if (r.top() < message.bottom() || r.bottom() > number.top()) continue;
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    ASSERT_LT(top, bottom) << "the tiles";
    // Both limits are needed: bands of 50 and 65 pass, 50 and 75 are too uneven, and 90 and 90 are
    // even but too empty.
    const double above = top - message.bottom(), below = number.top() - bottom;
    EXPECT_LE(std::max(above, below), 80) << "no empty band";
    EXPECT_NEAR(above, below, 20) << "centred in the space";
}

TEST_F(DialogLayoutTest, FieldExtendedPictureStandsBetweenTheTitleBarAndTheMessageOnEitherSide) {
    auto pop = own(city::Extend_pop::create());
    for (int lv : {2, 3}) {  // the marker turns half round at odd levels
        SCOPED_TRACE(lv);
        pop->_start(lv);
        step(*pop, 20);
        shoot("extended_" + std::to_string(lv));
        const rt::Rectangle panel = box(*pop, "_dialog._panel"), marker = box(*pop, "_dialog.extendMarker");
        constexpr double kTitleBarFoot = 66;  // from the panel's top
        // The marker has to start at least 70 units below the panel's top, the bar's 66 plus a gap
        // of 4.
        EXPECT_GE(marker.top(), panel.top() + kTitleBarFoot + 4);
        EXPECT_LE(marker.bottom(), box(*pop, "_dialog.message_txt").top());
        EXPECT_TRUE(inside(panel, marker));
        pop->_stop();
    }
}

TEST_F(DialogLayoutTest, StatusBarMissionButtonKeepsItsMarksOnScreenAndInsideTheBar) {
    auto bar = rt::ClipLibrary::current()->create("LvStatusMC");
    // The bar is put on the stage before it is measured, because box() asks for bounds in stage
    // coordinates.
    stage_->addChild(bar);
    const rt::Rectangle strip = box(*bar, "_in"), btn = box(*bar, "_in.mission_btn._bg");
    EXPECT_TRUE(inside(btn, box(*bar, "_in.mission_btn.label_txt"))) << "the label stays in its circle";
    for (const char* mark : {"_in.mission_btn.notifyMC", "_in.mission_btn.compMC"}) {
        const rt::Rectangle r = box(*bar, mark);
        EXPECT_TRUE(inside(rt::Rectangle(0, 0, 640, 960), r)) << mark;
        // The marks have to end at least 4 units above the lower edge of the bar.
        EXPECT_LE(r.bottom(), strip.bottom() - 4) << mark << " off the bar's border";
    }
}

}  // namespace
}  // namespace popstest
