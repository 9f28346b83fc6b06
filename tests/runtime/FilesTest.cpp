/*
 * Checks file storage inside a temporary directory made for each test. Values, raw bytes and
 * integers are written and read back, and failed reads report distinct errors. A write either
 * replaces the old file or leaves it as it was, which is tested by making chosen steps of a write
 * fail. The remaining tests cover copying and deleting, keeping relative paths inside a base
 * directory, and how overrides and the environment decide the standard directories.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files.h"
#include "support/TempDirFixture.h"

namespace fs = std::filesystem;
using rt::Files;
using Bytes = std::vector<uint8_t>;

class FilesTest : public testsupport::TempDirTest {
protected:
    // Names in the directory, to see that no temporary file is left behind.
    std::vector<std::string> names(const fs::path& d) {
        // Directory iteration has no guaranteed order, so the result can be compared directly only
        // when a single entry is expected.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(FilesTest, WritesAndReadsValuesBytesAndIntegers) {
    const fs::path value = dir() / "a" / "b" / "record";  // parent directories are created
    const rt::Value record = rt::Value::object({{"savelastIterator", 3}, {"list", rt::Value::array({1, "x"})}});
    ASSERT_TRUE(Files::writeValue(value, record));
    auto read = Files::readValue(value);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.value, record);

    const fs::path marker = dir() / "marker";
    ASSERT_TRUE(Files::writeInt32(marker, 1));
    // Integers are stored as four bytes, highest first, whatever the byte order of the machine.
    EXPECT_EQ(Files::readBytes(marker).value, (Bytes{0, 0, 0, 1}));
    ASSERT_TRUE(Files::writeInt32(marker, -2));
    EXPECT_EQ(Files::readInt32(marker).value, -2);
    EXPECT_EQ(Files::size(marker), 4u);

    ASSERT_TRUE(Files::writeBytes(marker, Bytes{1, 2}));
    // Two bytes are too few for an integer, and this is reported instead of returning a partial
    // number.
    EXPECT_EQ(Files::readInt32(marker).error, Files::Error::Truncated);
    const auto first = Files::readValue(marker);  // one value is read: null; what follows is not examined
    EXPECT_TRUE(first.ok() && first.value.isNull());
}

TEST_F(FilesTest, ReadsReportWhatWentWrong) {
    EXPECT_EQ(Files::readBytes(dir() / "none").error, Files::Error::NotFound);
    EXPECT_EQ(Files::readValue(dir() / "none").error, Files::Error::NotFound);
    // A directory exists but cannot be read as a file, so the error differs from that for a
    // missing path.
    EXPECT_EQ(Files::readBytes(dir()).error, Files::Error::Io);
    ASSERT_TRUE(Files::writeBytes(dir() / "cut", Bytes{0x06, 0x07, 'a'}));
    EXPECT_EQ(Files::readValue(dir() / "cut").error, Files::Error::Truncated);
    ASSERT_TRUE(Files::writeBytes(dir() / "bad", Bytes{0x42}));
    EXPECT_EQ(Files::readValue(dir() / "bad").error, Files::Error::Malformed);
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFile) {
    const fs::path file = dir() / "prim";
    const rt::Value old = rt::Value::object({{"savelastIterator", 1}});
    ASSERT_TRUE(Files::writeValue(file, old));
    for (Files::Step step :
         {Files::Step::Open, Files::Step::Write, Files::Step::Sync, Files::Step::Close, Files::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // The hook is armed for one write only, so each pass arms it again. The reads that follow
        // are unaffected.
        Files::failNextWrites(1, step);
        const auto w = Files::writeValue(file, rt::Value::object({{"savelastIterator", 2}}));
        EXPECT_FALSE(w.ok());
        EXPECT_EQ(w.failedAt, step);
        EXPECT_FALSE(w.message.empty());
        // The old value 1 must survive a failure at any step up to the rename, and the listing
        // must show no leftover. Both hold only if new content is prepared under another name and
        // cleaned up on failure.
        EXPECT_EQ(Files::readValue(file).value, old);
        EXPECT_EQ(names(dir()), std::vector<std::string>{"prim"});
    }
    // After the rename only the directory sync can fail: the new content is in place, reported as failure.
    Files::failNextWrites(1, Files::Step::SyncDir);
    EXPECT_EQ(Files::writeInt32(file, 7).failedAt, Files::Step::SyncDir);
    EXPECT_EQ(Files::readInt32(file).value, 7);
    // The hook counts writes, and copies are writes.
    Files::failNextWrites(2, Files::Step::Write);
    // The integer write and the copy use up the two armed failures, so the third write succeeds.
    // The failed copy leaves no destination behind.
    EXPECT_FALSE(Files::writeInt32(file, 8));
    EXPECT_FALSE(Files::copy(file, dir() / "copy"));
    EXPECT_TRUE(Files::writeInt32(file, 9));
    EXPECT_FALSE(Files::exists(dir() / "copy"));
}

TEST_F(FilesTest, CopiesDeletesAndDescribesFiles) {
    const fs::path a = dir() / "a", b = dir() / "sub" / "b";
    ASSERT_TRUE(Files::writeBytes(a, Bytes{1, 2, 3}));
    // The folder "sub" does not exist yet, so copying has to create the destination's parents.
    ASSERT_TRUE(Files::copy(a, b));
    EXPECT_EQ(Files::readBytes(b).value, (Bytes{1, 2, 3}));
    ASSERT_TRUE(Files::writeBytes(a, Bytes{4}));
    // With overwriting off, an existing target is refused and keeps its 3 bytes, although the
    // source now has 1.
    EXPECT_FALSE(Files::copy(a, b, false));
    EXPECT_EQ(Files::size(b), 3u);
    EXPECT_TRUE(Files::copy(a, b, true));
    EXPECT_EQ(Files::size(b), 1u);
    // A missing source must be noticed before the target is touched, or the existing copy would be
    // lost.
    EXPECT_FALSE(Files::copy(dir() / "missing", b));
    EXPECT_EQ(Files::size(b), 1u);

    const auto mtime = Files::modificationTimeMs(b);
    ASSERT_TRUE(mtime.has_value());
    // The lower bound also catches a wrong unit: the same time in seconds would be about a
    // thousand times smaller.
    EXPECT_GT(*mtime, 1500000000000);
    // Neither folder exists, so the answer has to come from an existing ancestor. value_or(0)
    // turns a missing answer into a failure.
    EXPECT_GT(Files::freeSpace(dir() / "not" / "yet").value_or(0), 0u);
    EXPECT_TRUE(Files::remove(b));
    EXPECT_FALSE(Files::exists(b));
    EXPECT_FALSE(Files::remove(b));
    EXPECT_FALSE(Files::size(b).has_value());
    EXPECT_FALSE(Files::modificationTimeMs(b).has_value());
}

TEST_F(FilesTest, ResolvePathStaysInsideItsBase) {
    const fs::path base = "/base";
    const struct {
        const char* relative;
        const char* expected;  // nullptr: refused
    } cases[] = {
        {"a/b.db", "/base/a/b.db"},
        {"./a", "/base/a"},
        {"a/./b", "/base/a/b"},
        {"", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"a/../../x", nullptr},
        {"a/..", nullptr},
        {"/etc/passwd", nullptr},
    };
    // Steps are resolved before judging: "a/../../x" climbs out of the base, while "a/.." ends at
    // the base itself and is refused like the empty path. An absolute path would replace the base
    // when joined with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        const auto r = Files::resolvePath(base, c.relative);
        if (c.expected)
            EXPECT_EQ(r, fs::path(c.expected));
        else
            EXPECT_FALSE(r.has_value());
    }
}

TEST_F(FilesTest, DirectoriesFollowOverridesAndEnvironment) {
    EXPECT_EQ(Files::storageDir(), dir() / "storage");
    // An empty path removes the override, which lets the environment decide from here on.
    Files::setStorageDir({});
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because changing the variable may invalidate the pointer from getenv.
    // Afterwards oldXdg only tells whether the variable was set at all, so that it can be restored
    // or unset.
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(Files::storageDir(), fs::path("/xdg/data/polkamore"));
    ::setenv("XDG_DATA_HOME", "relative", 1);  // relative values are ignored
    EXPECT_EQ(Files::storageDir(), Files::homeDir() / ".local/share/polkamore");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(Files::homeDir().empty());
    // Remembers the default, so the last check can show that clearing the override brings back the
    // same directory.
    const fs::path app = Files::applicationDir();
    Files::setApplicationDir("/opt/game/data");
    EXPECT_EQ(Files::applicationDir(), fs::path("/opt/game/data"));
    Files::setApplicationDir({});
    EXPECT_EQ(Files::applicationDir(), app);
}
