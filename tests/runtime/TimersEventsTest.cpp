/*
 * Tests timers on a fake clock, and event dispatch without one, by recording callbacks in
 * counters, lists and strings. Scheduling a timer runs nothing by itself: the clock has to move
 * and the due timers have to be run, either in two explicit steps or through the fixture's helper.
 * The dispatcher tests instead register listeners and dispatch an event directly, then compare the
 * recorded order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"
#include "support/FakeClockFixture.h"

using testsupport::FakeClockTest;

// Adds nothing to the fixture; it gives these tests their own suite name.
class TimersTest : public FakeClockTest {};

TEST_F(TimersTest, RunInDueOrderThenCreationOrder) {
    std::vector<int> order;
    rt::timers().setTimeout(5, [&] { order.push_back(3); });
    rt::timers().setTimeout(1, [&] { order.push_back(1); });
    rt::timers().setTimeout(1, [&] { order.push_back(2); });
    advance(0);
    EXPECT_TRUE(order.empty());
    // One jump makes all three due in the same run, so the order comes from due times 1, 1 and 5,
    // with ties going to the timer created first.
    clock_.advance(10);
    rt::timers().runDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rt::timers().size(), 0u);
}

// The inner timer has no delay and is due at once, yet the current run leaves it alone. Otherwise
// a callback that keeps rescheduling itself with zero delay would never let the run end.
TEST_F(TimersTest, TimerAddedByCallbackWaitsForNextRun) {
    int fired = 0;
    rt::timers().setTimeout(0, [&] {
        ++fired;
        rt::timers().setTimeout(0, [&] { ++fired; });
    });
    rt::timers().runDue();
    EXPECT_EQ(fired, 1);
    rt::timers().runDue();
    EXPECT_EQ(fired, 2);
}

TEST_F(TimersTest, ExpiredGuardDropsCallback) {
    int fired = 0;
    auto owner = std::make_unique<rt::Lifetime>();
    rt::timers().setTimeout(
        1, [&] { ++fired; }, owner->token());
    owner.reset();
    advance(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(rt::timers().size(), 0u);
}

TEST_F(TimersTest, CountedTimerCompletesAndDestroyedTimerCancels) {
    int ticks = 0, done = 0;
    {
        rt::Timer t(100, 3);
        t.onTimer = [&] { ++ticks; };
        t.onComplete = [&] { ++done; };
        t.start();
        // Moving in steps of 50 gives each 100 ms period its own run; the limit of three then ends
        // the timer long before the 1000 ms are over.
        advance(1000, 50);
        EXPECT_EQ(ticks, 3);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.running());
    }
    auto t = std::make_unique<rt::Timer>(10);
    t->onTimer = [&] { ++ticks; };
    t->start();
    t.reset();
    advance(100);
    // The counter is shared with the first timer, so a value still at 3 shows the destroyed one
    // never ticked.
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimersTest, IntervalSkipsMissedPeriods) {
    int ticks = 0;
    rt::timers().setInterval(100, [&] { ++ticks; });
    // Ten periods pass before a single run, which ticks once instead of catching up ten times.
    clock_.advance(1000);
    rt::timers().runDue();
    EXPECT_EQ(ticks, 1);
    advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(EventDispatcherTest, PriorityThenSubscriptionOrder) {
    rt::EventDispatcher d;
    std::string seen;
    d.addEventListener(
        "x", [&](rt::Event&) { seen += "a"; }, 0);
    d.addEventListener(
        "x", [&](rt::Event&) { seen += "b"; }, 5);
    d.addEventListener(
        "x", [&](rt::Event&) { seen += "c"; }, 0);
    d.addEventListener(
        "x", [&](rt::Event&) { seen += "d"; }, 5);
    rt::Event e("x");
    EXPECT_TRUE(d.dispatchEvent(e));
    EXPECT_EQ(seen, "bdac");
}

TEST(EventDispatcherTest, RemovalDuringDispatchAndWeakOwners) {
    rt::EventDispatcher d;
    std::string seen;
    rt::EventDispatcher::ListenerId second = 0;
    d.addEventListener("x", [&](rt::Event&) {
        seen += "1";
        // The variable is captured by reference, so it holds the id assigned after this listener
        // was registered. Removal takes effect within the running dispatch.
        d.removeEventListener(second);
    });
    second = d.addEventListener("x", [&](rt::Event&) { seen += "2"; });
    auto owner = std::make_unique<rt::Lifetime>();
    d.addEventListener(
        "x", [&](rt::Event&) { seen += "3"; }, 0, false, owner->token());
    rt::Event e1("x");
    d.dispatchEvent(e1);
    EXPECT_EQ(seen, "13");
    owner.reset();
    rt::Event e2("x");
    d.dispatchEvent(e2);
    EXPECT_EQ(seen, "131");
}

TEST(EventDispatcherTest, DataEventCarriesPayloadAndStopImmediate) {
    rt::EventDispatcher d;
    int got = 0, later = 0;
    d.addEventListener("gem", [&](rt::Event& e) {
        got = std::any_cast<int>(static_cast<rt::DataEvent&>(e).data);
        e.stopImmediatePropagation();
    });
    d.addEventListener("gem", [&](rt::Event&) { ++later; });
    rt::DataEvent e("gem", 42);
    d.dispatchEvent(e);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(later, 0);
}
