/*
 * Drives the festival layer on its real art, one frame at a time. The fixture's run() advances the
 * display list and then the layer, and runUntilPhase() repeats it until statsFlg reaches a given
 * phase. The tests go from fixed facts (labels, the balloon table, the bag, the payout formula) to
 * a whole festival played twice on one layer, and end with a rendered picture of the playing
 * phase. Within a test the state carries over: the bag, the flags and the shared data keep what
 * earlier steps left, so the order of steps matters.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "field/PreRenderEffectMC.h"
#include "frameloft/utility/Random.h"
#include "menus/PopupTestSupport.h"
#include "menus/Result_pop.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "scene/Festival_Layer.h"
#include "scene/ScoreBalloon.h"

using city::Festival_Layer;
using city::ScoreBalloon;

namespace popstest {
namespace {

/// The festival layer of the real art on the application's display list, stepped frame by frame
/// without the economy tick, so that the figures the payout reads stay as a test sets them.
class FestivalLayerTest : public PopupTest {
protected:
    // The seed is set before create(), so what the layer draws from Random starts from the same
    // point in each test. The art is registered first because the layer is built from it.
    void SetUp() override {
        PopupTest::SetUp();
        city::Random::seed(13);
        Festival_Layer::registerArt();
        fes = own(Festival_Layer::create());
    }
    // The display list moves first, so play_loop() sees the clips at their new frames. With the
    // order swapped, phase changes that wait for a label could come a frame late.
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame();
            fes->play_loop();
        }
    }
    /// Runs until the phase is reached (at most `limit` frames); answers the frames it took, or -1.
    int runUntilPhase(int phase, int limit = 2000) {
        // The phase is compared after a step, so the answer is at least 1 even if the phase was
        // already reached on entry. Callers check for more than 0, which turns -1 into a failure.
        for (int i = 1; i <= limit; ++i) {
            run();
            if (fes->statsFlg == phase) return i;
        }
        return -1;
    }
    std::shared_ptr<rt::MovieClip> art(const std::string& path) const { return fes->clip(path); }
    std::string panelText(const std::string& name) const { return text(*art("pointTimer._in"), name); }
    std::shared_ptr<Festival_Layer> fes;
};

TEST_F(FestivalLayerTest, EveryLabelThePhasesWaitForIsInTheArt) {
    EXPECT_GT(art("haikei")->frameOfLabel("openFrame"), 0);
    EXPECT_TRUE(fes->findChild("haikei.startBg"));
    EXPECT_TRUE(fes->findChild("haikei._in.lightMC"));
    auto panel = art("pointTimer");
    ASSERT_GE(panel->currentLabels().size(), 2u) << "the intro ends at the second label";
    EXPECT_GT(panel->frameOfLabel("startFrame"), 0);
    EXPECT_GT(panel->frameOfLabel("addFrame"), 0);
    for (const char* t : {"timer_txt", "pt_txt1", "pt_txt2"})
        EXPECT_TRUE(fes->findChild(std::string("pointTimer._in.") + t));
    auto finale = art("endEffect");
    // This has to stop the test on failure, because the list is indexed just below.
    ASSERT_GE(finale->currentLabels().size(), 4u) << "three labels after the start fire the fireworks";
    EXPECT_EQ(finale->currentLabels()[0].name, "startFrame");
    EXPECT_TRUE(fes->result()) << "the result dialog is the art's own child";
    EXPECT_EQ(fes->result()->parent(), fes.get());
    EXPECT_FALSE(fes->result()->visible()) << "hidden until the payout";
}

TEST_F(FestivalLayerTest, KindsScoreAndRiseAsTheirTable) {
    struct Case {
        int kind, shown, score;
        double speed;
    };
    ScoreBalloon b;
    // Kinds 0 and 10 lie outside the table of 1 to 9: both show picture 1 and score 1, but rise at
    // speed 1 where kind 1 has 3. One balloon goes through the rows in turn, so nothing may linger
    // from the kind before.
    for (const Case c : {Case{1, 1, 1, 3},
                         {2, 2, 2, 4},
                         {3, 3, 3, 4},
                         {4, 4, 4, 5},
                         {5, 5, 5, 5},
                         {6, 6, 10, 7},
                         {7, 7, 20, 9},
                         {8, 8, 30, 14},
                         {9, 9, 50, 20},
                         {0, 1, 1, 1},
                         {10, 1, 1, 1}}) {
        SCOPED_TRACE(c.kind);
        b.setBalloon(c.kind);
        EXPECT_EQ(b.myBalloonNo, c.shown);
        EXPECT_EQ(b.mySCORE, c.score);
        EXPECT_EQ(b.mySPEED, c.speed);
        EXPECT_FALSE(b.isBreak);
        EXPECT_TRUE(b.mouseEnabled());
    }
    // A burst plays the firework once and completes; the next kind loops again.
    b._start();
    b.toTouch();
    EXPECT_TRUE(b.isBreak);
    EXPECT_FALSE(b.mouseEnabled());
    for (int i = 0; i < 100 && b.completeFlg == 0; ++i) b.play_loop();
    EXPECT_EQ(b.completeFlg, 1);
    // completeFlg is 1 at this point, so the 0 expected after the loop covers its reset as well as
    // the looping.
    b.setBalloon(2);
    for (int i = 0; i < 100; ++i) b.play_loop();
    EXPECT_EQ(b.completeFlg, 0) << "a rising balloon loops";
}

TEST_F(FestivalLayerTest, TheBagIsDrawnWithoutReplacementAndRefilledWhenEmpty) {
    std::vector<int> bag(Festival_Layer::BALLOON_BAG.begin(), Festival_Layer::BALLOON_BAG.end());
    // Works on a copy, so comparing the bag does not disturb the order the layer will draw in.
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(fes->balloonsNoAry), bag) << "the layer starts with one full bag";
    ScoreBalloon b;
    std::vector<int> drawn;
    for (size_t i = 0; i < bag.size(); ++i) {
        // The draw takes the last entry, so it is read before toStandby() removes it.
        const int next = fes->balloonsNoAry.back();
        fes->toStandby(b);
        EXPECT_EQ(b.myBalloonNo, next);
        drawn.push_back(b.myBalloonNo);
        // Starting heights are spread over 1200 units from Y_MAX downwards, so the balloons do not
        // rise in one row.
        EXPECT_GE(b.y(), fes->Y_MAX);
        EXPECT_LE(b.y(), fes->Y_MAX + 1200);
        EXPECT_GE(b.x(), 50);
        EXPECT_LE(b.x(), 590);
    }
    EXPECT_EQ(sorted(drawn), bag) << "each kind as often as the bag holds it";
    EXPECT_TRUE(fes->balloonsNoAry.empty());
    fes->toStandby(b);
    EXPECT_EQ(fes->balloonsNoAry.size(), bag.size() - 1) << "an empty bag is refilled before the draw";

    // A festival's 30 balloons take one bag and 8 of the next.
    fes->balloonsNoAry.clear();
    // The bag is emptied first so that the count starts from nothing: two bags of 22 less 30 draws
    // leave 14.
    fes->_start();
    EXPECT_EQ(fes->balloonsNoAry.size(), 2 * bag.size() - Festival_Layer::BALLOON_NUM);
}

TEST_F(FestivalLayerTest, PayoutIsScorePlusFestivalsTimesIncomeAndSpeed) {
    struct Case {
        int score, count;
        double perSec, speed, bonus, pay;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The rows follow (score + count) x perSec x (1 + speed / 1000), times the bonus if there is
    // one: (100 + 3) x 1000 x 1.5 = 154500, and a bonus of 2 makes it 309000. A bonus of 0 or 1
    // changes nothing. The result is capped at 1e81, so 1e81 x 2 is cut back to that. Negative
    // infinity gives the cap too, while a finite negative result gives 0.
    for (const Case c : {Case{0, 3, 1000, 500, 0, 4500},
                         {100, 3, 1000, 500, 0, 154500},
                         {100, 3, 1000, 500, 2, 309000},
                         {100, 3, 1000, 500, 1, 154500},
                         {0, 1, 1e81, 1000, 0, 1e81},
                         {5, 1, inf, 0, 0, 1e81},
                         {5, 1, 1000, 0, inf, 1e81},
                         {5, 1, 1000, 0, std::nan(""), 6000},  // an undefined bonus multiplies nothing
                         {1, 1, std::nan(""), 0, 0, 1e81},     // no number pays the top of the range
                         {0, 0, inf, 0, 0, 1e81},              // 0 x infinity is no number
                         {5, 1, -inf, 0, 0, 1e81},
                         {0, -2147483647 - 1, 1000, 0, 0, 0},  // a negative result pays nothing
                         {5, 1, -1000, 0, 0, 0}}) {
        SCOPED_TRACE(c.pay);
        EXPECT_DOUBLE_EQ(Festival_Layer::payout(c.score, c.count, c.perSec, c.speed, c.bonus), c.pay);
    }
}

TEST_F(FestivalLayerTest, AFestivalPlaysItsPhasesCountsDownAndPaysTheResult) {
    // The festival-time special (2 x 2, effect "ALL") standing at level 1 gives 5 + 1 seconds.
    const int cells[4][2] = {{3, 3}, {3, 4}, {4, 3}, {4, 4}};
    struct Case {
        bool building;
        int seconds;
    };
    // The second round reuses the layer and data of the first, so it also shows that a festival
    // can be started again.
    for (const Case c : {Case{false, 30}, Case{true, 36}}) {
        SCOPED_TRACE(c.seconds);
        for (auto [r, col] : cells)
            sd->FIELD_DB.at(r, col)->setProperties(c.building ? 4 : 0, c.building ? 9 : 0, c.building ? 1 : 0);
        sd->_save();
        // _save() brings this value in line with the cells just written, so it is read after it. A
        // wrong extension stops the test here, before it can confuse the timer checks.
        ASSERT_EQ(sd->FESTA_EXTEND_TIME, c.seconds - 30);

        const double held = sd->fesCount();
        fes->_start();
        EXPECT_EQ(fes->startFlg, 1);
        EXPECT_EQ(sd->fesCount(), held + 1) << "held from its start";
        EXPECT_EQ(fes->FES_COUNT, static_cast<int>(held) + 1);
        EXPECT_EQ(panelText("timer_txt"), std::to_string(c.seconds));
        EXPECT_EQ(panelText("pt_txt1"), "0");
        EXPECT_FALSE(art("pointTimer")->visible());
        EXPECT_EQ(fes->statsFlg, 1);

        // A press before the playing phase scores nothing.
        fes->touchBalloon(*fes->balloons()[0]);
        // touchBalloon() was called directly, so the refusal comes from the layer and not from a
        // tap that missed.
        EXPECT_FALSE(fes->balloons()[0]->isBreak);

        ASSERT_GT(runUntilPhase(2), 0);
        EXPECT_TRUE(art("pointTimer")->visible());
        EXPECT_TRUE(art("haikei._in")->visible());
        EXPECT_FALSE(art("haikei.startBg")->visible());
        ASSERT_GT(runUntilPhase(3), 0);

        // Balloons rise by their speed; a pressed one scores once, bursts and comes back below.
        auto b = fes->balloons()[0];
        // Balloons start at Y_MAX or lower, so this one is put in the middle of the 640 x 960
        // stage, where tapOn() can reach it at once.
        b->setX(320);
        b->setY(480);
        const double y0 = b->y();
        run();
        EXPECT_DOUBLE_EQ(b->y(), y0 - b->mySPEED);
        clearSounds();
        tapOn(*b);
        EXPECT_TRUE(b->isBreak);
        EXPECT_TRUE(played("firework"));
        EXPECT_EQ(fes->TOTAL_SCORE, b->mySCORE);
        // Kept in a local because the balloon may come back as another kind with another mySCORE.
        // The payout and dialog checks further down rely on this value.
        const int score = fes->TOTAL_SCORE;
        tapOn(*b);
        EXPECT_EQ(fes->TOTAL_SCORE, score) << "a burst balloon is deaf";
        const double burstAt = b->y();
        run();
        EXPECT_DOUBLE_EQ(b->y(), burstAt) << "a burst balloon rises no further";
        for (int i = 0; i < 40 && b->isBreak; ++i) run();
        EXPECT_FALSE(b->isBreak);
        // The balloon is placed at Y_MAX or below and may already have risen again by now, so two
        // steps of its new speed are allowed for.
        EXPECT_GE(b->y(), fes->Y_MAX - 2 * b->mySPEED) << "placed anew at the bottom";
        EXPECT_EQ(panelText("pt_txt2"), std::to_string(score));

        // The timer: the full value for 19 frames, then one less every 20; the finale at 0.
        while (fes->sec_cnt < 19) run();
        EXPECT_EQ(panelText("timer_txt"), std::to_string(c.seconds));
        run();
        EXPECT_EQ(panelText("timer_txt"), std::to_string(c.seconds - 1));
        ASSERT_GT(runUntilPhase(4), 0);
        // A second lasts 20 frames: 600 for 30 seconds and 720 for 36, both well within the
        // default limit of 2000.
        EXPECT_EQ(fes->sec_cnt, 20 * c.seconds);
        EXPECT_EQ(panelText("timer_txt"), "0");
        EXPECT_TRUE(art("endEffect")->visible());

        // The finale fires every firework; the payout reads income and speed as they are at its end.
        sd->ADD_MONEY_PERSEC = 1000;
        // A speed of 500 gives the factor 1 + 500 / 1000 = 1.5 used below. With a score of 1 and a
        // FES_COUNT of 1, the bonus would be 2 x 1000 x 1.5 = 3000.
        sd->GROWTH_SPEED = 500;
        ASSERT_GT(runUntilPhase(6), 0);
        for (const auto& fw : fes->fireworks()) EXPECT_EQ(fw->startFlg, 1);
        EXPECT_DOUBLE_EQ(fes->BONUS_RESULT, (score + fes->FES_COUNT) * 1000 * 1.5);
        EXPECT_FALSE(art("pointTimer")->visible());
        for (const auto& balloon : fes->balloons()) EXPECT_TRUE(balloon->isBreak) << "the rest burst for free";
        EXPECT_EQ(fes->TOTAL_SCORE, score);

        // The result dialog shows this festival's figures and holds the layer until it is closed.
        auto sheet = fes->result()->dialog();
        EXPECT_EQ(text(*sheet, "shousaiMC.pt_txt1"), std::to_string(score));
        EXPECT_EQ(text(*sheet, "shousaiMC.siki2.tf2.kaisu_txt"), std::to_string(fes->FES_COUNT));
        EXPECT_EQ(text(*sheet, "shousaiMC.siki1.tf.zeishu_txt"), "1.000B");
        for (int i = 0; i < 200 && fes->result()->status() < 3; ++i) run();
        run(30);
        EXPECT_EQ(fes->statsFlg, 6);
        EXPECT_EQ(fes->endFlg, 0);
        tapOn(*sheet->clip("ok_btn"));
        ASSERT_GT(runUntilPhase(7, 40), 0);
        EXPECT_EQ(fes->endFlg, 1);
        EXPECT_EQ(fes->startFlg, 0);
        EXPECT_FALSE(fes->visible());
        tapOn(*fes->balloons()[1]);
        EXPECT_EQ(fes->TOTAL_SCORE, score) << "presses after the end reach nothing";
        // Lowered by hand, because the next round expects 0 here while its result is still open.
        fes->endFlg = 0;
    }
}

/// True when `o` and every parent is visible and, for a container, something inside it is drawn.
bool drawn(const rt::DisplayObject& o) {
    for (const rt::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible()) return false;
    // A visible container with nothing drawn inside counts as not drawn. A leaf passes on
    // visibility alone; its alpha and size are not looked at.
    const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o);
    if (!c) return true;
    for (int i = 0; i < c->numChildren(); ++i)
        if (drawn(*c->getChildAt(i))) return true;
    return false;
}

// While balloons rise, the festival's own art hides what stands behind the top and bottom bands
// (the status bar and the footer); its result writes each figure once and puts the pen away.
TEST_F(FestivalLayerTest, PlayCoversTheBarsAndTheResultLeavesNoPenOrDoubledFigures) {
    auto behind = std::make_shared<rt::Shape>();
    behind->graphics().beginFill(0xFF00FF);
    behind->graphics().drawRect(-100, -100, 840, 1160);
    // Inserted at the layer's own index, which moves the layer up by one, so the magenta lies
    // directly beneath it. It overhangs the stage by 100 units on each side.
    app->addChildAt(behind, app->getChildIndex(fes.get()));
    fes->_start();
    ASSERT_GT(runUntilPhase(3), 0);
    run(10);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    stage_->setWindowSize(640, 960);
    rt::Renderer::renderStage(*stage_, picture);
    // Cairo wants pending drawing flushed before the pixel memory is read directly.
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    int peeking = 0;
    for (int y = 0; y < 960; y += 4) {
        // Skips the middle of the screen: the sampled rows are 0 to 148 and 852 to 956, where the
        // bars are.
        if (y > 150 && y < 850) continue;
        for (int x = 0; x < 640; x += 4) {
            // Rows are found by the stride in bytes, which may exceed 640 x 4. A pixel is one
            // 32-bit word with alpha on top, hence the shifts 16, 8 and 0.
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > 150 && b > 180 && g < 40) ++peeking;  // the magenta, under the sky's tint too
        }
    }
    cairo_surface_destroy(picture);
    EXPECT_EQ(peeking, 0) << "sampled pixels of what lies behind";

    ASSERT_GT(runUntilPhase(6), 0);
    for (int i = 0; i < 300 && fes->result()->status() < 3; ++i) run();
    ASSERT_EQ(fes->result()->status(), 3);
    auto sheet = fes->result()->dialog();
    EXPECT_FALSE(drawn(*sheet->child("shousaiMC.kekka.penMC"))) << "the pen is put away";
    EXPECT_FALSE(drawn(*sheet->child("shousaiMC.kekka.writingEffect"))) << "and its sparks";
    EXPECT_TRUE(drawn(*sheet->child("shousaiMC.kekka.kekka"))) << "the total stays";
    // Each figure has two fields, told apart by a final 1 or 2. Once the writing is over the first
    // must show and the second must not.
    for (const char* figure : {"shousaiMC.pt_txt", "shousaiMC.siki2.tf1.pt_txt", "shousaiMC.siki3.byou.bai_txt"}) {
        SCOPED_TRACE(figure);
        EXPECT_TRUE(drawn(*sheet->child(std::string(figure) + "1")));
        EXPECT_FALSE(drawn(*sheet->child(std::string(figure) + "2"))) << "no second copy beside it";
    }
    app->removeChild(behind.get());
}

}  // namespace
}  // namespace popstest
