#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Amf3.h"
#include "storage/MyFileObject.h"
#include "storage/StoreFixture.h"
#include "support/LogCapture.h"

using city::MyFileObject;
using rt::Value;
using storagetest::copyWith;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes bytesOf(std::initializer_list<std::string_view> pieces) {
    Bytes out;
    for (std::string_view p : pieces) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

class MyFileObjectTest : public storagetest::StoreTest {};

// The choice of copy at opening: which copy is taken, which is rewritten, the outcome, the error log
// and the dialog.
TEST_F(MyFileObjectTest, OpeningTakesTheNewerIntactCopyAndRepairsTheOther) {
    enum Copy { Missing, Garbage, Truncated, Counter };
    const Bytes validPrim = rt::Amf3::encode(copyWith(8, "prim")).bytes;
    const struct Case {
        const char* what;
        Copy prim;
        int p;
        Copy seco;
        int s;
        int taken;              // LOADED_NO
        const char* primAfter;  // "who" of the primary file afterwards ("" unreadable)
        const char* secoAfter;
        int status;
    } cases[] = {
        {"equal counters take the secondary", Counter, 10, Counter, 10, 2, "prim", "seco", MyFileObject::READ_SUCCESS},
        {"primary 6 ahead rewrites the secondary", Counter, 16, Counter, 10, 1, "prim", "prim",
         MyFileObject::READ_SUCCESS},
        {"primary 5 ahead rewrites nothing", Counter, 15, Counter, 10, 1, "prim", "seco", MyFileObject::READ_SUCCESS},
        {"secondary 6 ahead rewrites the primary", Counter, 10, Counter, 16, 2, "seco", "seco",
         MyFileObject::READ_SUCCESS},
        {"secondary 5 ahead rewrites nothing", Counter, 10, Counter, 15, 2, "prim", "seco", MyFileObject::READ_SUCCESS},
        {"missing primary", Missing, 0, Counter, 7, 2, "seco", "seco", MyFileObject::READ_SECO_ONLY},
        {"undecodable primary", Garbage, 0, Counter, 7, 2, "seco", "seco", MyFileObject::READ_SECO_ONLY},
        {"truncated primary", Truncated, 0, Counter, 7, 2, "seco", "seco", MyFileObject::READ_SECO_ONLY},
        {"missing secondary", Counter, 7, Missing, 0, 1, "prim", "prim", MyFileObject::READ_PRIM_ONLY},
        {"damaged secondary", Counter, 7, Garbage, 0, 1, "prim", "prim", MyFileObject::READ_PRIM_ONLY},
        {"neither readable", Garbage, 0, Missing, 0, 0, "", "", MyFileObject::READ_FAILURE},
        {"neither readable, both damaged", Truncated, 0, Garbage, 0, 0, "", "", MyFileObject::READ_FAILURE},
        {"neither there", Missing, 0, Missing, 0, 0, "", "", MyFileObject::READ_FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(rt::Files::storageDir());
        restart();
        writeMarker("city");
        ASSERT_TRUE(rt::Files::writeInt32(file("city_errorlog"), 1));
        const auto primFile = file("city_prim");
        const auto secoFile = *rt::SharedObject::fileFor("city_seco");
        switch (c.prim) {
            case Missing:
                break;
            case Garbage:
                ASSERT_TRUE(rt::Files::writeBytes(primFile, Bytes{0x42, 0x42, 0x42}));
                break;
            case Truncated:
                ASSERT_TRUE(rt::Files::writeBytes(primFile, Bytes(validPrim.begin(), validPrim.end() - 3)));
                break;
            case Counter:
                writePrim("city", copyWith(c.p, "prim"));
                break;
        }
        switch (c.seco) {
            case Missing:
                break;
            case Garbage:
            case Truncated:
                ASSERT_TRUE(rt::Files::writeBytes(secoFile, Bytes{0x0A, 0x0B}));
                break;
            case Counter:
                writeSeco("city", copyWith(c.s, "seco"));
                break;
        }

        testsupport::LogCapture log;
        auto store = MyFileObject::getLocal("city");
        EXPECT_EQ(store->FILE_STATUS(), c.status);
        EXPECT_EQ(store->LOADED_NO(), c.taken);
        // Every copy that is broken or gone is named in one error line (both gone: one line for both).
        std::vector<std::string> errors;
        for (const std::string& l : log.lines)
            if (l.find("<ERROR>") != std::string::npos) errors.push_back(l);
        const auto naming = [&](const std::string& f) {
            return std::count_if(errors.begin(), errors.end(),
                                 [&](const std::string& l) { return l.find(f) != std::string::npos; });
        };
        const bool primBroken = c.prim != Counter, secoBroken = c.seco != Counter;
        EXPECT_EQ(naming(primFile.string()), primBroken ? 1 : 0);
        EXPECT_EQ(naming(secoFile.string()), secoBroken ? 1 : 0);
        EXPECT_EQ(errors.size(), primBroken + secoBroken - (c.prim == Missing && c.seco == Missing ? 1u : 0u));
        const bool failed = c.status == MyFileObject::READ_FAILURE;
        if (!failed) {
            EXPECT_EQ(store->data["who"], Value(c.taken == 1 ? "prim" : "seco"));
            EXPECT_EQ(store->loaded_iterator(), c.taken == 1 ? c.p : c.s);
        } else {
            EXPECT_EQ(store->data, Value::object({{"savelastIterator", 1}}));
            EXPECT_FALSE(store->flush());
        }
        // Nothing but the repair touched the files: the legacy merge had run already.
        EXPECT_EQ(primOnDisk("city")["who"].toString(), failed ? "undefined" : c.primAfter);
        EXPECT_EQ(secoOnDisk("city")["who"].toString(), failed ? "undefined" : c.secoAfter);
        EXPECT_EQ(rt::Files::exists(file("city_errorlog")), failed);
        if (failed) {
            EXPECT_EQ(rt::Files::readInt32(file("city_errorlog")).value, 1);
        }
        EXPECT_EQ(MyFileObject::ERROR_FLG(), failed ? 1 : 0);
        EXPECT_EQ(host.dialogLog, failed ? std::vector<std::string>({"present", "page1"}) : std::vector<std::string>{});
        // A file that could not be decoded is kept before anything overwrites it.
        if (c.prim == Garbage || c.prim == Truncated) {
            EXPECT_TRUE(rt::Files::exists(file("city_prim.bad")));
        }
        if (c.seco == Garbage) {
            EXPECT_TRUE(rt::Files::exists(secoFile.string() + ".bad"));
        }
    }
}

// The copy written last is the one loaded, also where the counter has passed the 32-bit integers and
// where a damaged copy holds a counter beyond every exact stored number.
TEST_F(MyFileObjectTest, TheLastWriteWinsAtTheTopOfTheCounterRange) {
    for (const double top : {2147483647.0, 4294967296.0 + 5, 9007199254740992.0, 7.4e283}) {
        SCOPED_TRACE(top);
        std::filesystem::remove_all(rt::Files::storageDir());
        restart();
        writeMarker("city");
        Value prim = copyWith(0, "prim"), seco = copyWith(0, "seco");
        prim["savelastIterator"] = top;
        seco["savelastIterator"] = top;
        writePrim("city", prim);
        writeSeco("city", seco);
        for (const char* who : {"newer", "newest"}) {
            auto store = MyFileObject::getLocal("city");
            store->data["who"] = who;
            ASSERT_TRUE(store->flush());  // the application is active: the primary
            restart();
            EXPECT_EQ(MyFileObject::getLocal("city")->data["who"], Value(who));
            restart();
        }
        EXPECT_GE(primOnDisk("city")["savelastIterator"].toNumber(), std::min(top + 1, 9007199254740992.0));
    }
}

// A power cut during a flush at the top of the range, after any number of its writes have landed,
// leaves the save that flush wrote when it reported success, else the one loaded before or the new
// one: from both copies at 2^53 (a damaged counter; the tie loads the secondary), and after a
// completed save there, with the flush of an active application (the primary) and of a pause (the
// secondary).
TEST_F(MyFileObjectTest, APowerCutDuringAFlushAtTheTopOfTheRangeLosesNoCompletedSave) {
    for (const bool settled : {false, true})
        for (const bool paused : {false, true})
            for (int landed = 0; landed <= 2; ++landed) {
                SCOPED_TRACE(testing::Message()
                             << "settled " << settled << ", paused " << paused << ", landed " << landed);
                std::filesystem::remove_all(rt::Files::storageDir());
                restart();
                writeMarker("city");
                Value prim = copyWith(0, "prim"), seco = copyWith(0, "seco");
                prim["savelastIterator"] = 9007199254740992.0;
                seco["savelastIterator"] = 9007199254740992.0;
                writePrim("city", prim);
                writeSeco("city", seco);
                auto store = MyFileObject::getLocal("city");
                ASSERT_EQ(store->data["who"], Value("seco"));
                if (settled) {
                    store->data["who"] = "saved";
                    ASSERT_TRUE(store->flush());
                }
                const Value before = store->data["who"];
                store->data["who"] = "new";
                // The power goes after `landed` writes: every later one fails.
                bool reported = false;
                const auto flush = [&] {
                    rt::Files::failNextWrites(100, rt::Files::Step::Write, landed);
                    reported = store->flush();
                    rt::Files::failNextWrites(0, rt::Files::Step::None);
                };
                if (paused) {
                    const auto id = host.stage.addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { flush(); });
                    host.notify(rt::Event::DEACTIVATE);
                    host.stage.removeEventListener(id);
                    host.notify(rt::Event::ACTIVATE);
                } else {
                    flush();
                }
                restart();
                const Value loaded = MyFileObject::getLocal("city")->data["who"];
                EXPECT_EQ(reported, landed == 2);
                if (reported)
                    EXPECT_EQ(loaded, Value("new"));
                else
                    EXPECT_TRUE(loaded == before || loaded == Value("new")) << loaded.toString();
            }
}

TEST_F(MyFileObjectTest, NewInstallationWritesTheFreshLayoutByteForByte) {
    auto store = MyFileObject::getLocal("city");
    EXPECT_EQ(MyFileObject::getLocal("city"), store);
    EXPECT_EQ(store->FILE_STATUS(), MyFileObject::READ_OLD_RESERVE);
    EXPECT_TRUE(store->isExist());

    // Initialisation wrote counter 1 everywhere; the legacy merge then flushed once into the primary,
    // with a counter above both copies.
    const Bytes prim =
        bytesOf({"\x0A\x0B\x01", "\x21", "savelastIterator", "\x04\x02", "\x3F", "oldSharedObjectDataConvertedFlg",
                 "\x04\x01", "\x31", "used_mfo_version_no_logx", "\x06\x0B", "1.1.0", "\x01"});
    EXPECT_EQ(rt::Files::readBytes(file("city_prim")).value, prim);
    EXPECT_EQ(rt::Files::readBytes(file("city_master")).value, (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(secoOnDisk("city"), Value::object({{"savelastIterator", 1}}));
    EXPECT_FALSE(rt::Files::exists(file("city_errorlog")));
    EXPECT_TRUE(host.dialogLog.empty());

    // A cleared store holds the 23-byte primary of a new store.
    store->clear();
    const Bytes fresh = bytesOf({"\x0A\x0B\x01", "\x21", "savelastIterator", "\x04\x01", "\x01"});
    ASSERT_EQ(fresh.size(), 23u);
    EXPECT_EQ(rt::Files::readBytes(file("city_prim")).value, fresh);
    EXPECT_EQ(store->size(), 23);

    restart();
    EXPECT_EQ(MyFileObject::getLocal("city")->loaded_iterator(), 2);  // merged again: the cleared copy lacks the flag
}

TEST_F(MyFileObjectTest, CounterWithoutMarkerIsLoadedNotReinitialised) {
    // As after a crash between the first primary write and the marker.
    writePrim("city", copyWith(9, "prim"));
    writeSeco("city", copyWith(3, "seco"));
    auto store = MyFileObject::getLocal("city");
    EXPECT_EQ(store->data["who"], Value("prim"));
    EXPECT_EQ(store->loaded_iterator(), 9);
    EXPECT_EQ(rt::Files::readInt32(file("city_master")).value, 1);
    EXPECT_EQ(secoOnDisk("city")["who"], Value("prim"));  // 6 behind: repaired
    EXPECT_TRUE(host.dialogLog.empty());
}

TEST_F(MyFileObjectTest, LegacyLayoutsAreMergedOnce) {
    // A legacy primary (no counter) and a legacy secondary of the same date: the secondary wins.
    writePrim("city", Value::object({{"lastAppData", 100}, {"from", "prim"}}));
    writeSeco("city", Value::object({{"noad", 1}, {"from", "seco"}, {"list", Value::array({1, Value(), 3})}}));
    ASSERT_TRUE(rt::Files::writeBytes(file("city_seco"), Bytes{1}));
    const auto t = std::filesystem::last_write_time(file("city_prim"));
    std::filesystem::last_write_time(file("city_seco"), t);
    // The oldest layout's object store.
    rt::SharedObject* oldest = rt::SharedObject::getLocal("city");
    oldest->data["install"] = 1;
    oldest->data["from"] = "oldest";
    ASSERT_EQ(oldest->flush(), rt::SharedObject::FlushStatus::Written);
    rt::SharedObject::closeAll();

    auto store = MyFileObject::getLocal("city");
    EXPECT_EQ(store->FILE_STATUS(), MyFileObject::READ_OLD_RESERVE);
    EXPECT_EQ(store->data["noad"], Value(1));
    EXPECT_FALSE(store->data.has("lastAppData"));
    EXPECT_EQ(store->data["list"], Value::array({1, nullptr, 3}));  // undefined copied as null
    EXPECT_EQ(store->data["from"], Value("oldest"));
    EXPECT_EQ(store->data["install"], Value(1));
    EXPECT_EQ(store->data["oldSharedObjectDataConvertedFlg"], Value(1));
    EXPECT_EQ(primOnDisk("city")["from"], Value("oldest"));
    EXPECT_EQ(primOnDisk("city")["savelastIterator"], Value(2));
    EXPECT_EQ(secoOnDisk("city")["savelastIterator"], Value(1));

    // The merge's flush is ahead of the copies of the conversion: the next start takes it and merges no more.
    restart();
    store = MyFileObject::getLocal("city");
    EXPECT_EQ(store->LOADED_NO(), 1);
    EXPECT_EQ(store->FILE_STATUS(), MyFileObject::READ_SUCCESS);
    EXPECT_EQ(store->data["from"], Value("oldest"));
    EXPECT_EQ(store->loaded_iterator(), 2);
}

TEST_F(MyFileObjectTest, ReserveFilesAreMergedAndDeletedOnlyAfterTheFlush) {
    MyFileObject::getLocal("city")->data["k"] = "own";
    MyFileObject::getLocal("city")->flush();
    restart();
    rt::SharedObject* oldest = rt::SharedObject::getLocal("city");
    oldest->data["k"] = "oldest";
    ASSERT_EQ(oldest->flush(), rt::SharedObject::FlushStatus::Written);
    // A reserve file that says the oldest store was never merged: it is, and stays so.
    ASSERT_TRUE(rt::Files::writeValue(
        file("city_reserve1"), Value::object({{"k", "first"}, {"r1", 1}, {"oldSharedObjectDataConvertedFlg", 0}})));
    ASSERT_TRUE(rt::Files::writeValue(file("city_reserve2"), Value::object({{"k", "second"}, {"r2", 2}})));
    std::filesystem::last_write_time(file("city_reserve2"), std::filesystem::last_write_time(file("city_reserve1")));

    // A flush that fails on both copies keeps both reserve files for the next start.
    rt::Files::failNextWrites(2, rt::Files::Step::Write);
    auto store = MyFileObject::getLocal("city");
    EXPECT_EQ(store->data["k"], Value("first"));
    EXPECT_TRUE(rt::Files::exists(file("city_reserve1")));
    EXPECT_TRUE(rt::Files::exists(file("city_reserve2")));

    restart();
    store = MyFileObject::getLocal("city");
    EXPECT_EQ(store->FILE_STATUS(), MyFileObject::READ_OLD_RESERVE);
    EXPECT_EQ(store->data["k"], Value("first"));  // same date: the first reserve file
    EXPECT_FALSE(store->data.has("r2"));
    EXPECT_EQ(primOnDisk("city")["r1"], Value(1));
    EXPECT_FALSE(rt::Files::exists(file("city_reserve1")));
    EXPECT_FALSE(rt::Files::exists(file("city_reserve2")));
    restart();
    EXPECT_EQ(MyFileObject::getLocal("city")->data["k"], Value("first"));

    // An unreadable reserve file goes too, but is kept aside.
    restart();
    ASSERT_TRUE(rt::Files::writeBytes(file("city_reserve2"), Bytes{0x0A}));
    MyFileObject::getLocal("city");
    EXPECT_FALSE(rt::Files::exists(file("city_reserve2")));
    EXPECT_EQ(rt::Files::readBytes(file("city_reserve2.bad")).value, Bytes{0x0A});
}

TEST_F(MyFileObjectTest, ResetDialogTakesTwoStepsAndStopsEverySave) {
    auto readable = MyFileObject::getLocal("system_city");
    readable->data["ini"] = 1;
    ASSERT_TRUE(readable->flush());
    writeMarker("city");
    ASSERT_TRUE(rt::Files::writeBytes(file("city_prim"), Bytes{0x42}));

    auto broken = MyFileObject::getLocal("city");
    EXPECT_EQ(broken->DENY_FLG(), 1);
    EXPECT_EQ(MyFileObject::ALERT_FLG(), 1);
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 1);
    EXPECT_EQ(host.dialogLog, (std::vector<std::string>{"present", "page1"}));
    EXPECT_FALSE(readable->flush());  // every store stops saving once the dialog is up
    auto later = MyFileObject::getLocal("game_city");
    EXPECT_EQ(host.dialogLog.size(), 2u);  // shown once

    host.click();
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 2);
    EXPECT_EQ(host.dialogLog.back(), "page2");
    host.click();
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 3);
    EXPECT_EQ(host.dialogLog.back(), "restart");
    for (const char* name : {"city", "system_city", "game_city"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(primOnDisk(name), Value::object({{"savelastIterator", 1}}));
        EXPECT_EQ(MyFileObject::getLocal(name)->data, Value::object({{"savelastIterator", 1}}));
    }
    EXPECT_EQ(rt::Files::readBytes(file("city_prim.bad")).value, Bytes{0x42});
    host.click();
    EXPECT_EQ(host.dialogLog.size(), 4u);
    broken->data["x"] = 1;
    EXPECT_FALSE(broken->flush());
    EXPECT_FALSE(later->flush());

    restart();
    auto again = MyFileObject::getLocal("city");
    EXPECT_EQ(again->FILE_STATUS(), MyFileObject::READ_OLD_RESERVE);  // merges once more: the flag was reset
    EXPECT_EQ(again->loaded_iterator(), 2);
    EXPECT_TRUE(host.dialogLog.empty());
}

TEST_F(MyFileObjectTest, LowMemoryDialogResetsNothing) {
    // A store whose secondary cannot be opened at all puts the stores in the low-memory state.
    auto fine = MyFileObject::getLocal("city");
    const std::string longName(197, 'x');
    auto store = MyFileObject::getLocal(longName);
    EXPECT_TRUE(MyFileObject::LESS_MEMORY_FLG());
    EXPECT_EQ(host.dialogLog, (std::vector<std::string>{"present", "page1"}));
    const Bytes before = rt::Files::readBytes(file("city_prim")).value;
    host.click();
    host.click();
    EXPECT_EQ(host.dialogLog.back(), "restart");
    EXPECT_EQ(rt::Files::readBytes(file("city_prim")).value, before);
    EXPECT_FALSE(rt::Files::exists(file(longName + "_prim")));
    EXPECT_FALSE(fine->flush());
}

TEST_F(MyFileObjectTest, ApplicationStateChoosesTheCopy) {
    auto store = MyFileObject::getLocal("city");
    const int base = store->loaded_iterator();
    std::vector<bool> pauseFlushes;
    // The system hub's pause handler runs at the default priority, between the store's two listeners.
    host.stage.addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { pauseFlushes.push_back(store->flush()); });

    store->data["k"] = "program pause";  // a pause of the program's own changes no state
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(primOnDisk("city")["k"], Value("program pause"));

    store->data["k"] = "os pause";
    host.notify(rt::Event::DEACTIVATE);
    EXPECT_EQ(pauseFlushes, std::vector<bool>{true});
    EXPECT_EQ(secoOnDisk("city")["k"], Value("os pause"));
    EXPECT_EQ(primOnDisk("city")["k"], Value("program pause"));
    EXPECT_EQ(store->activationFlg(), 2);

    // In the background and not exiting: nothing is written, and the store keeps to the secondary.
    store->data["k"] = "background";
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->IGNORE_FLG(), 2);
    host.notify(rt::Event::ACTIVATE);
    EXPECT_EQ(store->activationFlg(), 0);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(secoOnDisk("city")["k"], Value("background"));
    EXPECT_EQ(primOnDisk("city")["k"], Value("program pause"));
    EXPECT_EQ(secoOnDisk("city")["savelastIterator"], Value(base + 4));

    // A key set to null stays present in both copies.
    store->data["gone"] = nullptr;
    EXPECT_TRUE(store->flush());
    restart();
    auto reloaded = MyFileObject::getLocal("city");
    EXPECT_EQ(reloaded->LOADED_NO(), 2);
    EXPECT_TRUE(reloaded->data.has("gone"));
    EXPECT_TRUE(reloaded->data["gone"].isNull());
}

