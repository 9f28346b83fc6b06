/*
 * Tests the overlay with a cancel button that covers a wait for a video. Showing it clears the
 * cancel mark, starts its animation and raises it above its siblings; closing hides and rewinds it
 * but keeps the mark, so the code that waited can still read it afterwards.
 */
#include <gtest/gtest.h>

#include "frameloft/pop/DefaultVideoLoading.h"
#include "runtime/MouseEvent.h"
#include "support/StageFixture.h"

using city::DefaultVideoLoading;

namespace {

using VideoLoadingTest = testsupport::StageTest;

// Sends the release straight to the object, with no press before it and no hit test, so the
// button's position does not matter.
void release(const std::shared_ptr<rt::DisplayObject>& o) {
    rt::MouseEvent e(rt::MouseEvent::MOUSE_UP, 0, 0);
    o->dispatchEvent(e);
}

TEST_F(VideoLoadingTest, CancelIsRaisedByTheButtonAndClearedOnlyByTheNextShow) {
    auto overlay = DefaultVideoLoading::create();
    EXPECT_FALSE(overlay->visible());
    EXPECT_DOUBLE_EQ(overlay->x(), 320);
    EXPECT_DOUBLE_EQ(overlay->y(), 560);
    overlay->show();  // no parent: visible without reordering
    EXPECT_TRUE(overlay->visible());
    stage_->addChild(overlay);
    // A later sibling covers the overlay, so the index check after the second show proves that it
    // was raised.
    stage_->addChild(std::make_shared<rt::Sprite>());
    // Moves the animation on, so that frame 1 after the close shows a rewind.
    for (int i = 0; i < 3; ++i) frame();
    release(overlay->findChild("cancelButton"));
    EXPECT_TRUE(overlay->isCancel());
    overlay->close();
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(overlay->currentFrame(), 1);
    EXPECT_FALSE(overlay->isPlaying());
    EXPECT_TRUE(overlay->isCancel()) << "kept after close";
    overlay->show();
    EXPECT_FALSE(overlay->isCancel());
    EXPECT_TRUE(overlay->isPlaying());
    EXPECT_EQ(stage_->getChildIndex(overlay.get()), stage_->numChildren() - 1) << "raised to the top";
    overlay->dispose();
    overlay->show();
    release(overlay->findChild("cancelButton"));
    EXPECT_FALSE(overlay->isCancel()) << "the button is inert after dispose";
}

TEST_F(VideoLoadingTest, LanguageSelectsTheArtAndTheBackgroundTakesOneColour) {
    EXPECT_EQ(DefaultVideoLoading::create("ja")->clip("popBase")->currentFrameLabel(), "ja");
    auto en = DefaultVideoLoading::create("fr");
    EXPECT_EQ(en->clip("popBase")->currentFrameLabel(), "en");
    en->setBgColor(0x123456);
    // The colour is applied as offsets with the multipliers at 0, which drops the original colour:
    // 0x123456 gives red 0x12 and blue 0x56. The alpha of 0.3 keeps the background translucent.
    const rt::ColorTransform ct = en->findChild("bg")->colorTransform();
    EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.3);
    EXPECT_DOUBLE_EQ(ct.redMultiplier, 0);
    EXPECT_DOUBLE_EQ(ct.redOffset, 0x12);
    EXPECT_DOUBLE_EQ(ct.blueOffset, 0x56);
}

}  // namespace
