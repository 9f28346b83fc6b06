#include <map>
#include <set>
#include <vector>

#include "app/Utility.h"
#include "menus/PopupTestSupport.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "scene/TutorialLayer.h"
#include "scene/TutorialMovie.h"
#include "support/TextInk.h"

using city::TutorialLayer;
using testsupport::forEachText;
using testsupport::textInk;

namespace popstest {
namespace {

/// The tutorial layer of the real art, stopped as the game scene's construction leaves it, and
/// stepped after each frame as the scene's pop-up handling does.
class TutorialLayerTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        layer = own(TutorialLayer::create());
        city::Utility::toAllStop(*layer);
        frame();
        movie = layer->movie();
    }
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame();
            layer->play_loop();
        }
    }
    /// Runs until the movie stands at a stop or the layer has closed; answers the frame it stands on.
    int runToStop(int limit = 200) {
        for (int i = 0; i < limit && layer->startFlg == 1 && movie->isPlaying(); ++i) run();
        return movie->currentFrame();
    }
    /// The effects among the tutorial's sounds that were started since the last `clearSounds`.
    std::set<std::string> cues() const {
        std::set<std::string> s;
        for (int c = 1; c <= 9; ++c)
            if (played(city::TutorialMovie::soundOf(c))) s.insert(city::TutorialMovie::soundOf(c));
        return s;
    }
    std::shared_ptr<TutorialLayer> layer;
    std::shared_ptr<city::TutorialMovie> movie;
};

TEST_F(TutorialLayerTest, SixteenTapsPlayTheBeatsWithTheirCuesToTheEnd) {
    // Each stop, and the cues sounded on the way to it.
    const std::vector<std::pair<int, std::set<std::string>>> beats = {
        {1, {}},      {30, {"call"}},     {38, {"e2", "e3"}}, {40, {"e3"}},        {50, {"e4"}},
        {55, {"e5"}}, {67, {"e4", "e3"}}, {69, {"e3"}},       {71, {"e3"}},        {74, {"e3"}},
        {76, {"e3"}}, {87, {"e6", "e3"}}, {98, {"e7", "e3"}}, {109, {"e8", "e3"}}, {120, {"e9", "e3"}},
        {122, {"e3"}}};
    layer->_start();
    EXPECT_TRUE(layer->visible());
    EXPECT_EQ(app->soundMaster->sm->currentBGM(), "bgm_1");
    EXPECT_FALSE(layer->findChild("inMovie.balloon1")->visible()) << "frame 1 hides the parts";
    int taps = 0;
    for (const auto& [stop, sounds] : beats) {
        SCOPED_TRACE(stop);
        EXPECT_EQ(runToStop(), stop);
        run(3);
        EXPECT_EQ(movie->currentFrame(), stop) << "a stop waits for a tap";
        EXPECT_EQ(cues(), sounds);
        tapOn(*movie);
        ++taps;
        run();
        EXPECT_TRUE(movie->isPlaying());
        EXPECT_FALSE(played("call")) << "a continuing tap stops the ringing";
        clearSounds();
    }
    EXPECT_EQ(runToStop(), city::TutorialMovie::LAST_FRAME);
    EXPECT_EQ(taps, 16);
    EXPECT_EQ(layer->endFlg, 1) << "the last frame closes the layer without a tap";
    EXPECT_EQ(layer->startFlg, 0);
    EXPECT_FALSE(layer->visible());
    EXPECT_EQ(layer->statusFlg, 2);
}

TEST_F(TutorialLayerTest, FrameScriptsShowAndHideTheParts) {
    layer->_start();
    const std::map<int, std::vector<std::pair<const char*, bool>>> seen = {
        {30, {{"phone1", true}, {"phone2", false}, {"balloon1", false}}},
        {38, {{"phone2", true}, {"balloon1", true}}},
        {50, {{"balloon1", false}, {"title1", true}, {"stamp1", false}}},
        {55, {{"stamp1", true}}},
        {67, {{"balloon1", true}, {"yubi1", true}}},
    };
    for (int i = 0; i < 11; ++i) {
        const int at = runToStop();
        if (auto it = seen.find(at); it != seen.end()) {
            for (auto [name, shown] : it->second) {
                EXPECT_EQ(layer->findChild(std::string("inMovie.") + name)->visible(), shown) << at << name;
            }
        }
        if (at == 67) {
            EXPECT_TRUE(movie->clip("yubi1")->isPlaying()) << "the finger plays from its frame 1";
        }
        tapOn(*movie);
        run();
    }
    for (const char* panel : {"zyuutaku", "syougyou", "koukyou", "tokubetu"}) {
        EXPECT_EQ(movie->clip(panel)->currentFrame(), 1);
        EXPECT_FALSE(movie->clip(panel)->isPlaying());
    }
    const std::map<int, const char*> turned = {{87, "zyuutaku"}, {98, "syougyou"}, {109, "koukyou"}, {120, "tokubetu"}};
    while (layer->startFlg == 1) {
        const int at = runToStop();
        if (auto it = turned.find(at); it != turned.end()) {
            EXPECT_EQ(movie->clip(it->second)->currentFrame(), 9) << it->second;
            EXPECT_FALSE(movie->clip(it->second)->isPlaying());
        }
        if (layer->startFlg == 1) tapOn(*movie);
        run();
    }
}

