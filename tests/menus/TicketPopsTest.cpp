/*
 * Exercises the two ticket pop-ups, the reward deals and the time skip, from opening to the flags
 * they leave for their caller. Ticket counts and the cool-down are set in the savedata before a
 * start, because the opening and the steps after it read them from there. Choices raise flags that
 * outlast the closing, so tests that reuse an instance clear them between rounds. A last test
 * renders the deals face to a bitmap and samples its colours.
 */
#include <cstdlib>
#include "field/AccessaryMC.h"
#include "menus/PopupTestSupport.h"
#include "menus/Reward_pop.h"
#include "menus/Skip_pop.h"
#include "rules/Pro.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"

namespace popstest {
namespace {

class RewardPopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        pop = own(city::Reward_pop::create());
        // The check reads `videoReady` at the time of the call, so a test can change the answer
        // between openings without installing a new one.
        pop->setReadyCheck([this] { return videoReady; });
    }
    /// Starts the deals face with `tickets` held and `coolSec` seconds of cool-down left.
    void open(int tickets, int coolSec = 0) {
        sd->gem(tickets);
        // Dates the last video so that exactly `coolSec` seconds are left: the elapsed time is the
        // full cool-down minus `coolSec`. With 0 the cool-down has just run out.
        sd->setRewardMovieTimeStampGEM(static_cast<double>(rt::wallTimeMs()) -
                                       (city::Pro::CM_REWARD_COOL_SEC - coolSec) * 1000.0);
        // Has to follow the new time stamp and precede `_start`, so that the opening sees the
        // remaining seconds that belong to it.
        sd->calcRewardNokoriSec();
        pop->_start();
        step(*pop, 8);  // the opening
    }
    std::shared_ptr<rt::MovieClip> watch() const { return pop->dialog()->clip("_in.watchDialog"); }
    /// Steps until the pop-up has closed (at most `limit` frames); answers the frames taken.
    int stepUntilClosed(int limit = 40) {
        for (int i = 1; i <= limit; ++i) {
            step(*pop);
            if (pop->startFlg == 0) return i;
        }
        // A timeout answers -1, which also fails the callers' check for more than one frame.
        return -1;
    }
    bool videoReady = true;
    std::shared_ptr<city::Reward_pop> pop;
};

TEST_F(RewardPopTest, DealsFaceShowsTicketsOrCoolDownAndThePreview) {
    open(1200);
    EXPECT_EQ(pop->coolingFlg, 0);
    EXPECT_TRUE(watch()->clip("shojiMC")->visible());
    EXPECT_FALSE(watch()->clip("coolingMC")->visible());
    // The display stops at 999 although 1200 tickets are held.
    EXPECT_EQ(text(*watch(), "shojiMC.num_txt"), "所持チケット 999枚");
    EXPECT_EQ(text(*watch(), "money_txt"), "0.000A");
    EXPECT_EQ(text(*watch(), "jinkou_txt"), "0人");
    EXPECT_EQ(text(*watch(), "hyouban_txt"), "0Pt");
    EXPECT_FALSE(pop->after()->visible());
    EXPECT_EQ(watch()->clip("yes_btn_ticket")->colorTransform().redMultiplier, 1);
}

TEST_F(RewardPopTest, CoolDownCountsDownAndFreesTheVideoDeal) {
    open(3, 125);
    ASSERT_EQ(pop->coolingFlg, 1);
    EXPECT_TRUE(watch()->clip("coolingMC")->visible());
    EXPECT_FALSE(watch()->clip("shojiMC")->visible());
    // 125 seconds are 2 × 60 + 5, hence 02:05.
    EXPECT_EQ(text(*watch(), "coolingMC.time_txt"), "次の動画まで 02:05");
    EXPECT_DOUBLE_EQ(watch()->clip("yes_btn_ticket")->colorTransform().redMultiplier, 0.7);

    clearSounds();
    // During the cool-down the button is inert, with no flag, no sound and no failure dialog. That
    // differs from a video that is not ready, which answers with the cancel sound and the failure
    // dialog.
    tapOn(*watch()->clip("yes_btn_ticket"));
    step(*pop);
    EXPECT_EQ(pop->yesFlg, 0);
    EXPECT_EQ(pop->viewFailureFlg, 0);
    EXPECT_FALSE(played("click"));
    EXPECT_FALSE(played("cancel"));

    // 126 seconds, in steps of one, go just past the 125 that were left.
    advance(126 * 1000, 1000);  // the cool-down ends while the dialog is open
    step(*pop, 12 + 10);        // the next refresh after the economy tick has re-read it
    EXPECT_EQ(pop->coolingFlg, 0);
    EXPECT_EQ(text(*watch(), "coolingMC.time_txt"), "次の動画まで 00:00");
    EXPECT_TRUE(watch()->clip("coolingMC")->visible()) << "panels swap only at the next opening";
    EXPECT_EQ(watch()->clip("yes_btn_ticket")->colorTransform().redMultiplier, 1);
    tapOn(*watch()->clip("yes_btn_ticket"));
    EXPECT_EQ(pop->yesFlg, 1);
}

