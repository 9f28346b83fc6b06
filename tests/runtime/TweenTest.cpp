#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/Tween.h"
#include "runtime/Tweens.h"
#include "support/FakeClockFixture.h"

namespace {

using rt::Ease;
using rt::Tween;

struct Box {
    double x = 0, y = 0, sy = 1;
};

class TweenTest : public testsupport::FakeClockTest {
protected:
    ~TweenTest() override { rt::tweens().clear(); }
    Tween::Property px() {
        return {[this] { return box.x; }, [this](double v) { box.x = v; }};
    }
    Tween::Property py() {
        return {[this] { return box.y; }, [this](double v) { box.y = v; }};
    }
    Tween::Property psy() {
        return {[this] { return box.sy; }, [this](double v) { box.sy = v; }};
    }
    /// Runs `frames` frames of `ms` each on the fake clock, ticking the player once per frame.
    void frames(int n, int64_t ms = 50) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(ms);
            rt::tweens().tick();
        }
    }
    Box box;
};

TEST(EaseTest, CurvesAtChosenPoints) {
    struct Case {
        const char* name;
        double t, want;
    };
    const Case cases[] = {
        {"linear", 0.3, 0.3},          {"quartInOut", 0.25, 0.03125},   {"quartInOut", 0.5, 0.5},
        {"quartInOut", 0.75, 0.96875}, {"backInOut", 0.25, -0.0996818}, {"backInOut", 0.75, 1.0996818},
        {"circOut", 0.1, 0.4358899},   {"circOut", 0.5, 0.8660254},     {"cubicIn", 0.5, 0.125},
        {"backOut", 0.5, 1.0876975},   {"bounceOut", 0.5, 0.765625},
    };
    for (const auto& c : cases) {
        auto fn = Ease::byName(c.name);
        ASSERT_NE(fn, nullptr) << c.name;
        EXPECT_NEAR(fn(c.t), c.want, 1e-6) << c.name << " at " << c.t;
    }
    for (const char* name :
         {"linear",     "quadIn",       "quadOut",   "quadInOut",  "cubicOut",  "cubicInOut", "quartIn",
          "quartOut",   "quintIn",      "quintOut",  "quintInOut", "sineIn",    "sineOut",    "sineInOut",
          "expoIn",     "expoOut",      "expoInOut", "circIn",     "circInOut", "backIn",     "elasticIn",
          "elasticOut", "elasticInOut", "bounceIn",  "bounceInOut"}) {
        auto fn = Ease::byName(name);
        ASSERT_NE(fn, nullptr) << name;
        EXPECT_NEAR(fn(0), 0, 1e-9) << name;
        EXPECT_NEAR(fn(1), 1, 1e-9) << name;
    }
    EXPECT_EQ(Ease::byName("wobble"), nullptr);
}

// The mayor's-house press bounce: at once to 0.88, then back ease-in-out to 1 over 0.25 s.
TEST_F(TweenTest, SetThenBackInOutAtChosenTimes) {
    auto t = Tween::sequence({Tween::set({{psy(), 0.88}}), Tween::to(0.25, {{psy(), 1}}, Ease::backInOut)});
    t->play();
    EXPECT_DOUBLE_EQ(box.sy, 0.88);  // the set runs at play time, before any frame
    frames(1);                       // 0.05 s: a fifth of the way, pulled back below the start
    EXPECT_NEAR(box.sy, 0.86889332, 1e-7);
    frames(1, 75);  // 0.125 s: half way
    EXPECT_NEAR(box.sy, 0.94, 1e-9);
    frames(1, 75);  // 0.2 s: past the end value
    EXPECT_NEAR(box.sy, 1.01110668, 1e-7);
    EXPECT_TRUE(t->isPlaying());
    frames(1);
    EXPECT_DOUBLE_EQ(box.sy, 1);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(rt::tweens().size(), 0u);
}

