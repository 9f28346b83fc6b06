#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClipLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/LogCapture.h"

namespace {

using rt::MovieClip;

// Timeline test art: "Dialog" opens on 1..5 (stop), closes from "closeFrame" 6 to 10 (stop, hide);
// "Strip" has children on some frames only and a tweened child; "Grower" a keyed child placed on
// its layer; "Loop" is a three-frame nested loop.
const char* kArt = R"({
  "symbols": {
    "Dialog": {
      "labels": {"closeFrame": 6, "openFrame": 1, "endFrame": 10},
      "stops": [5, 10],
      "actions": {"10": ["hide"]},
      "layers": [{"name": "_in", "symbol": "Loop"}]
    },
    "Strip": {
      "frames": 8,
      "layers": [
        {"name": "a", "shapes": [{"rect": [0, 0, 10, 10]}], "to": 3},
        {"name": "c", "shapes": [{"rect": [0, 0, 10, 10]}], "from": 4},
        {"name": "b", "shapes": [{"rect": [0, 0, 10, 10]}], "from": 2, "to": 6},
        {"name": "mover", "shapes": [{"circle": [0, 0, 5]}],
         "keys": [{"frame": 1, "x": 0, "ease": "linear"}, {"frame": 5, "x": 100, "alpha": 0.5}]},
        {"name": "still", "shapes": [{"circle": [0, 0, 5]}], "x": 7}
      ]
    },
    "Blink": {"frames": 3, "layers": [
      {"shapes": [{"rect": [0, 0, 10, 10]}], "to": 1, "x": 5},
      {"shapes": [{"rect": [0, 0, 20, 10]}], "from": 2, "to": 2},
      {"name": "top", "shapes": [{"circle": [0, 0, 3]}]}
    ]},
    "Grower": {"layers": [{"name": "grower", "shapes": [{"circle": [0, 0, 5]}], "x": 20, "y": -30,
         "keys": [{"frame": 1, "scale": 0.5, "tween": true}, {"frame": 5, "scale": 1, "y": -10}]}]},
    "Loop": {"frames": 3, "layers": [{"name": "dot", "shapes": [{"circle": [0, 0, 2]}]}]},
    "Chain": {
      "frames": 4,
      "actions": {"1": ["stop", {"target": "_in", "gotoAndStop": 2}, {"target": "_in.dot", "do": "hide"}],
                  "3": [{"target": "parent", "gotoAndStop": 2}, "remove"]},
      "layers": [{"name": "_in", "symbol": "Loop"}]
    },
    "Button": {"class": "TestButton", "layers": [{"name": "label_txt", "text": "OK"}]}
  }
})";

class MovieClipTest : public ::testing::Test {
protected:
    MovieClipTest() : lib(rt::ClipLibrary::fromJson(kArt)), stage(std::make_shared<rt::Stage>()) {}
    /// One frame of the loop: timelines (step 3), enter-frame (4), frame scripts (5).
    void frame() {
        stage->advanceAllTimelines();
        rt::DisplayObject::broadcastEnterFrame();
        stage->runAllFrameScripts();
    }
    std::vector<std::string> names(const MovieClip& c) {
        std::vector<std::string> n;
        for (const auto& k : c.children()) n.push_back(k->name());
        return n;
    }
    std::shared_ptr<rt::ClipLibrary> lib;
    std::shared_ptr<rt::Stage> stage;
};