TEST_F(RewardPopTest, ChoicesRaiseFlagsAndSubDialogsKeepTheDealsFace) {
    struct Case {
        const char* button;
        int tickets;
        bool ready;
        int yes, skip, failure, enough;
        const char* sound;
    };
    // The four numbers after the readiness are the expected yes, skip, failure and not-enough
    // flags. At most one is set per case, and the No button sets none.
    const Case cases[] = {
        {"yes_btn_ticket", 0, true, 1, 0, 0, 0, "click"}, {"yes_btn_ticket", 0, false, 0, 0, 1, 0, "cancel"},
        {"yes_btn_times", 10, true, 0, 1, 0, 0, "click"}, {"yes_btn_times", 7, true, 0, 0, 0, 1, "cancel"},
        {"no_btn", 50, true, 0, 0, 0, 0, "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " tickets " + std::to_string(c.tickets));
        // The pop-up is shared by all cases and these flags stay raised after a close, so each
        // case starts them at 0.
        pop->yesFlg = pop->timeSkipFlg = pop->endFlg = 0;
        videoReady = c.ready;
        open(c.tickets);
        clearSounds();
        tapOn(*watch()->clip(c.button));
        tapOn(*watch()->clip(c.button));  // a second tap sets nothing more
        EXPECT_TRUE(played(c.sound));
        EXPECT_EQ(pop->yesFlg, c.yes);
        EXPECT_EQ(pop->timeSkipFlg, c.skip);
        EXPECT_EQ(pop->viewFailureFlg, c.failure);
        EXPECT_EQ(pop->viewEnoughFlg, c.enough);
        // Only the two refusals keep the pop-up open; an accepted deal and the No button both
        // close it.
        const bool closes = c.failure == 0 && c.enough == 0;
        if (c.enough) {
            EXPECT_TRUE(pop->enough()->visible());
            EXPECT_EQ(text(*pop->enough(), "_in.num_txt"), "7枚");
        }
        if (c.failure) {
            EXPECT_TRUE(pop->failure()->visible());
        }
        if (closes) {
            EXPECT_GT(stepUntilClosed(), 1) << "closes through its animation";
            EXPECT_EQ(pop->dialog()->currentFrame(), pop->dialog()->totalFrames());
            EXPECT_EQ(pop->endFlg, 1);
        } else {
            // Twenty steps would be enough to reveal a closing that had been started by mistake.
            step(*pop, 20);
            EXPECT_EQ(pop->startFlg, 1);
            // The sub-dialog's own button closes it; the deals face stays open.
            tapOn(*(c.failure ? pop->failure()->clip("_in.close_btn") : pop->enough()->clip("_in.ok_btn")));
            // Checked before any step, so the sub-dialog's button must lower its flag straight
            // away.
            EXPECT_EQ(pop->viewFailureFlg + pop->viewEnoughFlg, 0);
            step(*pop, 6);
            EXPECT_EQ(pop->startFlg, 1);
            // The refusal cases end with the deals face still open, so it is stopped here before
            // the next case starts it again.
            pop->_stop();
        }
    }
}

TEST_F(RewardPopTest, TicketsReceivedFaceShowsTenAndClosesOnOk) {
    // Starts the second face directly, without the deals face before it; both share `startFlg` and
    // `endFlg`.
    pop->after_start();
    EXPECT_EQ(pop->startFlg, 1);
    EXPECT_FALSE(pop->dialog()->visible());
    EXPECT_TRUE(pop->after()->visible());
    EXPECT_EQ(text(*pop->after(), "_in.num_txt"), "×10");
    EXPECT_EQ(pop->effect()->startFlg, 1);
    EXPECT_TRUE(pop->after()->clip("_in.boxMC")->isPlaying());
    step(*pop, 8);
    tapOn(*pop->after()->clip("_in.ok_btn"));
    EXPECT_GT(stepUntilClosed(), 1);
    EXPECT_EQ(pop->after()->currentFrame(), pop->after()->totalFrames());
    EXPECT_EQ(pop->endFlg, 1);
    // OK on this face raises `endFlg` alone, so a caller cannot mistake it for a chosen deal.
    EXPECT_EQ(pop->yesFlg + pop->timeSkipFlg, 0);
    EXPECT_EQ(pop->effect()->startFlg, 0);
    EXPECT_FALSE(pop->after()->clip("_in.boxMC")->isPlaying());
    pop->_remove();
    // Removal must also let go of the effect, which until then is only stopped.
    EXPECT_EQ(pop->effect(), nullptr);
}

class SkipPopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        pop = own(city::Skip_pop::create());
    }
    std::shared_ptr<rt::MovieClip> btn(const char* name) const {
        return pop->dialog()->clip(std::string("_in.") + name);
    }
    std::shared_ptr<city::Skip_pop> pop;
};