// Start values are read when a step begins, and time left over by one step flows into the next.
TEST_F(TweenTest, SequenceChainsStartValuesAndCarriesTime) {
    box.y = 42;
    auto t = Tween::sequence({Tween::to(0.1, {{py(), 40}}), Tween::to(0.5, {{py(), 21}}, Ease::quartInOut)});
    t->play();
    frames(1, 75);  // 0.075 s: three quarters of the crouch
    EXPECT_NEAR(box.y, 40.5, 1e-9);
    frames(1, 150);  // 0.225 s: the rise is 0.125 s in, a quarter of the way
    EXPECT_NEAR(box.y, 40 - 19 * 0.03125, 1e-9);
    frames(1, 500);
    EXPECT_DOUBLE_EQ(box.y, 21);
}

TEST_F(TweenTest, ParallelEndsWithTheLongestAndDelaysShiftTheStart) {
    int done = 0;
    auto t = Tween::parallel({Tween::to(0.2, {{px(), 10}}), Tween::delayed(0.1, Tween::to(0.2, {{py(), 20}}))});
    t->onComplete = [&] { ++done; };
    t->play();
    frames(2);  // 0.1 s
    EXPECT_DOUBLE_EQ(box.x, 5);
    EXPECT_DOUBLE_EQ(box.y, 0);
    frames(2);  // 0.2 s
    EXPECT_DOUBLE_EQ(box.x, 10);
    EXPECT_DOUBLE_EQ(box.y, 10);
    EXPECT_EQ(done, 0);
    frames(2);  // 0.3 s
    EXPECT_DOUBLE_EQ(box.y, 20);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, RepeatsCountAndEndless) {
    int calls = 0;
    auto counted = Tween::repeat(Tween::sequence({Tween::wait(0.1), Tween::call([&] { ++calls; })}), 3);
    counted->play();
    frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(counted->isPlaying());

    // The hop of a selected building: two hops and a rest per 2.6 s round, without end.
    int hops = 0;
    box.y = 0;
    auto hop = Tween::sequence({Tween::set({{py(), 42}, {psy(), 1}}), Tween::to(0.1, {{py(), 40}, {psy(), 0.95}}),
                                Tween::to(0.5, {{py(), 21}, {psy(), 1}}, Ease::quartInOut),
                                Tween::call([&] { ++hops; }), Tween::to(0.2, {{py(), 40}, {psy(), 0.95}})});
    auto endless =
        Tween::repeat(Tween::sequence({Tween::repeat(hop, 2), Tween::to(0.1, {{psy(), 1}}), Tween::wait(0.9)}), 0);
    endless->play();
    EXPECT_DOUBLE_EQ(box.y, 42);
    frames(12);  // 0.6 s: top of the first hop
    EXPECT_DOUBLE_EQ(box.y, 21);
    EXPECT_EQ(hops, 1);
    frames(40);  // 2.6 s: a new round has just begun
    EXPECT_EQ(hops, 2);
    EXPECT_DOUBLE_EQ(box.y, 42);
    EXPECT_DOUBLE_EQ(box.sy, 1);
    frames(52 * 2);  // two more rounds
    EXPECT_EQ(hops, 6);
    EXPECT_TRUE(endless->isPlaying());
    EXPECT_TRUE(std::isinf(endless->duration()));
}

