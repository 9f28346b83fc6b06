#include <gtest/gtest.h>

#include <memory>

#include "field/BitmapDataMaster.h"
#include "runtime/ClipLibrary.h"
#include "support/LogCapture.h"

using city::BitmapDataMaster;

namespace {

// Clips whose frame k is a rectangle 10 * k wide (so a picture's width names the frame it shows),
// a firework whose second frame reaches beyond the first, and bitmap assets for the picture operations.
constexpr const char* kArt = R"({
  "symbols": {
    "Explosion_1": {"frames": 4, "layers": [
      {"from": 1, "to": 1, "shapes": [{"rect": [-5, -5, 10, 10], "fill": "#FF0000"}]},
      {"from": 2, "to": 2, "shapes": [{"rect": [-5, -5, 20, 10], "fill": "#FF0000"}]},
      {"from": 3, "to": 3, "shapes": [{"rect": [-5, -5, 30, 10], "fill": "#FF0000"}]},
      {"from": 4, "to": 4, "shapes": [{"rect": [-5, -5, 40, 10], "fill": "#FF0000"}]}]},
    "ConStartMC_1": {"frames": 3, "layers": [
      {"from": 1, "to": 1, "shapes": [{"rect": [0, 0, 10, 10]}]},
      {"from": 2, "to": 2, "shapes": [{"rect": [0, 0, 20, 10]}]},
      {"from": 3, "to": 3, "shapes": [{"rect": [0, 0, 30, 10]}]}]},
    "FireWork1": {"frames": 3, "layers": [
      {"from": 1, "to": 1, "shapes": [{"rect": [0, 0, 10, 10], "fill": "#00FF00"}]},
      {"from": 2, "to": 3, "shapes": [{"rect": [0, 0, 40, 40], "fill": "#0000FF"}]}]},
    "AC_T": {"frames": 3, "layers": [
      {"shapes": [{"rect": [0, 0, 10, 10], "fill": "#000000", "fillAlpha": 0}]},
      {"from": 1, "to": 1, "shapes": [{"rect": [0, 0, 10, 10], "fill": "#FF0000"}]},
      {"from": 2, "to": 2, "shapes": [{"rect": [0, 0, 10, 10], "fill": "#00FF00"}]},
      {"from": 3, "to": 3, "shapes": [{"rect": [0, 0, 10, 10], "fill": "#0000FF"}]}]},
    "PB_Open_1": {"frames": 12, "actions": {"10": ["hide", "stop"]}, "layers": [
      {"shapes": [{"rect": [0, 0, 10, 10], "fill": "#FF0000"}]}]},
    "MissionIcon_3": {"layers": [{"shapes": [{"circle": [20, 20, 20], "fill": "#FF0000"}]}]}
  },
  "bitmaps": {
    "Img_1_1": {"width": 8, "height": 8, "shapes": [{"rect": [0, 0, 8, 8], "fill": "#FF0000"}]},
    "Ground_1_1_1": {"width": 12, "height": 6, "shapes": [{"rect": [0, 0, 12, 6], "fill": "#00FF00"}]},
    "ConAnim_1_1": {"width": 4, "height": 4}, "ConAnim_1_2": {"width": 5, "height": 4},
    "ConAnim_2_1": {"width": 6, "height": 4}, "ConAnim_2_2": {"width": 7, "height": 4},
    "ConAnim_2_3": {"width": 8, "height": 4},
    "Cloud_1": {"width": 20, "height": 10}
  }
})";

class BitmapDataMasterTest : public ::testing::Test {
protected:
    BitmapDataMasterTest() { rt::ClipLibrary::setCurrent(rt::ClipLibrary::fromJson(kArt)); }
    ~BitmapDataMasterTest() override { rt::ClipLibrary::setCurrent(nullptr); }
    BitmapDataMaster cache{nullptr};
};

TEST_F(BitmapDataMasterTest, EveryKeyIsBuiltOnceAndSharedAfterwards) {
    auto thumb = cache.getObjThumbnail(1, 1);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(cache.getObjThumbnail(1, 1), thumb);
    EXPECT_EQ(thumb->getPixel32(4, 4), 0xFFFF0000u);
    auto boom = cache.getExplosionAnimation(1);
    ASSERT_TRUE(boom);
    EXPECT_EQ(cache.getExplosionAnimation(1), boom);
    EXPECT_EQ(cache.getAccessary("AC_T"), cache.getAccessary("AC_T"));
    // Construction sizes above 2 are the size-2 sequence itself; size 1 has two pictures.
    auto big = cache.getConstructAnimationImage(2);
    EXPECT_EQ(cache.getConstructAnimationImage(3), big);
    auto small = cache.getConstructAnimationImage(1);
    ASSERT_EQ(small->size(), 4u);
    EXPECT_FALSE((*small)[0]);
    EXPECT_EQ((*small)[2]->width(), 5);
    EXPECT_FALSE((*small)[3]);
    EXPECT_EQ((*big)[3]->width(), 8);
    // Art drawn as a clip is drawn at its bounds.
    auto icon = cache.getMissionIcons(3);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 40);
}

