// The shipped building art, checked as the bitmap cache rasterises it: every kind and every look of the
// mayor's house has a picture of its own, every idle clip moves, and no picture reaches out of its
// image box (where the cache would cut it off).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "field/FieldObjectArt.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Matrix.h"
#include "runtime/MovieClip.h"
#include "support/ImageDiff.h"

namespace {

struct KindArt {
    int c, p;
    std::string clip() const { return "AC_" + std::to_string(c) + "_" + std::to_string(p); }
    bool large() const { return p >= 5; }
};

std::vector<KindArt> allKinds() {
    std::vector<KindArt> out;
    for (int c = 1; c <= 4; ++c)
        for (int p = 1; p <= (c == 4 ? 16 : 12); ++p) out.push_back({c, p});
    return out;
}

const char* const kAccessories[] = {"AC_1_7_SUB", "AC_1_12_SUB", "AC_2_11_SUB", "AC_4_8_SUB"};

/// The mayor's house of a city rank.
std::string mayorClip(int rank) {
    return "Obj_99_" + std::to_string(rank);
}

/// Pixels of two pictures that differ by more than 32 in some channel.
long differingPixels(const rt::BitmapData& a, const rt::BitmapData& b) {
    const auto d = testsupport::compareImages(a.surface(), b.surface());
    return static_cast<long>(d.shareOver32 * a.width() * a.height() + 0.5);
}

/// The image numbers a kind's sprite shows: those of its key frames, or every image in every-frame mode.
std::vector<int> shownImages(const KindArt& k, int count) {
    std::vector<int> out;
    const auto* art = city::FieldObjectArt::of(k.c, k.p);
    if (!art || art->keyFrames.empty()) {
        for (int i = 1; i <= count; ++i) out.push_back(i);
        return out;
    }
    for (auto [tick, image] : art->keyFrames)
        if (std::find(out.begin(), out.end(), image) == out.end()) out.push_back(image);
    return out;
}

class BuildingArtTest : public ::testing::Test {
protected:
    BuildingArtTest() {
        if (!rt::ClipLibrary::current()->hasSymbol("AC_1_1")) rt::ClipLibrary::setCurrent(nullptr);
    }
    city::FrameSequencePtr images(const std::string& clip) {
        auto seq = cache.getAccessary(clip);
        EXPECT_TRUE(seq && seq->size() > 1) << clip;
        return seq;
    }
    city::BitmapDataMaster cache{nullptr};
};

TEST_F(BuildingArtTest, EveryKindHasAPictureOfItsOwn) {
    const auto kinds = allKinds();
    std::vector<city::FrameSequencePtr> seqs;
    for (const auto& k : kinds) seqs.push_back(images(k.clip()));
    for (size_t a = 0; a < kinds.size(); ++a)
        for (size_t b = a + 1; b < kinds.size(); ++b) {
            if (kinds[a].large() != kinds[b].large() || !seqs[a] || !seqs[b]) continue;
            const auto& pa = *(*seqs[a])[1];
            // Alike: fewer than 2 % of the box's pixels tell them apart.
            EXPECT_GT(differingPixels(pa, *(*seqs[b])[1]), pa.width() * pa.height() / 50)
                << kinds[a].clip() << " and " << kinds[b].clip() << " share a picture";
        }
}

// Each rank's house is a look of its own, and no smaller than the rank's before it.
TEST_F(BuildingArtTest, EveryRankHasAMayorsHouseOfItsOwnAndEachIsAStepGrander) {
    constexpr int kRanks = city::BitmapDataMaster::SHICHO_LV_MAX;
    std::vector<city::BitmapDataMaster::Picture> looks;
    for (int r = 1; r <= kRanks; ++r) {
        auto seq = cache.getShichoHouseImage(r);
        ASSERT_TRUE(seq && seq->size() > 1 && (*seq)[1]) << mayorClip(r);
        looks.push_back((*seq)[1]);
    }
    for (int a = 0; a < kRanks; ++a) {
        if (a > 0) {
            EXPECT_GE(looks[a]->height(), looks[a - 1]->height()) << mayorClip(a + 1) << " is lower";
        }
        for (int b = a + 1; b < kRanks; ++b) {
            // Alike: fewer than 3 % of the smaller picture's pixels tell them apart (the lot and the
            // name plate are common to all).
            const auto& pa = looks[a]->height() <= looks[b]->height() ? looks[a] : looks[b];
            const auto& pb = pa == looks[a] ? looks[b] : looks[a];
            rt::BitmapData top(pb->width(), pa->height(), true, 0);
            rt::Matrix m;
            m.translate(0, pa->height() - pb->height());  // both stand on their front corner
            top.draw(*pb, m);
            EXPECT_GT(differingPixels(*pa, top), pa->width() * pa->height() * 3 / 100)
                << mayorClip(a + 1) << " and " << mayorClip(b + 1) << " look alike";
        }
    }
}

TEST_F(BuildingArtTest, EveryImageTheSpriteShowsDiffersFromTheOthers) {
    for (const auto& k : allKinds()) {
        auto seq = images(k.clip());
        if (!seq) continue;
        const auto shown = shownImages(k, static_cast<int>(seq->size()) - 1);
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b) {
                ASSERT_LT(shown[b], static_cast<int>(seq->size())) << k.clip();
                EXPECT_GE(differingPixels(*(*seq)[shown[a]], *(*seq)[shown[b]]), 4)
                    << k.clip() << ": images " << shown[a] << " and " << shown[b] << " are alike";
            }
    }
    for (const char* name : kAccessories) {
        auto seq = images(name);
        if (!seq) continue;
        long most = 0;
        for (size_t i = 2; i < seq->size(); ++i) most = std::max(most, differingPixels(*(*seq)[1], *(*seq)[i]));
        EXPECT_GE(most, 4) << name << ": all its images are alike";
    }
}