TEST_F(TweenTest, StopKeepsValuesAndCompleteJumpsToTheEnd) {
    int calls = 0, done = 0;
    auto t = Tween::sequence({Tween::to(1, {{px(), 100}}), Tween::call([&] { ++calls; }), Tween::to(1, {{py(), 50}})});
    t->onComplete = [&] { ++done; };
    t->play();
    frames(5);  // 0.25 s
    t->stop();
    frames(5);
    EXPECT_DOUBLE_EQ(box.x, 25);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(done, 0);

    t->play();  // restarts from the beginning, from the values shown now
    frames(2);  // 0.1 s: 25 + 75 * 0.1
    EXPECT_DOUBLE_EQ(box.x, 32.5);
    t->complete();
    EXPECT_DOUBLE_EQ(box.x, 100);
    EXPECT_DOUBLE_EQ(box.y, 50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(done, 1);
    t->complete();  // no longer playing: nothing happens
    EXPECT_EQ(done, 1);

    // An endless repeat jumped to its end finishes its current round.
    int rounds = 0;
    auto e = Tween::repeat(Tween::sequence({Tween::to(0.2, {{px(), 0}}), Tween::call([&] { ++rounds; })}), 0);
    e->play();
    frames(1);
    e->complete();
    EXPECT_EQ(rounds, 1);
    EXPECT_DOUBLE_EQ(box.x, 0);
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(TweenTest, CallbacksMayStopOrRestartTheirOwnTween) {
    int calls = 0;
    Tween::Ptr t;
    t = Tween::sequence({Tween::wait(0.1), Tween::call([&] {
                             if (++calls == 1) t->stop();
                         }),
                         Tween::to(0.1, {{px(), 9}})});
    t->play();
    frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(box.x, 0);  // the steps after the stop never ran

    int rounds = 0;
    Tween::Ptr r;
    r = Tween::sequence({Tween::wait(0.1), Tween::call([&] {
                             if (++rounds < 3) r->play();
                         })});
    r->play();
    frames(10);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(r->isPlaying());
}

TEST_F(TweenTest, GuardedTweenIsDroppedWhenItsOwnerDies) {
    int calls = 0;
    auto owner = std::make_unique<rt::Lifetime>();
    auto t = Tween::delayed(0.1, Tween::call([&] { ++calls; }))->guard(owner->token());
    t->play();
    owner.reset();
    frames(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rt::tweens().size(), 0u);

    // A property bound to a dead object reads 0 and ignores writes.
    auto b = std::make_shared<Box>();
    struct Obj {
        double v = 3;
        double get() const { return v; }
        void put(double x) { v = x; }
    };
    auto o = std::make_shared<Obj>();
    auto p = Tween::Property::of(o, &Obj::get, &Obj::put);
    EXPECT_DOUBLE_EQ(p.get(), 3);
    o.reset();
    EXPECT_DOUBLE_EQ(p.get(), 0);
    p.set(5);  // no crash
}

}  // namespace

#include "runtime/FrameLoop.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TweenProps.h"

namespace {

// Tweens of display objects run on the frame loop's per-frame event: at 20 frames per second a
// 0.2 s move takes four frames, and a tween tied to an object goes with it.
TEST_F(TweenTest, DisplayObjectTweensTickOncePerFrame) {
    auto stage = std::make_shared<rt::Stage>();
    rt::FrameLoop loop(*stage);
    auto sprite = std::make_shared<rt::Sprite>();
    stage->addChild(sprite);
    loop.step();  // the first frame runs at once
    auto t = Tween::parallel({Tween::to(0.2, {{rt::TweenProps::x(sprite), 100}}),
                              Tween::to(0.2, {{rt::TweenProps::alpha(sprite), 0}})})
                 ->guard(sprite);
    t->play();
    std::vector<double> xs;
    for (int i = 0; i < 4; ++i) {
        clock_.advance(50);
        ASSERT_TRUE(loop.step());
        xs.push_back(sprite->x());
    }
    ASSERT_EQ(xs.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], 25.0 * (i + 1), 1e-9) << "frame " << i + 1;
    EXPECT_DOUBLE_EQ(sprite->alpha(), 0);
    EXPECT_FALSE(t->isPlaying());

    auto bounce = Tween::sequence({Tween::set({{rt::TweenProps::scaleX(sprite), 0.88}}),
                                   Tween::to(0.25, {{rt::TweenProps::scaleX(sprite), 1}}, Ease::backInOut)})
                      ->guard(sprite);
    bounce->play();
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 0.88);
    stage->removeChild(sprite);
    sprite.reset();  // the object dies: the player drops its tween at the next frame
    clock_.advance(50);
    loop.step();
    EXPECT_EQ(rt::tweens().size(), 0u);
}

}  // namespace