TEST_F(MyFileObjectTest, ExitingWritesTheSecondaryAndAFailedWriteGoesToTheOtherCopy) {
    auto store = MyFileObject::getLocal("city");
    host.notify(rt::Event::DEACTIVATE);
    host.notify(rt::Event::EXITING);
    store->data["k"] = "exit";
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(secoOnDisk("city")["k"], Value("exit"));
    EXPECT_EQ(store->IGNORE_FLG(), 0);

    // One failed primary write: the same flush saves into the secondary, and says so.
    host.notify(rt::Event::ACTIVATE);
    testsupport::LogCapture log;
    rt::Files::failNextWrites(1, rt::Files::Step::Sync);
    store->data["k"] = "once";
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->IGNORE_FLG(), 1);
    EXPECT_EQ(primOnDisk("city")["k"], Value());  // the old primary is intact
    EXPECT_EQ(secoOnDisk("city")["k"], Value("once"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("[MyFileObject] <ERROR> flush() @ city のプライマリに書き込めませんでした。"),
              std::string::npos)
        << log.lines[0];
    store->data["k"] = "healed";
    EXPECT_TRUE(store->flush());  // the primary is tried first again
    EXPECT_EQ(primOnDisk("city")["k"], Value("healed"));

    // A primary that has become a directory: every later save lands in the secondary.
    std::filesystem::remove(file("city_prim"));
    std::filesystem::create_directory(file("city_prim"));
    for (const char* v : {"dir 1", "dir 2"}) {
        store->data["k"] = v;
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(secoOnDisk("city")["k"], Value(v));
    }
    EXPECT_EQ(log.lines.size(), 3u);

    // Neither copy writable: the flush fails, logged once per copy.
    rt::SharedObject::getLocal("city_seco")->failNextFlushes(rt::SharedObject::FlushStatus::Failed);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_NE(log.lines.back().find("セカンダリにも書き込めませんでした。"), std::string::npos) << log.lines.back();

    restart();
    EXPECT_EQ(MyFileObject::getLocal("city")->data["k"], Value("dir 2"));
}

