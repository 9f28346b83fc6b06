// The program is deterministic: one input script on copies of one storage folder gives the same
// screenshots and the same saved state, apart from wall-clock stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/Files.h"
#include "runtime/Value.h"
#include "support/TempDirFixture.h"

namespace {

namespace fs = std::filesystem;

/// Keys whose values are wall-clock times (epoch milliseconds or seconds), or built from them.
const std::set<std::string> kStamps = {"lastTime", "lastLoginDay", "System.LastLaunch", "write_time",
                                       "grow_start_time"};

/// `v` with every member named in kStamps set to null, at any depth.
rt::Value withoutStamps(const rt::Value& v) {
    if (!v.isObject() && !v.isArray()) return v;
    rt::Value out = v.isArray() ? rt::Value::array() : rt::Value::object();
    v.forEachElement([&](uint32_t i, const rt::Value& e) { out[i] = withoutStamps(e); });
    v.forEachMember([&](std::string_view k, const rt::Value& e) {
        out[k] = kStamps.count(std::string(k)) ? rt::Value(nullptr) : withoutStamps(e);
    });
    return out;
}

/// Every file below `dir`, as paths relative to it.
std::set<fs::path> filesBelow(const fs::path& dir) {
    std::set<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir));
    return out;
}

class DeterminismTest : public testsupport::TempDirTest {
protected:
    /// Runs the program headless in `cwd` on the storage folder `storage` with `script`.
    void run(const fs::path& cwd, const fs::path& storage, const std::string& script, int frames) {
        fs::create_directories(cwd);
        std::ofstream(cwd / "script.txt") << script;
        const std::string cmd = "cd '" + cwd.string() + "' && '" POLKAMORE_PROGRAM "' --headless --frames " +
                                std::to_string(frames) + " --storage '" + storage.string() +
                                "' --input script.txt > run.log 2>&1";
        const int status = std::system(cmd.c_str());
        if (status != 0) {
            const auto log = rt::Files::readBytes(cwd / "run.log").value;
            FAIL() << cmd << " -> " << status << "\n" << std::string(log.begin(), log.end());
        }
    }
};

TEST_F(DeterminismTest, OneScriptOnCopiesOfOneFolderGivesTheSameScreensAndSaves) {
    // A city played once; the clock is then put two days ahead, so the runs below credit no time away
    // (their real start times differ).
    const fs::path seed = dir() / "seed";
    run(dir() / "seed-run", seed, "60 tap 320 500\n120 advance 172800000\n140 quit\n", 200);
    if (HasFatalFailure() || HasFailure()) return;

    const std::string script =
        "60 tap 320 500\n"
        "90 screenshot title-to-game.png\n"
        "100 press 320 480\n110 move 260 430\n120 release 260 430\n"
        "130 wheel 320 480 2\n"
        "150 screenshot moved.png\n"
        "160 deactivate\n161 activate\n"
        "200 screenshot resumed.png\n"
        "220 quit\n";
    const fs::path runs[] = {dir() / "a", dir() / "b"};
    for (const fs::path& r : runs) {
        fs::create_directories(r);
        fs::copy(seed, r / "storage", fs::copy_options::recursive);
        run(r, r / "storage", script, 300);
    }
    if (HasFailure()) return;

    for (const char* shot : {"title-to-game.png", "moved.png", "resumed.png"}) {
        SCOPED_TRACE(shot);
        const auto a = rt::Files::readBytes(runs[0] / shot), b = rt::Files::readBytes(runs[1] / shot);
        ASSERT_TRUE(a.ok());
        EXPECT_TRUE(a.value == b.value);
    }
    const auto files = filesBelow(runs[0] / "storage");
    EXPECT_EQ(files, filesBelow(runs[1] / "storage"));
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        const auto a = rt::Files::readBytes(runs[0] / "storage" / f), b = rt::Files::readBytes(runs[1] / "storage" / f);
        if (a.value == b.value) continue;
        const auto va = rt::Files::readValue(runs[0] / "storage" / f),
                   vb = rt::Files::readValue(runs[1] / "storage" / f);
        ASSERT_TRUE(va.ok() && vb.ok()) << "differing files that are not stored values";
        const rt::Value ca = withoutStamps(va.value), cb = withoutStamps(vb.value);
        std::string differing;
        for (const std::string& k : ca.keys())
            if (!(ca[k] == cb[k])) differing += " " + k;
        EXPECT_TRUE(ca == cb) << "keys that differ:" << differing;
    }
}

}  // namespace
