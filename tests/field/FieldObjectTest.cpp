/*
 * Checks the animated building sprites and the frame player they are made of, one play_loop call
 * per tick. The fixture's build makes a sprite from the kind table, gives it the test's own
 * picture cache and runs _init; the tests then start it, tick it and identify the picture shown by
 * comparing pointers with the cached sequence. Sequences count images from 1, so an array of 13
 * slots holds 12 images. The last test drives a bare player over made-up pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "field/AccessaryMC.h"
#include "field/BitmapDataMaster.h"
#include "field/ClassGetter.h"
#include "field/FieldObjectKinds.h"
#include "runtime/ClipLibrary.h"
#include "support/LogCapture.h"

namespace {

using city::AccessaryMC;
using city::BitmapDataMaster;
using city::ClassGetter;
using city::FieldObject;

// The image a player shows: its number in `seq`, 0 for none.
int shownImage(const AccessaryMC& p, const city::FrameSequence& seq) {
    // Empty slots are skipped, so a player without a picture cannot match one and gives 0.
    for (size_t i = 1; i < seq.size(); ++i)
        if (seq[i] && p.consBmp->bitmapData() == seq[i]) return static_cast<int>(i);
    return 0;
}

// Sprites over the shipped art, built with a cache of their own.
class FieldObjectTest : public ::testing::Test {
protected:
    FieldObjectTest() {
        // AC_1_1 serves as the probe for the shipped art; a current library without it is dropped.
        if (!rt::ClipLibrary::current()->hasSymbol("AC_1_1")) rt::ClipLibrary::setCurrent(nullptr);
    }
    std::shared_ptr<FieldObject> build(int c, int p) {
        auto fo = getter.getFieldObjectClass(c, p)();
        // Set before _init, as the tests expect image 1 to be in place right after the build.
        fo->cache = &cache;
        fo->_init();
        return fo;
    }
    ClassGetter getter;
    // Sprites are handed its address, so it must outlive them; they are locals of the test bodies
    // and go before the fixture does.
    BitmapDataMaster cache{nullptr};
};

TEST_F(FieldObjectTest, TableHasAClassOfItsOwnForEveryKindAndNothingElse) {
    for (int c = 1; c <= 4; ++c) {
        const int last = c == 4 ? 16 : 12;
        for (int p = 1; p <= last; ++p) {
            auto make = getter.getFieldObjectClass(c, p);
            ASSERT_TRUE(make) << c << "_" << p;
            auto fo = make();
            EXPECT_EQ(fo->CATEGOLY, c);
            EXPECT_EQ(fo->PATTERN, p);
            // Read before _init: kind 3_12 also has 35 here and gets its 13 during the build.
            EXPECT_EQ(fo->TOTALFRAMES, 35);
        }
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<city::FO_4_16>(getter.getFieldObjectClass(4, 16)()));
    EXPECT_TRUE(std::dynamic_pointer_cast<city::FO_2_5>(getter.getFieldObjectClass(2, 5)()));
    // Pairs just past each end, zeros and a negative give an empty maker, not a default class.
    for (auto [c, p] : {std::pair{1, 13}, {4, 17}, {5, 1}, {1, 0}, {0, 1}, {99, 1}, {-1, 3}})
        EXPECT_FALSE(getter.getFieldObjectClass(c, p)) << c << "_" << p;
}

TEST_F(FieldObjectTest, ShippedArtHoldsEveryImageTheKeyFramesName) {
    for (int c = 1; c <= 4; ++c)
        for (int p = 1; p <= (c == 4 ? 16 : 12); ++p) {
            auto fo = build(c, p);
            // Starts at 1 so that a kind without key frames still has to bring one image.
            int need = 1;
            for (auto [tick, image] : fo->keyFrameTable()) need = std::max(need, image);
            // Slot 0 counts too: a highest image of 8 needs at least 9 frames.
            EXPECT_GE(fo->PURE_TOTALFRAME, need + 1) << c << "_" << p;
            auto seq = cache.getAccessary("AC_" + std::to_string(c) + "_" + std::to_string(p));
            ASSERT_TRUE(seq);
            // Patterns from 5 up cover 2 x 2 cells and have the larger picture.
            const int w = p < 5 ? 103 : 236, h = p < 5 ? 138 : 227;
            EXPECT_EQ((*seq)[1]->width(), w) << c << "_" << p;
            EXPECT_EQ((*seq)[1]->height(), h) << c << "_" << p;
            auto thumb = cache.getObjThumbnail(c, p);
            EXPECT_TRUE(thumb && thumb->width() > 0) << c << "_" << p;
        }
}

TEST_F(FieldObjectTest, KeyFramesShowImagesFromTheirTickToTheNext) {
    auto fo = build(1, 1);
    auto seq = cache.getAccessary("AC_1_1");
    const auto& player = *fo->mainPlayer();
    EXPECT_EQ(shownImage(player, *seq), 1);
    EXPECT_FALSE(player.visible());  // built, not started
    fo->_start();
    EXPECT_TRUE(player.visible());
    // Ticks 1..35 (the 35th is the wrap tick 0), then tick 1 of the next cycle.
    const int expect[36] = {1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7,
                            7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 1};
    // Image 2 holds for ticks 3 and 4, image 8 from tick 20 through the wrap. The wrap tick
    // changes no picture, so image 1 returns one tick later.
    for (int t = 0; t < 36; ++t) {
        fo->play_loop();
        EXPECT_EQ(shownImage(player, *seq), expect[t]) << "tick " << t + 1;
    }
    EXPECT_EQ(fo->loopCount(), 1);

    auto pair5 = build(4, 5);
    pair5->_start();
    auto seq5 = cache.getAccessary("AC_4_5");
    for (int t = 1; t <= 34; ++t) {
        pair5->play_loop();
        if (t >= 21) {
            EXPECT_EQ(shownImage(*pair5->mainPlayer(), *seq5), 5) << "tick " << t;
        }
    }
}

TEST_F(FieldObjectTest, EveryFrameModeCyclesOverTheArrayLength) {
    auto fo = build(3, 12);
    auto seq = cache.getAccessary("AC_3_12");
    ASSERT_EQ(seq->size(), 13u);
    EXPECT_EQ(fo->pureAnimationFlg, 1);
    EXPECT_EQ(fo->TOTALFRAMES, 13);
    fo->_start();
    for (int t = 1; t <= 14; ++t) {
        fo->play_loop();
        // Tick 13 wraps to the empty slot 0 and leaves image 12 standing; tick 14 shows image 1
        // again.
        const int want = t <= 12 ? t : (t == 13 ? 12 : 1);
        EXPECT_EQ(shownImage(*fo->mainPlayer(), *seq), want) << "tick " << t;
    }
}

TEST_F(FieldObjectTest, RegisteringATickTwiceIsAnErrorThatChangesNothing) {
    testsupport::LogCapture log;
    auto fo = build(4, 8);
    // A copy, so a change made by the refused call would show in the comparison.
    const auto before = fo->keyFrameTable();
    EXPECT_FALSE(fo->registFrameAndImageNo(9, 3));
    EXPECT_TRUE(log.has("同一フレームに対して複数宣言してるよ"));
    EXPECT_EQ(fo->keyFrameTable(), before);
}

TEST_F(FieldObjectTest, AccessoriesAreAlignedSharedAndOutliveAStop) {
    auto fo = build(4, 8);
    ASSERT_EQ(fo->accessaries().size(), 1u);
    auto acc = fo->accessaries()[0];
    EXPECT_DOUBLE_EQ(acc->x(), 39);
    EXPECT_DOUBLE_EQ(acc->y(), -211);
    // The origin is the bottom centre of the 236 x 227 picture: -236 / 2 = -118 and -227.
    // Accessory positions are shifted by the same amounts.
    EXPECT_DOUBLE_EQ(fo->mainPlayer()->x(), -118);
    EXPECT_DOUBLE_EQ(fo->mainPlayer()->y(), -227);
    EXPECT_TRUE(acc->visible());  // started by the build
    EXPECT_EQ(fo->getChildIndex(fo->mainPlayer().get()), 0);

    auto a27 = build(2, 7), a410 = build(4, 10);
    // Two different kinds use one accessory picture, and both must hold the cache's own object
    // rather than a copy.
    EXPECT_EQ(a27->accessaries()[0]->consBmp->bitmapData(), (*cache.getAccessary("AC_2_11_SUB"))[1]);
    EXPECT_EQ(a410->accessaries()[0]->consBmp->bitmapData(), (*cache.getAccessary("AC_2_11_SUB"))[1]);
    EXPECT_DOUBLE_EQ(a410->accessaries()[0]->x(), 21.45 - 118);

    fo->_start();
    fo->play_loop();
    auto img = acc->consBmp->bitmapData();
    // Stopping hides the main player alone; the accessory stays visible but freezes, since its
    // ticks come through the sprite's play_loop.
    fo->_stop();
    EXPECT_FALSE(fo->mainPlayer()->visible());
    EXPECT_TRUE(acc->visible());
    fo->play_loop();  // a stopped sprite does not tick
    EXPECT_EQ(acc->consBmp->bitmapData(), img);

    fo->_remove();
    EXPECT_TRUE(fo->accessaries().empty());
    auto seq = cache.getAccessary("AC_4_8_SUB");
    EXPECT_GT((*seq)[1]->width(), 0);  // the cache keeps its pictures for the other sprites
    EXPECT_EQ(a27->accessaries()[0]->consBmp->bitmapData(), (*cache.getAccessary("AC_2_11_SUB"))[1]);
}

TEST(AccessaryMC, FirstPassStartsAtTheOffsetLaterPassesRunOneToN) {
    auto seq = std::make_shared<city::FrameSequence>(11);
    for (int i = 1; i <= 10; ++i) (*seq)[i] = std::make_shared<rt::BitmapData>(i, 1, true, 0);
    // Offset 4 opens at image 5 and, after image 10, goes straight to 1 without a wrap tick.
    // Offset 15 lies beyond the ten images and opens at 1.
    for (auto [offset, first] :
         {std::pair{4, std::vector<int>{5, 6, 7, 8, 9, 10, 1, 2}}, {15, std::vector<int>{1, 2, 3}}}) {
        AccessaryMC p;
        p.setFirstDelay(offset);
        p.setBitmapData(seq);
        p.stopOnComplete = false;
        p._start();
        for (size_t t = 0; t < first.size(); ++t) {
            p.play_loop();
            EXPECT_EQ(shownImage(p, *seq), first[t]) << "offset " << offset << " tick " << t + 1;
        }
        // The offset is used up by the first pass, which is why later passes run from image 1.
        EXPECT_EQ(p.firstDelay(), 0);
    }
    AccessaryMC once;
    once.setFirstDelay(0);
    once.setBitmapData(seq);
    once._start();
    // With stopOnComplete left at its default, ten images and one more tick finish the run, and
    // the last image stays up.
    for (int t = 0; t < 11; ++t) once.play_loop();
    EXPECT_EQ(once.completeFlg, 1);
    EXPECT_EQ(shownImage(once, *seq), 10);
    EXPECT_FALSE(AccessaryMC().visible());
}

}  // namespace
