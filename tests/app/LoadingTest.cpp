/*
 * Steps the loading overlay through one full cycle by hand: fade-out, hold, fade-in and removal.
 * Each stage is reached only by playing frames, so the calls must come in this order.
 */
#include <gtest/gtest.h>

#include "app/Loading.h"
#include "runtime/MovieClip.h"
#include "support/StageFixture.h"

using city::Loading;

using LoadingTest = testsupport::StageTest;

TEST_F(LoadingTest, FadesOutHoldsFadesInAndLeaves) {
    auto overlay = Loading::create();
    ASSERT_EQ(overlay->totalFrames(), 18);
    overlay->changeToPreInter();
    stage_->addChild(overlay);
    overlay->startFadeOut();
    EXPECT_TRUE(overlay->visible());
    EXPECT_DOUBLE_EQ(overlay->x(), 320);
    EXPECT_DOUBLE_EQ(overlay->y(), 480);
    auto cm = std::dynamic_pointer_cast<rt::MovieClip>(overlay->findChild("_in.cm_inter"));
    ASSERT_TRUE(cm) << "the announcement picture has its animation";
    EXPECT_TRUE(cm->isPlaying());
    int fading = 0;
    while (overlay->isFadingOut()) {
        frame();
        ++fading;
    }
    EXPECT_EQ(fading, 8);
    EXPECT_TRUE(overlay->isFinishedFadeOut());
    overlay->keepFadeOut();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(overlay->currentFrame(), 11) << "held";
    int done = 0;
    overlay->startFadeIn([&] { ++done; });
    // Seven frames lie between the held frame 11 and the last, 18. Ten are run so that a callback
    // firing twice would show as a count above 1.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(overlay->isShown());
    EXPECT_FALSE(cm->isPlaying());
}