TEST_F(TutorialLayerTest, TapsWhileItPlaysAreDroppedAndOnlyTheLatestCueSounds) {
    layer->_start();
    tapOn(*movie);
    run();
    ASSERT_EQ(runToStop(), 30);
    tapOn(*movie);
    run(2);
    tapOn(*movie);  // while the movie plays towards frame 38
    EXPECT_EQ(runToStop(), 38);
    run(5);
    EXPECT_EQ(movie->currentFrame(), 38) << "the early tap was not kept";

    // Frames 77 (cue 6) and 87 (cue 3) pass while the layer is not stepped: only cue 3 sounds.
    while (movie->currentFrame() != 76) {
        tapOn(*movie);
        run();
        runToStop();
    }
    tapOn(*movie);
    run();
    for (int i = 0; i < 15; ++i) frame();
    ASSERT_EQ(movie->currentFrame(), 87);
    clearSounds();
    run();
    EXPECT_EQ(cues(), std::set<std::string>{"e3"});
}

TEST_F(TutorialLayerTest, FingerAndCategoryPanelsLeaveTheBalloonTextAndTheFooterFree) {
    auto bounds = [&](const std::string& name) { return movie->child(name)->getBounds(stage_.get()); };
    for (int f : {67, 69, 71}) {  // the beats where the finger points
        movie->gotoAndStop(f);
        EXPECT_FALSE(bounds("yubi1").intersects(bounds("balloon1"))) << "frame " << f;
    }
    movie->gotoAndStop(122);
    constexpr double kFooterTop = 850;
    for (const char* panel : {"zyuutaku", "syougyou", "koukyou", "tokubetu"})
        EXPECT_LE(bounds(panel).bottom(), kFooterTop) << panel;

    // The finger points at the status bar's figures without covering any of its texts.
    auto bar = rt::ClipLibrary::current()->create("StatusIn");  // the status bar's art, at its place
    stage_->addChild(bar);
    std::vector<std::pair<std::string, rt::Rectangle>> barTexts;
    forEachText(*bar, [&](const rt::TextField& t) {
        if (!t.text().empty()) barTexts.emplace_back(t.text(), textInk(t));
    });
    ASSERT_FALSE(barTexts.empty());
    for (int f : {67, 69, 71}) {
        movie->gotoAndStop(f);
        for (const auto& [text, r] : barTexts)
            EXPECT_FALSE(bounds("yubi1").intersects(r)) << "frame " << f << " covers " << text;
    }
    stage_->removeChild(bar.get());
}

// Wherever the movie stops on the balloon, the tap prompt stands inside the balloon's lower part,
// clear of the message; elsewhere it stays on the screen.
TEST_F(TutorialLayerTest, TheTapPromptSitsInsideTheBalloonUnderTheMessage) {
    const rt::Rectangle balloon = movie->child("balloon1")->getBounds(stage_.get());
    const std::set<int> stops = {38, 40, 50, 55, 67, 69, 71, 74, 76, 87, 98, 109, 120, 122};
    int prompts = 0;
    for (int f = 1; f <= 122; ++f) {
        movie->gotoAndStop(f);  // frame by frame, so that each frame's script shows and hides its parts
        if (!stops.count(f)) continue;
        SCOPED_TRACE(f);
        const rt::TextField* prompt = nullptr;
        std::vector<rt::Rectangle> messages;
        forEachText(*movie, [&](const rt::TextField& t) {
            if (!t.visible()) return;
            if (t.text().find("タップで次へ") != std::string::npos)
                prompt = &t;
            else if (t.parent() == movie.get())
                messages.push_back(textInk(t));
        });
        ASSERT_NE(prompt, nullptr);
        ++prompts;
        const rt::Rectangle p = textInk(*prompt);
        EXPECT_TRUE(rt::Rectangle(0, 0, 640, 960).containsRect(p));
        if (!movie->child("balloon1")->visible()) continue;
        EXPECT_TRUE(balloon.containsRect(p)) << "inside the balloon";
        EXPECT_GT(p.top(), balloon.top() + balloon.height / 2) << "in its lower half";
        for (const rt::Rectangle& m : messages) EXPECT_FALSE(p.intersects(m)) << "clear of the message";
    }
    EXPECT_EQ(prompts, 14);
}

// On a tall screen the status bar stands higher and the footer lower: the finger follows them.
TEST_F(TutorialLayerTest, OnATallScreenTheFingerFollowsTheBarsItPointsAt) {
    std::map<int, double> flat;
    for (int f : {67, 69, 71}) {
        movie->gotoAndStop(f);
        flat[f] = movie->child("yubi1")->y();
    }
    app->pro->displayDifferHeight = 150;
    auto tall = own(TutorialLayer::create());
    auto tallMovie = tall->movie();
    const std::map<int, double> shift = {{67, 0}, {69, -75}, {71, 75}};
    for (int f = 1; f <= 76; ++f) {
        tallMovie->gotoAndStop(f);
        if (shift.count(f)) {
            EXPECT_DOUBLE_EQ(tallMovie->child("yubi1")->y(), flat[f] + shift.at(f)) << "frame " << f;
        }
    }
    EXPECT_DOUBLE_EQ(tallMovie->child("yubi1")->y(), flat[71] + 75) << "held to the next beat";
    app->pro->displayDifferHeight = 0;
    tall->_remove();
}

}  // namespace
}  // namespace popstest
