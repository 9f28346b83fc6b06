#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/MainThread.h"
#include "runtime/NativeApplication.h"
#include "runtime/Sprite.h"
#include "runtime/Timers.h"
#include "support/StageFixture.h"

using namespace rt;
using testsupport::StageTest;

namespace {

// Logs its timeline steps and frame scripts; `onAdvance` runs inside its timeline step.
class Clip : public Sprite {
public:
    Clip(std::string n, std::vector<std::string>& log) : log_(log) {
        setName(std::move(n));
        setFrameWork(true);  // it steps on every frame
    }
    void advanceTimeline() override {
        log_.push_back("advance " + name());
        if (onAdvance) onAdvance();
    }
    void runFrameScripts() override { log_.push_back("script " + name()); }
    std::function<void()> onAdvance;

private:
    std::vector<std::string>& log_;
};

}  // namespace

class FrameLoopTest : public StageTest {};

TEST_F(FrameLoopTest, OneFrameRunsTheStepsInOrder) {
    std::vector<std::string> log;
    auto a = stage_->add(std::make_shared<Clip>("a", log));
    auto a1 = a->add(std::make_shared<Clip>("a1", log));
    auto b = stage_->add(std::make_shared<Clip>("b", log));
    auto offList = std::make_shared<Clip>("off", log);  // off the display list: ENTER_FRAME only
    for (auto* o : {static_cast<DisplayObject*>(a.get()), static_cast<DisplayObject*>(b.get()),
                    static_cast<DisplayObject*>(offList.get())}) {
        o->addEventListener(Event::ENTER_FRAME, [&log, o](Event&) { log.push_back("enterFrame " + o->name()); });
    }
    loop_.onInput = [&](bool due) { log.push_back(due ? "input (frame)" : "input"); };
    loop_.onRender = [&] { log.push_back("render"); };
    rt::postToMain([&] { log.push_back("posted"); });
    timers().setTimeout(0, [&] { log.push_back("timer"); });
    EXPECT_TRUE(loop_.step());
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "input (frame)", "timer", "advance a", "advance a1", "advance b",
                                             "enterFrame a", "enterFrame b", "enterFrame off", "script a", "script a1",
                                             "script b", "render"}));
    // Between frames only the input and timer steps run.
    log.clear();
    clock_.advance(10);
    EXPECT_FALSE(loop_.step());
    EXPECT_EQ(log, (std::vector<std::string>{"input"}));
}

TEST_F(FrameLoopTest, StepsThatRemoveOrAddChildrenDuringTheWalkAreSafe) {
    std::vector<std::string> log;
    auto holder = stage_->add(std::make_shared<Sprite>());
    auto first = holder->add(std::make_shared<Clip>("first", log));
    auto doomed = std::make_shared<Clip>("doomed", log);  // destroyed by first's step before its turn
    auto leaver = std::make_shared<Clip>("leaver", log);  // moved elsewhere by first's step
    auto inner = std::make_shared<Clip>("inner", log);    // a child of doomed: gone with it
    doomed->addChild(inner);
    holder->addChild(doomed);
    holder->addChild(leaver);
    auto last = holder->add(std::make_shared<Clip>("last", log));
    std::weak_ptr<Clip> doomedWeak = doomed;
    doomed.reset();
    auto elsewhere = std::make_shared<Sprite>();
    first->onAdvance = [&] {
        holder->removeChildAt(1);  // the last owner of doomed: it dies here
        elsewhere->addChild(leaver);
        holder->addChild(std::make_shared<Clip>("newcomer", log));
        first->onAdvance = nullptr;
    };
    // The last clip removes itself and its holder from the list while its own step runs.
    last->onAdvance = [&] {
        stage_->removeChild(holder.get());
        holder.reset();
    };
    frame();
    EXPECT_TRUE(doomedWeak.expired());
    const std::vector<std::string> advanced(log.begin(), log.begin() + 2);
    EXPECT_EQ(advanced, (std::vector<std::string>{"advance first", "advance last"}))
        << "removed children are skipped, newcomers wait for the next frame";
    EXPECT_EQ(std::count(log.begin(), log.end(), "script first"), 0) << "the holder left the list before step 5";
}

TEST_F(FrameLoopTest, EnterFrameSkipsDeadObjectsAndNewcomersWait) {
    int late = 0, victimCalls = 0;
    std::shared_ptr<Sprite> killer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> victim = std::make_shared<Sprite>();  // visited after the killer
    std::shared_ptr<Sprite> newcomer;
    killer->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        victim.reset();  // destroys an object that is still to be visited
        if (!newcomer) {
            newcomer = std::make_shared<Sprite>();
            newcomer->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++late; });
        }
    });
    victim->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++victimCalls; });
    frame();
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(late, 0);
    frame();
    EXPECT_EQ(late, 1);
}

