// The generated face pictures (the "Face_*" symbols of data/clips: the title, the tutorial's guide and
// telephone, the ceremonies, the airships, the festival), checked as the game draws them: every
// picture stays inside its box on every image, pictures that stand for different things differ, and
// the guide never shows between the tutorial's category panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Utility.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Matrix.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "support/ImageDiff.h"

namespace {

std::shared_ptr<rt::ClipLibrary> art() {
    static auto lib = rt::ClipLibrary::load();
    return lib;
}

/// The box a face symbol declares: the invisible rectangle its first layer starts with.
rt::Rectangle declaredBox(const std::string& name) {
    auto symbol = art()->symbol(name);
    if (!symbol || symbol->layers.empty() || symbol->layers[0].shapes.empty()) return {};
    const auto& s = symbol->layers[0].shapes[0];
    return {s.v[0], s.v[1], s.v[2], s.v[3]};
}

/// The first image of a symbol drawn into `box` (of the symbol's coordinates).
std::shared_ptr<rt::BitmapData> picture(const std::string& name, const rt::Rectangle& box) {
    auto clip = art()->create(name);
    auto pic = std::make_shared<rt::BitmapData>(static_cast<int>(box.width + 0.5), static_cast<int>(box.height + 0.5),
                                                true, 0);
    rt::Matrix m;
    m.translate(-box.x, -box.y);
    pic->draw(*clip, m, {}, true);
    return pic;
}

rt::Rectangle unite(const rt::Rectangle& a, const rt::Rectangle& b) {
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool inside(const rt::Rectangle& outer, const rt::Rectangle& r) {
    return r.x >= outer.x - 0.01 && r.y >= outer.y - 0.01 && r.x + r.width <= outer.x + outer.width + 0.01 &&
           r.y + r.height <= outer.y + outer.height + 0.01;
}

}  // namespace

// Walks every face picture as the bitmap cache does (draw, then step every nested clip) and measures
// every image against the box the picture declares.
TEST(FaceArt, EveryPictureStaysInItsBox) {
    int pictures = 0;
    for (const auto& name : art()->symbolNames()) {
        if (name.rfind("Face_", 0) != 0) continue;
        ++pictures;
        const rt::Rectangle box = declaredBox(name);
        ASSERT_GT(box.width * box.height, 0) << name << " declares no box";
        auto clip = art()->create(name);
        for (int i = 1; i <= clip->totalFrames(); ++i) {
            const rt::Rectangle b = clip->getBounds(clip.get());
            EXPECT_TRUE(inside(box, b)) << name << " image " << i << " reaches out to (" << b.x << ", " << b.y << ", "
                                        << b.x + b.width << ", " << b.y + b.height << ")";
            city::Utility::gotoNextAll(*clip);
        }
    }
    EXPECT_GE(pictures, 30);
}

// The guide's three poses, the telephone ringing and taken up, the two airships, the clap open and
// closed and the nine balloons: each pair differs in more than 2 % of their common box's pixels.
TEST(FaceArt, PicturesThatStandForDifferentThingsDiffer) {
    std::vector<std::vector<std::string>> groups = {
        {"Face_Guide_greet", "Face_Guide_explain", "Face_Guide_cheer"},
        {"Face_Phone", "Face_Phone_lifted"},
        {"Face_Airship1", "Face_Airship2"},
        {"Face_Clap_1", "Face_Clap_3"},
        {"Face_ExtendLand", "Face_ExtendNew"},
    };
    std::vector<std::string> balloons;
    for (int n = 1; n <= 9; ++n) balloons.push_back("Face_Balloon_" + std::to_string(n));
    groups.push_back(balloons);
    for (const auto& group : groups)
        for (size_t a = 0; a < group.size(); ++a)
            for (size_t b = a + 1; b < group.size(); ++b) {
                const rt::Rectangle box = unite(declaredBox(group[a]), declaredBox(group[b]));
                const auto pa = picture(group[a], box), pb = picture(group[b], box);
                const auto d = testsupport::compareImages(pa->surface(), pb->surface());
                EXPECT_GT(d.shareOver32, 0.02) << group[a] << " and " << group[b] << " look alike";
            }
}

// Through the tutorial's own frame step, on every frame the category panels show, the part of the
// guide that falls within the panels' area lies behind one single panel: nothing of her shows in
// the gaps between them or round their edges. From her entrance to the last stop she is on screen.
TEST(FaceArt, TheGuideNeverShowsBetweenTheCategoryPanels) {
    auto stage = std::make_shared<rt::Stage>();
    auto movie = art()->create("TutorialMovie");
    stage->addChild(movie);
    const char* panels[] = {"zyuutaku", "syougyou", "koukyou", "tokubetu"};
    int panelFrames = 0;
    for (int step = 0; step < 400 && movie->currentFrame() < 122; ++step) {
        stage->runAllFrameScripts();
        const int frame = movie->currentFrame();
        auto guide = movie->findChild("hisho");
        if (frame >= 62) {
            ASSERT_TRUE(guide && guide->visible() && guide->alpha() > 0) << "frame " << frame;
        }
        std::vector<rt::Rectangle> shown;
        for (const char* p : panels) {
            auto panel = movie->findChild(p);
            if (panel && panel->visible() && panel->alpha() > 0) shown.push_back(panel->getBounds(movie.get()));
        }
        if (guide && !shown.empty()) {
            ++panelFrames;
            rt::Rectangle area = shown[0];
            for (const auto& r : shown) area = unite(area, r);
            const rt::Rectangle g = guide->getBounds(movie.get());
            const double x0 = std::max(g.x, area.x), y0 = std::max(g.y, area.y);
            const double x1 = std::min(g.x + g.width, area.x + area.width);
            const double y1 = std::min(g.y + g.height, area.y + area.height);
            if (x1 > x0 && y1 > y0) {
                const rt::Rectangle within{x0, y0, x1 - x0, y1 - y0};
                EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& r) { return inside(r, within); }))
                    << "frame " << frame << ": the guide (" << g.x << ", " << g.y << ", " << g.x + g.width << ", "
                    << g.y + g.height << ") shows between the panels";
            }
        }
        stage->advanceAllTimelines();
        if (!movie->isPlaying()) movie->play();  // the tap that plays on from a stop
    }
    EXPECT_EQ(movie->currentFrame(), 122);
    EXPECT_GT(panelFrames, 40);
}