// Walks the clip as the cache does (draw, then step every nested clip) and measures every frame.
TEST_F(BuildingArtTest, EveryPictureStaysInItsImageBox) {
    auto check = [](const std::string& name, const rt::Rectangle* box) {
        auto clip = rt::ClipLibrary::current()->create(name);
        ASSERT_TRUE(clip) << name;
        const rt::Rectangle first = clip->getBounds(clip.get());
        const rt::Rectangle limit = box ? *box : first;
        if (box) {
            EXPECT_NEAR(first.x, box->x, 0.01) << name;
            EXPECT_NEAR(first.y, box->y, 0.01) << name;
            EXPECT_NEAR(first.width, box->width, 0.01) << name;
            EXPECT_NEAR(first.height, box->height, 0.01) << name;
        }
        for (int i = 1; i <= clip->totalFrames(); ++i) {
            const rt::Rectangle b = clip->getBounds(clip.get());
            EXPECT_TRUE(b.x >= limit.x - 0.01 && b.y >= limit.y - 0.01 &&
                        b.x + b.width <= limit.x + limit.width + 0.01 &&
                        b.y + b.height <= limit.y + limit.height + 0.01)
                << name << " image " << i << " reaches out to (" << b.x << ", " << b.y << ", " << b.x + b.width << ", "
                << b.y + b.height << ")";
            city::Utility::gotoNextAll(*clip);
        }
    };
    for (const auto& k : allKinds()) {
        const rt::Rectangle box{0, 0, k.large() ? 236.0 : 103.0, k.large() ? 227.0 : 138.0};
        check(k.clip(), &box);
    }
    for (const char* name : kAccessories) check(name, nullptr);
    // The mayor's house: its first image sets its box (the field stands the box's bottom centre on
    // the lot's front corner), and the flag's images stay inside it.
    for (int r = 1; r <= city::BitmapDataMaster::SHICHO_LV_MAX; ++r) {
        auto clip = rt::ClipLibrary::current()->create(mayorClip(r));
        ASSERT_TRUE(clip) << mayorClip(r);
        const rt::Rectangle first = clip->getBounds(clip.get());
        EXPECT_NEAR(first.width, 360, 0.01) << mayorClip(r);
        check(mayorClip(r), &first);
    }
}

}  // namespace
