/*
 * Drives the field's picture players one play_loop() call at a time and checks what each call
 * leaves on screen. started() gives a new player its sequence, resets it and starts it; shown()
 * then reads the current slot back from the width of the first child's bitmap. Calls to
 * play_loop() are the only clock, so the expected numbers are call counts. The cloud has a single
 * picture and is checked by its position instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "field/CloudMC.h"
#include "field/ConsMC.h"
#include "field/PreRenderEffectMC.h"
#include "field/PreRenderMC.h"
#include "field/PresetBoxMC.h"
#include "frameloft/utility/Random.h"

namespace {

using city::FrameSequence;
using city::FrameSequencePtr;

// N pictures; picture i is i pixels wide, so the shown width is the shown slot.
FrameSequencePtr pictures(int n, int height = 4) {
    // Slot 0 stays null because pictures are numbered from 1, hence n + 1 entries.
    auto seq = std::make_shared<FrameSequence>(n + 1);
    for (int i = 1; i <= n; ++i) (*seq)[i] = std::make_shared<rt::BitmapData>(i, height, true, 0);
    return seq;
}

// The slot a player shows (0 for none).
int shown(const rt::DisplayObjectContainer& player) {
    // Relies on the player keeping its bitmap as child 0. A child of another type or a bitmap
    // without data counts as nothing shown.
    auto bmp = std::dynamic_pointer_cast<rt::Bitmap>(player.getChildAt(0));
    return bmp && bmp->bitmapData() ? bmp->bitmapData()->width() : 0;
}

// A null sequence is passed on as it is, which the test of a player without pictures uses.
template <class P>
std::shared_ptr<P> started(FrameSequencePtr seq) {
    auto p = std::make_shared<P>();
    p->setBitmapData(std::move(seq));
    p->_reset();
    p->_start();
    return p;
}

TEST(PreRenderEffectMC, PlaysOnceHoldsTheLastPictureThenCompletes) {
    auto p = started<city::PreRenderEffectMC>(pictures(5));
    for (int step = 1; step <= 5; ++step) {
        p->play_loop();
        EXPECT_EQ(shown(*p), step);
    }
    // Ten further calls hold picture 5 with the flag still clear; the sixteenth call sets it.
    for (int step = 6; step <= 15; ++step) p->play_loop();
    EXPECT_EQ(shown(*p), 5);
    EXPECT_EQ(p->completeFlg, 0);
    p->play_loop();
    EXPECT_EQ(p->completeFlg, 1);
    EXPECT_EQ(shown(*p), 5);
    EXPECT_TRUE(p->visible());
    p->_start();  // starting does not rewind a completed run
    p->play_loop();
    EXPECT_EQ(p->completeFlg, 1);
    // _reset() is enough to play again from slot 1; no second _start() is needed.
    p->_reset();
    p->play_loop();
    EXPECT_EQ(shown(*p), 1);
}

TEST(PreRenderEffectMC, DelayCountsCallsAfterTheRewind) {
    // Delays 0 and 1 act alike, both showing slot 1 on the first call. A delay of 7 spends six
    // calls waiting and shows it on the seventh.
    for (auto [delay, firstStepCall] : {std::pair{0, 1}, {1, 1}, {7, 7}}) {
        auto p = started<city::PreRenderEffectMC>(pictures(5));
        p->delay = delay;
        // Slot 4 is chosen so that a waiting player can be told from one that has already stepped
        // to slot 1.
        p->exchangeBmp(4);  // what it showed before: kept while waiting
        for (int call = 1; call < firstStepCall; ++call) {
            p->play_loop();
            EXPECT_EQ(shown(*p), 4) << "delay " << delay;
        }
        p->play_loop();
        EXPECT_EQ(shown(*p), 1) << "delay " << delay;
        p->play_loop();
        EXPECT_EQ(shown(*p), 2) << "delay " << delay;
    }
}

TEST(PreRenderEffectMC, LoopWithoutWaitRestartsAtSlotOneAndIgnoresMoving) {
    auto p = started<city::PreRenderEffectMC>(pictures(3));
    // Without the wait, slot 1 follows slot 3 on the very next call. isMoving is set to show that
    // this player keeps running, where PreRenderMC freezes.
    p->COMPLETE_WAIT_FRAME = 0;
    p->stopOnComplete = false;
    p->isMoving = true;
    int seen[7];
    for (int& s : seen) {
        p->play_loop();
        s = shown(*p);
    }
    EXPECT_EQ(std::vector<int>(seen, seen + 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST(PreRenderMC, FreezesWhileMovingAndCompletesWithoutASequence) {
    auto p = started<city::PreRenderMC>(pictures(3));
    p->play_loop();
    p->isMoving = true;
    // A call made while moving is dropped, not caught up later: the third call shows picture 2,
    // not 3.
    p->play_loop();
    EXPECT_EQ(shown(*p), 1);
    p->isMoving = false;
    p->play_loop();
    EXPECT_EQ(shown(*p), 2);

    auto empty = started<city::PreRenderMC>(nullptr);
    // With no pictures to play, only the wait remains, so the tenth call completes, against the
    // sixteenth for five pictures.
    for (int i = 0; i < 9; ++i) empty->play_loop();
    EXPECT_EQ(empty->completeFlg, 0);
    empty->play_loop();
    EXPECT_EQ(empty->completeFlg, 1);
    EXPECT_EQ(shown(*empty), 0);
}

TEST(PreRenderMC, BuildingModeLoopsWithItsWaitAndAnchorsEachKindOnItsPicture) {
    auto p = started<city::PreRenderMC>(pictures(2, 10));
    p->buildingImageMode = true;
    p->stopOnComplete = false;
    for (int i = 0; i < 12; ++i) p->play_loop();  // 2 pictures, then 10 steps on the last
    EXPECT_EQ(shown(*p), 2);
    p->play_loop();
    EXPECT_EQ(shown(*p), 1);
    auto bmp = p->getChildAt(0);
    // Picture 1 is 1 wide and 10 high, so -0.5 and -10 put its bottom centre on the player's
    // origin.
    EXPECT_DOUBLE_EQ(bmp->x(), -0.5);
    EXPECT_DOUBLE_EQ(bmp->y(), -10);
    p->buildingImageMode = false;
    p->exchangeBmp(2);
    // The same child is moved, not replaced. Picture 2 is 2 wide, so x is -1 and still centred;
    // the mode changes only the vertical anchor.
    EXPECT_DOUBLE_EQ(bmp->x(), -1);
    EXPECT_DOUBLE_EQ(bmp->y(), 32);

    auto e = started<city::PreRenderEffectMC>(pictures(2, 10));
    // Effects are centred vertically too: half of the height 10 gives -5.
    EXPECT_DOUBLE_EQ(e->getChildAt(0)->y(), -5);
    EXPECT_FALSE(e->mouseEnabled());
    EXPECT_FALSE(e->mouseChildren());
}

TEST(ConsAndPresentBox, CyclePicturesByTheirFixedSchedules) {
    struct Case {
        int size;
        std::vector<std::pair<int, int>> at;  // (step, picture shown after it)
    };
    // The repeat is one step shorter than the first lap suggests. At size 1, picture 2 appears at
    // steps 10 and 29, a cycle of 19; at size 2 it appears at 10 and 49, a cycle of 39. Size 3
    // stays on picture 1 at both checks.
    for (const Case& c :
         {Case{1, {{9, 1}, {10, 2}, {19, 2}, {20, 1}, {28, 1}, {29, 2}}},
          Case{2, {{10, 2}, {20, 1}, {30, 3}, {40, 1}, {48, 1}, {49, 2}}}, Case{3, {{10, 1}, {40, 1}}}}) {
        auto p = started<city::ConsMC>(pictures(3));
        p->IMAGE_SIZE = c.size;
        int step = 0;
        for (auto [until, pic] : c.at) {
            // The step count carries over between checkpoints, so the steps listed in a case must
            // ascend.
            while (step < until) {
                p->play_loop();
                ++step;
            }
            EXPECT_EQ(shown(*p), pic) << "size " << c.size << " step " << until;
        }
    }
    auto box = started<city::PresetBoxMC>(pictures(2));
    int seen[20];
    for (int& s : seen) {
        box->play_loop();
        s = shown(*box);
    }
    // Entry i holds the picture after step i + 1, so this is step 8, the last before the change.
    EXPECT_EQ(seen[7], 1);
    EXPECT_EQ(seen[8], 2);   // step 9
    EXPECT_EQ(seen[18], 1);  // step 19: back to 1, 18-step cycle
    box->isMoving = true;
    box->play_loop();
    EXPECT_EQ(shown(*box), 1);
}

TEST(CloudMC, DriftsLeftAndComesBackRightOfTheStageAtANewSpeed) {
    city::Random::seed(7);
    city::CloudMC cloud;
    EXPECT_GE(cloud.SPEED, 0.1);
    EXPECT_LE(cloud.SPEED, 1.0);
    EXPECT_GE(cloud.scaleX(), 0.8);
    EXPECT_LE(cloud.scaleX(), 1.0);
    cloud.setBitmapData(std::make_shared<rt::BitmapData>(100, 40, true, 0));
    EXPECT_DOUBLE_EQ(cloud.getChildAt(0)->x(), -50);
    cloud.setX(0);
    const double speed = cloud.SPEED;
    cloud.play_loop();
    EXPECT_DOUBLE_EQ(cloud.x(), -speed);
    // Puts the right edge at -99.95, just short of the limit. The speed is then fixed at 0.1, so a
    // single call takes it to -100.05 and triggers the return.
    cloud.setX(-100 - cloud.width() / 2 + 0.05);
    cloud.SPEED = 0.1;
    cloud.play_loop();  // x + half width falls below -100 on this call
    // The new position is random, so only its range, 990 to 1190, is checked.
    EXPECT_GE(cloud.x(), 840 + 100 + 50);
    EXPECT_LE(cloud.x(), 840 + 100 + 250);
    EXPECT_EQ(cloud.y(), 0);
}

}  // namespace