TEST_F(SkipPopTest, YesNeedsTheCostKnownOnAStep) {
    EXPECT_EQ(text(*pop->dialog(), "_in.cost_txt"), "×5");
    // Exactly the price of 5, the lowest count that makes Yes available.
    sd->gem(5);
    clearSounds();
    pop->_start();
    EXPECT_TRUE(played("notice"));
    tapOn(*btn("yes_btn"));  // before the first step: affordability unknown
    EXPECT_EQ(pop->yesFlg, 0);
    step(*pop);
    EXPECT_EQ(btn("yes_btn")->colorTransform().redMultiplier, 1);
    tapOn(*btn("yes_btn"));
    EXPECT_EQ(pop->yesFlg, 1);
    int frames = 0;
    while (pop->startFlg == 1 && frames < 40) step(*pop), ++frames;
    // More than one frame shows that the pop-up closes through an animation. The loop's limit of
    // 40 keeps a pop-up that never closes from hanging the test.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(pop->endFlg, 1);
    EXPECT_EQ(pop->dougaViewFlg, 0);
}

TEST_F(SkipPopTest, TooFewTicketsDimYesAcrossOpeningsAndViewIsTakenOnce) {
    // The second round checks that the dimmed look and the refusal of Yes survive a close and a
    // new start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pop->yesFlg = pop->dougaViewFlg = 0;
        // One ticket short of the price of 5.
        sd->gem(4);
        pop->_start();
        step(*pop, 3);
        EXPECT_DOUBLE_EQ(btn("yes_btn")->colorTransform().redMultiplier, 0.7);
        tapOn(*btn("yes_btn"));
        EXPECT_EQ(pop->yesFlg, 0);
        EXPECT_DOUBLE_EQ(btn("yes_btn")->colorTransform().redMultiplier, 0.7) << "rests dimmed after a press";
        tapOn(*btn("view_btn"));
        tapOn(*btn("view_btn"));
        EXPECT_EQ(pop->dougaViewFlg, 1);
        int frames = 0;
        while (pop->startFlg == 1 && frames < 40) step(*pop), ++frames;
        // Also catches the loop running into its limit, since the flag would then still be 1.
        EXPECT_EQ(pop->startFlg, 0);
    }
    // Affordable again: the look follows on the next step.
    sd->gem(5);
    pop->_start();
    step(*pop);
    EXPECT_EQ(btn("yes_btn")->colorTransform().redMultiplier, 1);
}

}  // namespace
}  // namespace popstest

namespace popstest {
namespace {

// The deals face drawn headless over the title screen: dimmed margin, the panel, the green buttons.
TEST_F(RewardPopTest, DealsFaceDrawsHeadless) {
    open(42, 125);
    // Expected colours come from the loaded clip style, so a change of palette there needs no
    // change here.
    const auto& style = rt::ClipLibrary::current()->style();
    rt::BitmapData shot(640, 960, false, 0xFFFFFFFF);
    shot.draw(*stage_);
    // Compares red, green and blue one by one and allows a difference of 8 in each: for a wanted
    // 0x40, values from 0x38 to 0x48 pass. Bits above the lowest 24 are ignored.
    auto near = [](uint32_t rgb, uint32_t want) {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    const rt::Rectangle panel = watch()->getBounds(stage_.get());
    EXPECT_NEAR(panel.width, 560, 8);
    // A centred panel 560 wide on the 640 stage begins at x 40, so x 50 lies just inside its left
    // edge.
    EXPECT_TRUE(near(shot.getPixel(50, 480), *style.color("panel")));
    const rt::Rectangle times = watch()->clip("yes_btn_times")->getBounds(stage_.get());
    // Sampled 8 in from the left edge at mid-height, away from the middle of the button.
    EXPECT_TRUE(near(shot.getPixel(static_cast<int>(times.x + 8), static_cast<int>(times.y + times.height / 2)),
                     *style.color("button")));
    // The picture is written only when the environment variable names a directory; the checks do
    // not depend on it.
    if (const char* out = std::getenv("POLKAMORE_SHOT_DIR")) shot.savePng(std::string(out) + "/reward-dialog.png");
}

}  // namespace
}  // namespace popstest
