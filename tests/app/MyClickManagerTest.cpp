/*
 * Checks the tap registry by feeding mouse input to sprites on a stage and watching which
 * callbacks run, when, and how the sprites are tinted. The recorded callbacks append "name:type"
 * strings to one shared list, so a single comparison proves both the order of the events and the
 * absence of others. Taps are deferred by a timer, so a test has to advance the clock after the
 * release before it reads the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MyClickManager.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"

using city::MyClickManager;

namespace {

class ClickTest : public testsupport::StageTest {
protected:
    // The argument is the brightness of a pressed object. Negative values darken: -0.3 leaves a
    // multiplier of 1 - 0.3 = 0.7.
    ClickTest() : clicks(-0.3) {}

    /// A filled square sprite at (x, y) inside `parent` (the stage by default).
    std::shared_ptr<rt::Sprite> box(double x, double y, double size = 100,
                                    rt::DisplayObjectContainer* parent = nullptr) {
        auto s = std::make_shared<rt::Sprite>();
        s->graphics().beginFill(0x336699);
        s->graphics().drawRect(0, 0, size, size);
        s->graphics().endFill();
        s->setX(x);
        s->setY(y);
        (parent ? parent : stage_.get())->addChild(s);
        return s;
    }
    /// A callback that records the type of each event it gets.
    MyClickManager::Callback record(const std::string& name) {
        // The name is copied into the callback, but the list is reached through the fixture, so a
        // callback must not run after the fixture is gone.
        return [this, name](rt::MouseEvent& e) { calls.push_back(name + ":" + e.type()); };
    }

    MyClickManager clicks;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(ClickTest, ATapRunsOneMillisecondAfterTheRelease) {
    auto b = box(0, 0);
    double releaseX = 0;
    clicks.addEventListener(b, [&](rt::MouseEvent& e) {
        calls.push_back("tap");
        releaseX = e.stageX();
    });
    input_.mouseDown(10, 10);
    EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, 0.7) << "pressed: 70 % brightness";
    input_.mouseMove(60, 60);  // within the object: no leave
    input_.mouseUp(60, 60);
    EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, 1);
    // The clock has not moved since the release, so running the due timers must not find the tap
    // yet.
    rt::timers().runDue();
    EXPECT_TRUE(calls.empty()) << "never inside the input event";
    advance(1);
    ASSERT_EQ(calls.size(), 1u);
    // The tap gets the position of the release (60), not that of the press (10).
    EXPECT_DOUBLE_EQ(releaseX, 60);
}

TEST_F(ClickTest, LeavingCancelsThePressForGood) {
    auto b = box(0, 0);
    clicks.addEventListener(b, record("tap"));
    clicks.addEventListenerOut(b, record("out"));
    input_.mouseDown(10, 10);
    input_.mouseMove(300, 300);
    EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, 1) << "resting brightness at the leave";
    // Coming back and releasing over the sprite does not revive the press, so the list below holds
    // the leave and no tap.
    input_.mouseMove(10, 10);
    input_.mouseUp(10, 10);
    advance(5);
    EXPECT_EQ(calls, std::vector<std::string>{"out:rollOut"});

    calls.clear();
    input_.mouseDown(300, 300);  // pressed elsewhere, released on the object
    input_.mouseMove(10, 10);
    input_.mouseUp(10, 10);
    advance(5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ClickTest, PressAndPressReleaseRegistrationsAndTheFirstWins) {
    auto down = box(0, 0);
    auto downUp = box(200, 0);
    clicks.addEventListenerDown(down, record("down"));
    clicks.addEventListenerDownUp(downUp, record("d1"), record("d2"));
    clicks.addEventListener(downUp, record("late"));  // refused, but resets the press brightness
    clicks.setDownMeido(down.get(), 0);
    input_.mouseDown(10, 10);
    input_.mouseUp(10, 10);
    input_.mouseDown(210, 10);
    input_.mouseUp(210, 10);
    advance(2);
    // The missing "late" shows that the second registration on the same sprite was refused. The
    // press-only sprite adds nothing for its release.
    EXPECT_EQ(calls, (std::vector<std::string>{"down:mouseDown", "d1:mouseDown", "d2:mouseUp"}));
    input_.mouseDown(10, 10);
    EXPECT_DOUBLE_EQ(down->colorTransform().redMultiplier, 1) << "press brightness 0 changes nothing";
    input_.mouseUp(10, 10);
}

TEST_F(ClickTest, BrightnessMultipliersAndOffsets) {
    struct Case {
        double lightness, multiplier, offset;
    };
    // The multiplier is 1 - |lightness|, and only a positive lightness adds an offset, 255 times
    // its value. So 0.5 gives 0.5 and 127.5, while -0.3 gives 0.7 and 0.
    const Case cases[] = {{-0.3, 0.7, 0}, {0, 1, 0}, {0.5, 0.5, 127.5}, {-1, 0, 0}, {1, 0, 255}};
    auto b = box(0, 0);
    // Set before any tint, so that a tint replacing the whole colour transform instead of its
    // colour part would be noticed.
    b->setAlpha(0.5);
    clicks.addEventListener(b, record("tap"));
    for (const Case& c : cases) {
        clicks.setDefaultMeido(b.get(), c.lightness);
        const rt::ColorTransform& ct = b->colorTransform();
        EXPECT_DOUBLE_EQ(ct.greenMultiplier, c.multiplier) << c.lightness;
        EXPECT_DOUBLE_EQ(ct.blueOffset, c.offset) << c.lightness;
        EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.5) << "alpha is kept";
    }
    // Invisible hit areas, drag tracks and unregistered objects are never tinted.
    auto hidden = box(200, 0);
    hidden->setAlpha(0);
    clicks.addEventListener(hidden, record("hidden"));
    auto track = box(400, 0);
    clicks.addEventListenerMove(track, record("move"));
    auto loose = box(0, 200);
    clicks.setDefaultMeido(loose.get(), -0.5);
    input_.mouseDown(210, 10);
    input_.mouseUp(210, 10);
    // The track is still held down during the three checks, so a press tint on it would show.
    input_.mouseDown(410, 10);
    EXPECT_TRUE(hidden->colorTransform().colorIsIdentity());
    EXPECT_TRUE(track->colorTransform().colorIsIdentity());
    EXPECT_TRUE(loose->colorTransform().colorIsIdentity());
    input_.mouseUp(410, 10);
}

TEST_F(ClickTest, RemoveAllDropsTheControlsBelowAScreen) {
    auto popup = box(0, 0, 400);
    auto button = box(10, 10, 50, popup.get());
    // Two levels below the popup, so the removal has to go down the whole tree and not just the
    // direct children.
    auto inner = box(0, 0, 20, button.get());
    auto moved = box(100, 100, 50, popup.get());
    clicks.addEventListener(popup, record("popup"));
    clicks.setKey(popup, 5);
    clicks.addEventListener(button, record("button"));
    clicks.addEventListener(inner, record("inner"));
    clicks.addEventListener(moved, record("moved"));
    popup->removeChild(moved.get());  // detached before its screen closes: keeps its record
    stage_->addChild(moved);
    clicks.removeEventListenerAll(popup.get());
    EXPECT_TRUE(clicks.hitCheck(popup.get()));
    EXPECT_FALSE(clicks.hitCheck(button.get()));
    EXPECT_FALSE(clicks.hitCheck(inner.get()));
    EXPECT_TRUE(clicks.hitCheck(moved.get()));
    // This point is on the popup but outside the button (10 to 60) and the moved sprite (100 to
    // 150), so the popup itself is the target.
    input_.mouseDown(300, 300);
    input_.mouseUp(300, 300);
    advance(2);
    EXPECT_TRUE(calls.empty()) << "the screen's own record has no callbacks left";
    // The emptied record accepts a new listener, where one that still had callbacks would refuse
    // it.
    clicks.addEventListener(popup, [&](rt::MouseEvent& e) { calls.push_back(std::to_string(clicks.getKey(e))); });
    input_.mouseDown(300, 300);
    input_.mouseUp(300, 300);
    advance(2);
    EXPECT_EQ(calls, std::vector<std::string>{"5"}) << "its key survived";
}

TEST_F(ClickTest, KeysAnswerForTheEventTargetOnly) {
    auto b = box(0, 0);
    auto child = box(0, 0, 50, b.get());
    clicks.setKey(b, 7);
    std::vector<int> keys;
    clicks.addEventListener(b, [&](rt::MouseEvent& e) { keys.push_back(clicks.getKey(e)); });
    // The press lands on the child, which has no key. The event still reaches the listener on the
    // parent, but the key asked for is the child's, hence 0.
    input_.mouseDown(10, 10);
    input_.mouseUp(10, 10);
    // With its children shut out, the parent becomes the target and its key 7 is found. The first
    // tap is still waiting for its timer here, yet it reports 0, because its target was settled
    // when the input came.
    b->setMouseChildren(false);
    input_.mouseDown(10, 10);
    input_.mouseUp(10, 10);
    advance(2);
    EXPECT_EQ(keys, (std::vector<int>{0, 7}));
}

TEST_F(ClickTest, ATapDroppedWithinTheDeferralStillRuns) {
    auto b = box(0, 0);
    clicks.addEventListener(b, record("tap"));
    input_.mouseDown(10, 10);
    input_.mouseUp(10, 10);
    // The release has already scheduled the tap, so dropping the record now empties the registry
    // without cancelling the call.
    clicks.removeEventListener(b.get());
    advance(1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(clicks.size(), 0u);
}

TEST_F(ClickTest, TheDragPollRunsOncePerFrameWhileMoved) {
    auto track = box(0, 0, 400);
    std::vector<double> ys;
    clicks.addEventListenerMove(track, [&](rt::MouseEvent& e) { ys.push_back(e.stageY()); });
    input_.mouseDown(10, 10);
    frame();
    frame();
    EXPECT_TRUE(ys.empty()) << "holding still on whole units";
    input_.mouseMove(10, 30);
    frame();
    // No move comes before this second frame, yet the poll reports the last position again, which
    // gives two entries of 30.
    frame();
    EXPECT_EQ(ys, (std::vector<double>{30, 30}));
    // The button is still down, so it is this call and not a release that ends the polling.
    clicks.moveTimerStopAll();
    frame();
    EXPECT_EQ(ys.size(), 2u);
    input_.mouseUp(10, 30);
}