TEST_F(MovieClipTest, FrameScriptsRunOnEntryAndAtOnceUnderGoto) {
    auto clip = lib->create("Dialog");
    std::vector<std::string> log;
    for (int f = 1; f <= 10; ++f) clip->addFrameScript(f, [&, f] { log.push_back(std::to_string(f)); });
    clip->addFrameScript(3, [&] {
        log.push_back("3");
        clip->gotoAndPlay("closeFrame");  // runs frame 6's script before this one goes on
        log.push_back("3 after goto");
    });
    clip->clip("_in")->addFrameScript(1, [&] { log.push_back("child 1"); });
    stage->addChild(clip);

    EXPECT_TRUE(log.empty());  // nothing runs before the first frame's step 5
    frame();                   // frame 1 is shown; its script runs (parent before child); no advance yet
    EXPECT_EQ(log, (std::vector<std::string>{"1", "child 1"}));
    frame();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "child 1", "2", "3", "6", "3 after goto"}));
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_EQ(clip->currentLabel(), "closeFrame");

    // From outside a script: the target's script runs inside the call; the frame shown runs nothing.
    log.clear();
    clip->gotoAndStop(2);
    EXPECT_EQ(log, (std::vector<std::string>{"2"}));
    clip->gotoAndStop(2);
    clip->gotoAndPlay(2);
    EXPECT_EQ(log.size(), 1u);

    // The declared stop on 5 halts the timeline; frame 10 stops and hides the clip.
    clip->addFrameScript(3, nullptr);
    clip->play();
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndPlay(9);
    frame();
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(clip->visible());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_NE(std::find(log.begin(), log.end(), "10"), log.end());
}

TEST_F(MovieClipTest, LabelsInTimelineOrderAndMissingNamesAreLogged) {
    auto clip = lib->create("Dialog");
    const auto& labels = clip->currentLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].name, "openFrame");
    EXPECT_EQ(labels[1].name, "closeFrame");  // "the second label" marks the end of the opening
    EXPECT_EQ(labels[1].frame, 6);
    clip->gotoAndStop(8);
    EXPECT_EQ(clip->currentLabel(), "closeFrame");
    EXPECT_EQ(clip->currentFrameLabel(), "");

    testsupport::LogCapture logs;
    clip->gotoAndPlay("nope");
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(logs.has("no such label"));
    EXPECT_TRUE(logs.has("\"Dialog\""));

    // Missing children and symbols give detached stand-ins that take every call.
    auto missing = clip->clip("_in.nothing");
    missing->gotoAndPlay("openFrame");
    clip->textField("_in")->setText("x");  // a clip, not a text field
    EXPECT_EQ(clip->child("ghost"), nullptr);
    auto none = lib->create("NoSuchSymbol");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->totalFrames(), 1);
    EXPECT_TRUE(logs.has("no child \"_in.nothing\"") || logs.has("no clip \"_in.nothing\""));
    EXPECT_TRUE(logs.has("\"_in\" is not a text field"));
    EXPECT_TRUE(logs.has("no symbol \"NoSuchSymbol\""));
}

TEST_F(MovieClipTest, ChildrenAppearAndDisappearWithTheirFrames) {
    auto clip = lib->create("Strip");
    EXPECT_EQ(names(*clip), (std::vector<std::string>{"a", "mover", "still"}));
    clip->gotoAndStop(2);
    EXPECT_EQ(names(*clip), (std::vector<std::string>{"a", "b", "mover", "still"}));
    const auto b = clip->child("b");
    clip->gotoAndStop(4);  // "a" has gone; "c" comes in at its layer's depth, below "b"
    EXPECT_EQ(names(*clip), (std::vector<std::string>{"c", "b", "mover", "still"}));
    EXPECT_EQ(clip->child("b"), b);  // the same instance while its layer goes on
    clip->gotoAndStop(7);
    EXPECT_EQ(names(*clip), (std::vector<std::string>{"c", "mover", "still"}));
    clip->gotoAndStop(3);
    EXPECT_NE(clip->child("b"), b);  // back in: a new instance

    // A child taken out by code stays out while its layer goes on.
    clip->removeChild(clip->child("mover"));
    clip->gotoAndStop(4);
    EXPECT_EQ(clip->findChild("mover"), nullptr);
    // Children added by code stay on top.
    auto extra = std::make_shared<rt::Sprite>();
    extra->setName("extra");
    clip->addChild(extra);
    clip->gotoAndStop(1);
    EXPECT_EQ(names(*clip).back(), "extra");
    EXPECT_EQ(names(*clip).front(), "a");
}

