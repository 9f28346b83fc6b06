/*
 * Exercises a single sound record without a manager: its volume envelope, its play count and the
 * release of its decoded data. Breakpoints given in milliseconds become a table with one level per
 * 100 ms step, and sound_loop carries the level of the current position to the channel as the fake
 * clock advances. The table holds raw levels; the master volume is multiplied in only on the way
 * to the channel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound/MySound.h"
#include "sound/SoundFixture.h"

namespace {

class MySoundTest : public soundtest::SoundFixture {
protected:
    /// Steps `rec` once per 50-ms frame for `n` frames, as the per-frame driver does.
    void stepFrames(city::MySound& rec, int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            if (rec.isPlay()) rec.sound_loop();
        }
    }
    // Needs a live channel; the record drops its own when the last play ends.
    double channelVol(const city::MySound& rec) { return rec.soundChannel()->soundTransform().volume; }
};

TEST_F(MySoundTest, EnvelopeBreakpointsAndTable) {
    writeSound("Env", 10000);  // 100 steps
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> inserts;  // (ms, level); ms -1: start, -2: end
        std::vector<int> pos;
        std::vector<std::pair<int, double>> levels;  // (step, level); -1 = none
        bool loop;
    };
    // A 10000 ms sound has steps 0 to 100. A level halfway between breakpoints is interpolated:
    // 0.2 at step 0 and 0.8 at step 100 give 0.5 at step 50. An insert at 30 ms moves up to step
    // 1, one at 99999 ms moves back to step 100, and -0.5 is raised to 0. The loop flag is false
    // only where the levels never change.
    const Case cases[] = {
        {"flat start and end", {{-1, 0.4}, {-2, 0.4}}, {0, 100}, {{0, 0.4}, {50, 0.4}, {100, 0.4}}, false},
        {"ramp", {{-1, 0.0}, {-2, 1.0}}, {0, 100}, {{0, 0.0}, {25, 0.25}, {100, 1.0}}, true},
        {"start alone varies", {{-1, 0.3}}, {0}, {{0, 0.3}, {1, -1}, {100, -1}}, true},
        {"insert below 100 ms and negative level",
         {{-1, 1.0}, {30, -0.5}, {-2, 1.0}},
         {0, 1, 100},
         {{0, 1.0}, {1, 0.0}, {100, 1.0}},
         true},
        {"insert past the end is the end", {{-1, 0.2}, {99999, 0.8}}, {0, 100}, {{50, 0.5}, {100, 0.8}}, true},
        {"repeated step changes only its level",
         {{-1, 0.0}, {5000, 0.2}, {5000, 0.6}, {-2, 0.0}},
         {0, 50, 100},
         {{25, 0.3}, {50, 0.6}, {75, 0.3}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        city::MySound rec("env", "Env", 0, 1, 1.0);
        for (auto [ms, level] : c.inserts) {
            if (ms == -1)
                rec._start_vol(level);
            else if (ms == -2)
                rec._end_vol(level);
            else
                rec._insert_vol(ms, level);
        }
        EXPECT_TRUE(rec.isName());
        EXPECT_EQ(rec.soundLen(), 100);
        EXPECT_EQ(rec.posArr(), c.pos);
        ASSERT_EQ(rec.volumeArr().size(), 101u);
        for (auto [step, level] : c.levels)
            EXPECT_NEAR(rec.volumeArr()[static_cast<size_t>(step)], level, 1e-9) << step;
        EXPECT_EQ(rec.isLoop(), c.loop);
    }
}

TEST_F(MySoundTest, EnvelopeHoldsItsLastLevelPastTheLastBreakpoint) {
    writeSound("Env", 5000);
    city::MySound rec("env", "Env", 0, 1, 1.0);
    rec.changeMasterVol(0.5);
    rec._start_vol(0.2);
    // Step 5 lies halfway between 0.2 and 0.6, so the table holds 0.4 and the channel gets 0.4 x
    // 0.5 = 0.2.
    rec._insert_vol(1000, 0.6);  // steps past 10 hold no level in the table
    rec._play();
    EXPECT_DOUBLE_EQ(channelVol(rec), 0.1);  // step 0 x master volume
    stepFrames(rec, 10);                     // 500 ms: step 5
    EXPECT_NEAR(channelVol(rec), 0.2, 1e-9);
    stepFrames(rec, 40);  // 2500 ms: beyond the last breakpoint
    EXPECT_NEAR(channelVol(rec), 0.3, 1e-9);
    // The held level without the master volume, hence 0.6 while the channel plays at 0.3.
    EXPECT_NEAR(rec.getCurrentVolumeArr(), 0.6, 1e-9);
    // A table emptied by soundDelete is rebuilt from the breakpoints at the next decoding.
    rec.soundDelete();
    EXPECT_TRUE(rec.volumeArr().empty());
    rec._play();
    EXPECT_EQ(rec.volumeArr().size(), 51u);
    EXPECT_NEAR(rec.volumeArr()[5], 0.4, 1e-9);
}

TEST_F(MySoundTest, PlaysItsCountPerStartAndReleasesOnStop) {
    writeSound("Three", 300);
    city::MySound rec("three", "Three", 0, 3, 1.0);
    for (int start = 0; start < 2; ++start) {
        rec._play();
        EXPECT_TRUE(rec.isPlay());
        // Three plays of 300 ms end at 900 ms, which is frame 18. The second pass shows that each
        // start gets the full count again.
        frames(17);  // 850 ms: the third play is still running
        EXPECT_TRUE(rec.isPlay());
        frames(1);
        EXPECT_FALSE(rec.isPlay());
        EXPECT_EQ(rec.soundChannel(), nullptr);
        EXPECT_TRUE(rec.isLoaded());  // kept until the next stop
    }
    rec._play();
    frames(3);
    rec._stop();
    EXPECT_FALSE(rec.isLoaded());
    // Stopping also records the position: 3 frames of 50 ms.
    EXPECT_EQ(rec.chudanPosition(), 150);
}

}  // namespace