TEST_F(FrameLoopTest, FramesKeepADeadlineCadence) {
    std::vector<int64_t> at;
    stage_->addEventListener(Event::ENTER_FRAME, [&](Event&) { at.push_back(getTimer()); });
    // Iterate every millisecond for one second at 20 fps.
    for (int ms = 0; ms < 1000; ++ms) {
        loop_.step();
        clock_.advance(1);
    }
    ASSERT_EQ(at.size(), 20u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 50);
    // The start-up gate "2 frames within 100 ms" holds for any window started in a frame.
    EXPECT_LE(at[2] - at[0], 100);

    // A frame that takes 130 ms restarts the cadence from the late frame: no burst of catch-up frames.
    at.clear();
    bool slow = true;
    stage_->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (slow) clock_.advance(130);
        slow = false;
    });
    for (int ms = 0; ms < 400; ++ms) {
        loop_.step();
        clock_.advance(1);
    }
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 2; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 50);
}

TEST_F(FrameLoopTest, FrameRateZeroPausesFramesNotTimersOrPollers) {
    int frames = 0, timerRuns = 0, polls = 0;
    stage_->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    const uint64_t poller = addPoller([&] { ++polls; });
    timers().setInterval(100, [&] { ++timerRuns; });
    stage_->setFrameRate(0);
    EXPECT_EQ(loop_.msUntilNextFrame(), -1);
    for (int i = 0; i < 50; ++i) {
        loop_.step();
        clock_.advance(20);
    }
    EXPECT_EQ(frames, 0);
    EXPECT_GE(timerRuns, 9);
    EXPECT_EQ(polls, 50);
    stage_->setFrameRate(20);
    loop_.step();
    EXPECT_EQ(frames, 1);  // resumes at once
    removePoller(poller);
}

// A waiting window sleeps until the next frame is due, or less only when a timer, a posted callback
// or a poller asks for it; with nothing due it sleeps until an event comes.
TEST_F(FrameLoopTest, TheLoopWakesForTheNextFrameOrWhatAsksSooner) {
    stage_->setFrameRate(20);  // a frame every 50 ms
    ASSERT_TRUE(loop_.step());
    clock_.advance(10);
    EXPECT_EQ(loop_.msUntilNextWake(), 40) << "nothing else: the next frame";
    const Timers::Id timer = timers().setTimeout(15, [] {});
    EXPECT_EQ(loop_.msUntilNextWake(), 15) << "a timer due first";
    timers().cancel(timer);
    int64_t pace = -1;
    int polls = 0;
    const uint64_t hinted = addPoller([&] { ++polls; }, [&] { return pace; });
    EXPECT_EQ(loop_.msUntilNextWake(), 40) << "an idle poller asks for nothing";
    pace = 5;
    EXPECT_EQ(loop_.msUntilNextWake(), 5) << "a poller with work due";
    pace = -1;
    rt::postToMain([] {});
    EXPECT_EQ(loop_.msUntilNextWake(), 0) << "a posted callback runs at once";
    EXPECT_FALSE(loop_.step());
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(loop_.msUntilNextWake(), 40);
    const uint64_t plain = addPoller([] {});
    EXPECT_EQ(loop_.msUntilNextWake(), kPollerDefaultMs) << "a poller that tells nothing keeps the old pace";
    removePoller(plain);
    stage_->setFrameRate(0);
    EXPECT_EQ(loop_.msUntilNextWake(), -1) << "paused with nothing due";
    removePoller(hinted);
}

TEST_F(FrameLoopTest, ExitSendsDeactivateThenExitingByPriority) {
    NativeApplication& app = NativeApplication::instance();
    std::vector<std::string> log;
    app.addEventListener(
        Event::DEACTIVATE, [&](Event&) { log.push_back("deactivate low"); }, -999999);
    app.addEventListener(
        Event::DEACTIVATE, [&](Event&) { log.push_back("deactivate high"); }, 999999);
    app.addEventListener(Event::DEACTIVATE, [&](Event&) { log.push_back("deactivate 0"); });
    app.addEventListener(Event::ACTIVATE, [&](Event&) { log.push_back("activate"); });
    app.addEventListener(Event::EXITING, [&](Event&) {
        log.push_back("exiting");
        app.exit(3);
    });
    app.requestDeactivate();
    app.requestDeactivate();  // no change: no second event
    app.requestActivate();
    app.requestExit();
    loop_.step();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate high", "deactivate 0", "deactivate low", "activate",
                                             "deactivate high", "deactivate 0", "deactivate low", "exiting"}));
    EXPECT_TRUE(app.exitRequested());
    EXPECT_EQ(app.exitCode(), 3);
}
