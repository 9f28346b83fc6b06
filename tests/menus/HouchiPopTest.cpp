/*
 * Drives one dialog that presents gained figures, opened either with a reward button or in a
 * skipped form without it. SetUp makes a fresh dialog, and the tests open it, tap its buttons and
 * step it by hand. A tap on a button closes nothing by itself; play_loop acts on the flag it
 * raised. The reward result comes back as an event through sd and, on success, closes the dialog
 * without waiting for a step.
 */
#include "app/MyGameEvent.h"
#include "menus/Houchi_pop.h"
#include "menus/PopupTestSupport.h"

namespace popstest {
namespace {

class HouchiPopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        pop = own(city::Houchi_pop::create());
    }
    std::shared_ptr<rt::MovieClip> in() const { return pop->dialog()->clip("_in"); }
    // Plays the part of the reward video: the event carries just whether it succeeded, and reaches
    // the dialog only while its listener is registered on sd.
    void reward(bool success) {
        city::MyGameEvent e(city::MyGameEvent::HOUCHI_REWARD_END);
        e.data = city::MyGameEvent::HouchiReward{success};
        sd->dispatchEvent(e);
    }
    std::shared_ptr<city::Houchi_pop> pop;
};

TEST_F(HouchiPopTest, OfflineModeShowsTheGainsInTheRulesFormats) {
    clearSounds();
    pop->_start(1234567, 123456789, 12345, 2500);
    EXPECT_EQ(pop->startFlg, 1);
    EXPECT_TRUE(played("notice"));
    // The figure is cut, not rounded: 1234567 is 1.234567 million and shows as 1.234, with its
    // unit C in a field of its own. 123456789 likewise loses its last four digits below.
    EXPECT_EQ(text(*in(), "kekka_txt"), "1.234");
    EXPECT_EQ(text(*in(), "si_txt"), "C");
    EXPECT_NE(in()->textField("si_txt")->htmlText().find("DF4D60"), std::string::npos);
    EXPECT_EQ(text(*in(), "jinkou_txt"), "1億2345万人");
    EXPECT_EQ(text(*in(), "income_txt"), "2.500B");
    EXPECT_EQ(text(*in(), "hyouban_txt"), "12,345Pt");
    EXPECT_EQ(in()->currentFrame(), 1);
    EXPECT_EQ(in()->clip("midashiMC")->currentFrame(), 1);
    EXPECT_TRUE(in()->clip("reward_btn")->visible());
    EXPECT_EQ(in()->clip("close_btn")->x(), 124);
    EXPECT_EQ(in()->clip("reward_btn")->x(), -58);
    EXPECT_EQ(pop->dialog()->currentFrame(), 2);

    // The same figures again change nothing: no restart, no sound.
    step(*pop, 4);
    const int frameNow = pop->dialog()->currentFrame();
    clearSounds();
    // The fourth figure differs here, 999 against 2500, and still the dialog neither restarts nor
    // takes it over: the income plays no part in the comparison.
    pop->_start(1234567, 123456789, 12345, 999);
    EXPECT_EQ(pop->dialog()->currentFrame(), frameNow);
    EXPECT_FALSE(played("notice"));
    EXPECT_EQ(pop->addincome, 2500);
}

TEST_F(HouchiPopTest, SkipModeHasNoRewardAndCloseTakesEffectNextStep) {
    pop->_start_skipped(5000, 10, 20, 30);
    EXPECT_EQ(in()->currentFrame(), 2);
    EXPECT_EQ(in()->clip("midashiMC")->currentFrame(), 2);
    EXPECT_FALSE(in()->clip("reward_btn")->visible());
    EXPECT_EQ(in()->clip("close_btn")->x(), 0);
    pop->_start_skipped(5000, 10, 20, 30);  // always restarts
    EXPECT_EQ(pop->dialog()->currentFrame(), 2);

    step(*pop, 3);
    clearSounds();
    tapOn(*in()->clip("close_btn"));
    EXPECT_EQ(pop->startFlg, 1) << "taps only raise flags";
    EXPECT_TRUE(played("click"));
    pop->play_loop();
    EXPECT_EQ(pop->startFlg, 0);
    EXPECT_EQ(pop->endFlg, 1);
    EXPECT_EQ(pop->x(), city::Base_pop::PARK_X);
    EXPECT_EQ(pop->value, 0);
    EXPECT_EQ(pop->addjinkou, 0);
    EXPECT_EQ(pop->addhyouban, 0);
    // Closing zeroes the first three figures but leaves the income as it was passed.
    EXPECT_EQ(pop->addincome, 30);
    EXPECT_EQ(app->myClickManager->hitCheck(in()->clip("close_btn").get()), false);
}

TEST_F(HouchiPopTest, RewardVideoClosesOnlyOnSuccess) {
    pop->_start(800, 1, 1, 1);
    step(*pop, 3);
    tapOn(*in()->clip("reward_btn"));
    tapOn(*in()->clip("reward_btn"));  // one request
    // Both taps come before the step, so nothing listens yet; play_loop turns them into the
    // request and registers the listener.
    EXPECT_FALSE(sd->hasEventListener("houchi_rew"));
    pop->play_loop();
    EXPECT_TRUE(sd->hasEventListener("houchi_rew"));

    reward(false);  // cancelled, failed or timed out: nothing changes
    EXPECT_EQ(pop->startFlg, 1);
    EXPECT_TRUE(in()->clip("reward_btn")->visible());
    EXPECT_EQ(pop->endFlg, 0);

    clearSounds();
    reward(true);
    EXPECT_EQ(pop->startFlg, 0);
    EXPECT_EQ(pop->endFlg, 1);
    EXPECT_FALSE(in()->clip("reward_btn")->visible());
    EXPECT_EQ(in()->clip("close_btn")->x(), 0);
    EXPECT_TRUE(played("casher"));
    EXPECT_FALSE(sd->hasEventListener("houchi_rew")) << "a later result reaches no closed dialog";

    // After a close the held figures are 0, so the owner's next result opens it again.
    pop->endFlg = 0;
    pop->_start(800, 1, 1, 1);
    EXPECT_EQ(pop->startFlg, 1);
    pop->_remove();
    EXPECT_EQ(pop->startFlg, 0);
}

}  // namespace
}  // namespace popstest
