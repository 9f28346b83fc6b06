#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "storage/MyFileObject.h"
#include "storage/StoreFixture.h"

using city::MyFileObject;
using rt::Value;

namespace {

/// The game state's save as the child writes it: a counter and three 18 x 18 grids.
void fill(Value& data, int64_t n) {
    data["n"] = n;
    for (const char* key : {"grid", "levels", "times"}) {
        Value grid = Value::array();
        for (int r = 0; r < 18; ++r) {
            Value row = Value::array();
            for (int c = 0; c < 18; ++c) row.push(static_cast<double>(n * 1000 + r * 18 + c) + 0.5);
            grid.push(std::move(row));
        }
        data[key] = std::move(grid);
    }
}

/// The child: saves the game and archive stores in a loop, now and then from inside an operating
/// system pause (which writes the secondary copies), and reports every counter whose save completed.
[[noreturn]] void saveForever(storagetest::TestHost& host, int report) {
    auto game = MyFileObject::getLocal("game_city");
    auto archive = MyFileObject::getLocal("archive_city");
    int64_t n = game->data["n"].toInt();
    bool inPause = false;
    auto save = [&] {
        ++n;
        fill(game->data, n);
        fill(archive->data, n);
        const bool ok = game->flush() & archive->flush();
        if (ok && write(report, &n, sizeof n) != sizeof n) _exit(3);
    };
    host.stage.addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) {
        if (inPause) save();
    });
    for (int i = 0;; ++i) {
        inPause = i % 3 == 2;
        if (inPause) {
            host.notify(rt::Event::DEACTIVATE);
            host.notify(rt::Event::ACTIVATE);
        } else {
            save();
        }
    }
}

}  // namespace

class StoreCrashTest : public storagetest::StoreTest {};

TEST_F(StoreCrashTest, KilledWhileSavingReopensWithTheLastCompletedSave) {
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayUs(1000, 100000);
    int64_t gameFloor = 0, archiveFloor = 0;  // no reopening may go back behind an earlier one
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            saveForever(host, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        int64_t reported = 0, n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);

        restart();
        auto game = MyFileObject::getLocal("game_city");
        auto archive = MyFileObject::getLocal("archive_city");
        EXPECT_EQ(MyFileObject::ERROR_FLG(), 0);
        EXPECT_TRUE(host.dialogLog.empty());
        // The save in flight when the kill came may have completed without being reported.
        const int64_t g = game->data["n"].toInt(), a = archive->data["n"].toInt();
        EXPECT_GE(g, std::max(reported, gameFloor));
        EXPECT_GE(a, std::max(reported, archiveFloor));
        EXPECT_LE(a, g);
        if (reported > 0) {
            EXPECT_LE(g, reported + 1);
        }
        if (g > 0) {
            Value expected = Value::object();
            fill(expected, g);
            EXPECT_EQ(game->data["grid"], expected["grid"]);
        }
        gameFloor = g;
        archiveFloor = a;
        restart();
    }
    EXPECT_GT(gameFloor, 0);
}