TEST_F(MyFileObjectTest, TheFirstFlushAfterAMigrationIsTheOneReopened) {
    // A legacy primary (no counter, merged with the oldest store already): both copies get counter 1.
    writePrim("city", Value::object({{"money", 500}, {"oldSharedObjectDataConvertedFlg", 1}}));
    auto store = MyFileObject::getLocal("city");
    ASSERT_EQ(store->FILE_STATUS(), MyFileObject::READ_OLD_RESERVE);
    store->data["money"] = 900;
    ASSERT_TRUE(store->flush());
    restart();
    EXPECT_EQ(MyFileObject::getLocal("city")->data["money"], Value(900));
}

TEST_F(MyFileObjectTest, OpeningRemovesTheTemporariesOfKilledWrites) {
    MyFileObject::getLocal("city")->data["k"] = 1;
    ASSERT_TRUE(MyFileObject::getLocal("city")->flush());
    restart();
    const auto secoDir = rt::SharedObject::fileFor("city_seco")->parent_path();
    const std::filesystem::path stale[] = {file(".city_prim.a1B2c3"), file(".city_master.zzzzzz"),
                                           secoDir / ".city_seco.amf3.Q9w8E7"};
    const std::filesystem::path kept[] = {file(".game_city_prim.a1B2c3"), file(".city_prim.toolong1"),
                                          file("city_prim.a1B2c3")};
    for (const auto& p : stale) ASSERT_TRUE(rt::Files::writeBytes(p, Bytes{1, 2}));
    for (const auto& p : kept) ASSERT_TRUE(rt::Files::writeBytes(p, Bytes{1, 2}));

    EXPECT_EQ(MyFileObject::getLocal("city")->data["k"], Value(1));
    for (const auto& p : stale) EXPECT_FALSE(rt::Files::exists(p)) << p;
    for (const auto& p : kept) EXPECT_TRUE(rt::Files::exists(p)) << p;
}

TEST_F(MyFileObjectTest, WithoutAStageTheStoreStaysActiveAndCannotShowTheDialog) {
    host.withStage = false;
    writeMarker("city");
    ASSERT_TRUE(rt::Files::writeBytes(file("city_prim"), Bytes{0x42}));
    auto store = MyFileObject::getLocal("city");
    EXPECT_EQ(MyFileObject::ERROR_FLG(), 1);
    EXPECT_EQ(MyFileObject::ALERT_FLG(), 0);
    EXPECT_TRUE(host.dialogLog.empty());
    auto other = MyFileObject::getLocal("system_city");
    host.notify(rt::Event::DEACTIVATE);
    other->data["k"] = 1;
    EXPECT_TRUE(other->flush());
    EXPECT_EQ(primOnDisk("system_city")["k"], Value(1));

    MyFileObject::close("system_city");
    EXPECT_FALSE(other->flush());
    EXPECT_NE(MyFileObject::getLocal("system_city"), other);
}
