/*
 * Covers the disk life of named stores: flush writes a store to its file, closeAll drops the open
 * stores, and getLocal reads them back. The fixture supplies a temporary directory and gathers
 * runtime log lines in log_, so a test can demand silence or exactly one report. Until closeAll,
 * getLocal hands out the same pointer for a name; afterwards the tests fetch a new one before
 * using the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Amf3.h"
#include "runtime/Files.h"
#include "runtime/RtLog.h"
#include "runtime/SharedObject.h"
#include "support/TempDirFixture.h"

using rt::SharedObject;
using rt::Value;
using Bytes = std::vector<uint8_t>;
using Flush = SharedObject::FlushStatus;

class SharedObjectTest : public testsupport::TempDirTest {
protected:
    SharedObjectTest() {
        rt::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    // The sink captures this, so it is removed before log_ is destroyed; a later log line would
    // otherwise write into a dead vector.
    ~SharedObjectTest() override { rt::setLogSink({}); }
    std::vector<std::string> log_;
};

TEST_F(SharedObjectTest, FlushedDataIsThereAfterReopening) {
    SharedObject* so = SharedObject::getLocal("city_seco");
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(SharedObject::getLocal("city_seco"), so);
    EXPECT_TRUE(so->data.isObject());
    EXPECT_EQ(so->size(), 0u);
    EXPECT_FALSE(so->damaged());
    EXPECT_EQ(so->file(), dir() / "storage/objects/city_seco/city_seco.amf3");

    so->data["savelastIterator"] = 1;
    so->data["list"] = Value::array({1, 2.5, "x"});
    so->data["gone"] = nullptr;
    EXPECT_EQ(so->flush(), Flush::Written);
    EXPECT_EQ(so->size(), rt::Files::size(so->file()));
    const Value written = so->data;

    SharedObject::closeAll();
    so = SharedObject::getLocal("city_seco");
    EXPECT_EQ(so->data, written);
    // A member set to null must survive the round trip as a key.
    EXPECT_TRUE(so->data.has("gone"));

    so->clear();
    EXPECT_EQ(so->size(), 0u);
    EXPECT_FALSE(rt::Files::exists(so->file()));
    SharedObject::closeAll();
    EXPECT_EQ(SharedObject::getLocal("city_seco")->data, Value::object());
    // A store without a file is simply empty and logs nothing, whereas a file of zero bytes counts
    // as damaged.
    EXPECT_TRUE(log_.empty());
}

TEST_F(SharedObjectTest, DamagedFilesOpenEmptyAndAreReported) {
    const Bytes valid = rt::Amf3::encode(Value::object({{"k", 1}})).bytes;
    Bytes trailing = valid;
    trailing.push_back(0x00);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"garbage", {0x42, 0x42}},
        {"truncated", Bytes(valid.begin(), valid.end() - 1)},
        {"not an object", {0x04, 0x01}},
        {"bytes after the record", trailing},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, getLocal would return the store already open from the previous case and
        // never read the new bytes.
        SharedObject::closeAll();
        log_.clear();
        ASSERT_TRUE(rt::Files::writeBytes(*SharedObject::fileFor("game_city_seco"), c.bytes));
        SharedObject* so = SharedObject::getLocal("game_city_seco");
        ASSERT_NE(so, nullptr);
        EXPECT_TRUE(so->damaged());
        EXPECT_EQ(so->data, Value::object());
        EXPECT_EQ(so->size(), 0u);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("game_city_seco"), std::string::npos);
    }
    // A damaged store is usable: the next flush replaces the file.
    SharedObject* so = SharedObject::getLocal("game_city_seco");
    so->data["k"] = 2;
    EXPECT_EQ(so->flush(), Flush::Written);
    SharedObject::closeAll();
    EXPECT_EQ(SharedObject::getLocal("game_city_seco")->data["k"].toInt(), 2);
}

TEST_F(SharedObjectTest, InjectedAndRealFailuresLeaveTheFileAlone) {
    SharedObject* so = SharedObject::getLocal("system_city_seco");
    so->data["v"] = 1;
    ASSERT_EQ(so->flush(), Flush::Written);
    so->data["v"] = 2;
    // Injected results are used up one per flush: Pending once, then Failed twice. The flush after
    // them reaches the file layer again.
    so->failNextFlushes(Flush::Pending);
    EXPECT_EQ(so->flush(), Flush::Pending);
    so->failNextFlushes(Flush::Failed, 2);
    EXPECT_EQ(so->flush(), Flush::Failed);
    EXPECT_EQ(so->flush(), Flush::Failed);
    rt::Files::failNextWrites(1, rt::Files::Step::Sync);
    EXPECT_EQ(so->flush(), Flush::Failed);
    // Read straight from disk, because the store in memory already holds 2. The failed flushes
    // must leave the earlier 1 in place.
    EXPECT_EQ(rt::Files::readValue(so->file()).value["v"].toInt(), 1);
    EXPECT_EQ(so->flush(), Flush::Written);
    EXPECT_EQ(rt::Files::readValue(so->file()).value["v"].toInt(), 2);
    so->data = 5;  // not an object: refused
    EXPECT_EQ(so->flush(), Flush::Failed);
}

TEST_F(SharedObjectTest, NamesThatCannotNameAStoreAreRefused) {
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "tab\there"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SharedObject::getLocal(bad), nullptr);
    }
    EXPECT_EQ(SharedObject::getLocal(std::string(201, 'n')), nullptr);
    EXPECT_NE(SharedObject::getLocal("archive_city"), nullptr);
}