TEST_F(BitmapDataMasterTest, GroundFallsBackToPatternOneButMissingArtAndBadKeysAreErrors) {
    testsupport::LogCapture log;
    auto p1 = cache.getCellGrounds(1, 1, 1);
    auto p3 = cache.getCellGrounds(1, 1, 3);
    ASSERT_TRUE(p3);
    EXPECT_NE(p3, p1);  // a separate instance of the same picture
    EXPECT_EQ(p3->width(), 12);
    EXPECT_EQ(p3->getPixel32(1, 1), p1->getPixel32(1, 1));
    EXPECT_EQ(cache.getCellGrounds(1, 1, 3), p3);

    EXPECT_FALSE(cache.getObjThumbnail(2, 3));    // no such asset
    EXPECT_FALSE(cache.getCellGrounds(2, 2, 4));  // nor a fallback
    EXPECT_FALSE(cache.getObjThumbnail(99, 1));   // outside the table
    EXPECT_FALSE(cache.getCloudImage(6));
    EXPECT_FALSE(cache.getBalloonAnimation());
    EXPECT_TRUE(log.has("[BitmapDataMaster] <ERROR> getObjThumbnail() @ "));
    EXPECT_TRUE(log.has("getCloudImage() @ "));
    EXPECT_TRUE(cache.getCloudImage(1));
}

TEST_F(BitmapDataMasterTest, FrameWalksFillSlotsOneToN) {
    // Step, then draw, bounds per frame: slot 1 shows frame 2, the last two slots the last frame.
    auto boom = cache.getExplosionAnimation(1);
    ASSERT_EQ(boom->size(), 5u);
    EXPECT_FALSE((*boom)[0]);
    EXPECT_EQ((*boom)[1]->width(), 20);
    EXPECT_EQ((*boom)[2]->width(), 30);
    EXPECT_EQ((*boom)[3]->width(), 40);
    EXPECT_EQ((*boom)[4]->width(), 40);
    EXPECT_EQ((*boom)[1]->getPixel32(0, 0), 0xFFFF0000u);  // the picture's corner lands on the origin
    // Per-frame jump: slot i shows frame i.
    auto start = cache.getConstructStartAnimationImages(1);
    ASSERT_EQ(start->size(), 4u);
    EXPECT_EQ((*start)[1]->width(), 10);
    EXPECT_EQ((*start)[3]->width(), 30);
    // Draw, then step, first frame's bounds: slot i shows frame i, all of one size.
    auto acc = cache.getAccessary("AC_T");
    ASSERT_EQ(acc->size(), 4u);
    EXPECT_EQ((*acc)[1]->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_EQ((*acc)[2]->getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_EQ((*acc)[3]->getPixel32(5, 5), 0xFF0000FFu);
    // Fireworks keep the first frame's rectangle: the larger later frames are cut to it.
    auto fw = cache.getFireWorkAnimation(1);
    for (size_t i = 1; i < fw->size(); ++i) {
        EXPECT_EQ((*fw)[i]->width(), 10);
        EXPECT_EQ((*fw)[i]->height(), 10);
    }
    EXPECT_EQ((*fw)[1]->getPixel32(5, 5), 0xFF0000FFu);
    // The box that hides itself on its 10th frame leaves empty pictures from there on.
    auto open = cache.getBoxOpenAnimation(1);
    ASSERT_EQ(open->size(), 13u);
    EXPECT_EQ((*open)[8]->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_EQ((*open)[9]->getPixel32(5, 5), 0u);
    EXPECT_EQ((*open)[12]->getPixel32(5, 5), 0u);
}

TEST_F(BitmapDataMasterTest, DisposingUnusedSequencesKeepsEveryCachedPicture) {
    auto thumb = cache.getObjThumbnail(1, 1);
    auto boom = cache.getExplosionAnimation(1);
    cache.resetUseFlgs();
    cache.disposeNotUseCache();
    EXPECT_EQ(thumb->width(), 8);
    EXPECT_EQ((*boom)[1]->width(), 20);
    EXPECT_EQ(cache.getObjThumbnail(1, 1), thumb);
}

}  // namespace

namespace {
/// Pixels that show anything, and the first row holding one (the height when none does).
int shownPixels(const rt::BitmapData& b) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += (b.getPixel32(x, y) >> 24) != 0;
    return n;
}
int topRow(const rt::BitmapData& b) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.getPixel32(x, y) >> 24) != 0) return y;
    return b.height();
}
}  // namespace

// The game's art. A one-shot effect keeps its last picture on screen until its owner stops it, and
// the completion fanfare and the fireworks are never stopped, so their last pictures must be empty.
TEST(EffectArt, OneShotEffectsEndOnAnEmptyPictureAndTheBalloonRises) {
    rt::ClipLibrary::setCurrent(rt::ClipLibrary::load());
    BitmapDataMaster cache(nullptr);
    struct Case {
        const char* name;
        city::FrameSequencePtr seq;
    };
    for (const Case& c :
         {Case{"Balloon", cache.getBalloonAnimation()}, Case{"FireWork1", cache.getFireWorkAnimation(1)},
          Case{"FireWork2", cache.getFireWorkAnimation(2)}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.seq);
        ASSERT_GE(c.seq->size(), 3u);
        EXPECT_GT(shownPixels(*(*c.seq)[1]), 0);
        EXPECT_EQ(shownPixels(*c.seq->back()), 0) << "the last picture is empty";
    }
    // The balloon's pictures keep one box through the per-frame cropping, so the rise stays in them.
    const auto& balloon = *cache.getBalloonAnimation();
    const auto& first = *balloon[1];
    const auto& later = *balloon[balloon.size() - 3];
    EXPECT_EQ(later.width(), first.width());
    EXPECT_EQ(later.height(), first.height());
    EXPECT_LT(topRow(later) + 100, topRow(first)) << "the balloon rose";
    rt::ClipLibrary::setCurrent(nullptr);
}