TEST_F(MovieClipTest, AnUnnamedShapeComesBackAsTheSameShapeWhereTheTimelinePutsIt) {
    auto clip = lib->create("Blink");
    const auto first = clip->getChildAt(0);
    first->setX(50);  // code's change does not outlast the layer's range
    clip->gotoAndStop(2);
    const auto second = clip->getChildAt(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(clip->numChildren(), 2);
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->numChildren(), 1);
    clip->gotoAndStop(1);
    EXPECT_EQ(clip->getChildAt(0), first);  // below "top", as when it was made
    EXPECT_EQ(first->x(), 5);
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildAt(0), second);
}

TEST_F(MovieClipTest, KeyFramesInterpolateAndCodeChangesStay) {
    auto clip = lib->create("Strip");
    auto mover = clip->child("mover");
    auto still = clip->child("still");
    EXPECT_DOUBLE_EQ(still->x(), 7);
    still->setX(50);           // moved by code: the timeline never sets it again
    mover->setVisible(false);  // hidden by code while the timeline moves it: it stays hidden
    clip->gotoAndStop(3);
    EXPECT_DOUBLE_EQ(mover->x(), 50);
    EXPECT_DOUBLE_EQ(mover->alpha(), 0.75);
    EXPECT_FALSE(mover->visible());
    clip->gotoAndStop(6);
    EXPECT_DOUBLE_EQ(mover->x(), 100);
    EXPECT_DOUBLE_EQ(mover->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(still->x(), 50);
}

TEST_F(MovieClipTest, KeysStartFromTheLayersOwnTransform) {
    auto clip = lib->create("Grower");
    auto grower = clip->child("grower");
    EXPECT_DOUBLE_EQ(grower->x(), 20);
    EXPECT_DOUBLE_EQ(grower->y(), -30);
    EXPECT_DOUBLE_EQ(grower->scaleX(), 0.5);
    clip->gotoAndStop(3);
    EXPECT_DOUBLE_EQ(grower->x(), 20);
    EXPECT_DOUBLE_EQ(grower->y(), -20);
    EXPECT_DOUBLE_EQ(grower->scaleY(), 0.75);
}

TEST_F(MovieClipTest, NestedTimelinesAndDeclaredActionsOnOthers) {
    auto dialog = lib->create("Dialog");
    stage->addChild(dialog);
    auto inner = dialog->clip("_in");
    frame();
    frame();
    frame();
    dialog->stop();
    frame();
    frame();
    // The parent has stopped; the nested loop runs its own timeline: 1, 2, 3, 1, 2.
    EXPECT_EQ(inner->currentFrame(), 2);

    // Actions that reach a child, a grandchild and the parent; "remove" takes the clip off.
    auto holder = std::make_shared<MovieClip>();
    auto chain = lib->create("Chain");
    holder->addChild(chain);
    stage->addChild(holder);
    frame();
    EXPECT_FALSE(chain->isPlaying());
    EXPECT_EQ(chain->clip("_in")->currentFrame(), 2);
    EXPECT_FALSE(chain->child("_in.dot")->visible());
    testsupport::LogCapture logs;
    chain->gotoAndStop(3);  // its parent is a clip without art; "parent" resolves, then "remove"
    EXPECT_EQ(chain->parent(), nullptr);
    EXPECT_EQ(chain->currentFrame(), 3);
}

class TestButton : public MovieClip {
public:
    explicit TestButton(const rt::ClipInit& init) : MovieClip(init), label(textField("label_txt")->text()) {}
    std::string label;  // read in the constructor: the frame's children already exist
};

TEST_F(MovieClipTest, RegisteredClassBuildsItsSymbol) {
    rt::ClipLibrary::registerClass<TestButton>("TestButton");
    auto clip = lib->create("Button");
    auto button = std::dynamic_pointer_cast<TestButton>(clip);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, "OK");
    // make<T> builds a class of the game's own over a symbol, with extra arguments.
    struct Panel : MovieClip {
        Panel(const rt::ClipInit& init, int n) : MovieClip(init), frames(totalFrames() * n) {}
        int frames;
    };
    EXPECT_EQ(lib->make<Panel>("Strip", 2)->frames, 16);
}

}  // namespace
