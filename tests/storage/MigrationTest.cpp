/*
 * Checks how a migration rewrites a settings object in memory: values move from old keys to the
 * System keys, the old keys stay behind as null, and System.MigrationNo records that the batch has
 * run. Each test builds its input, migrates it in place and examines the keys, with no storage
 * involved. Much depends on whether a key is absent or present with null, as the two give
 * different results.
 */
#include <gtest/gtest.h>

#include "storage/Migration.h"

using city::Migration;
using rt::Value;

TEST(MigrationTest, NewInstallGetsEveryNewKeyWithItsDefault) {
    // The whole object is compared, so the unrelated key must survive and absent legacy keys must
    // not be created as null.
    Value data = Value::object({{"savelastIterator", 3}});
    Migration().migrate(data);
    EXPECT_EQ(data, Value::object({{"savelastIterator", 3},
                                   {"System.LastLaunch", 0},
                                   {"System.EventUserKubun", 0},
                                   {"System.QvPushFlg", false},
                                   {"System.NoAds", false},
                                   {"System.QMUserId", ""},
                                   {"System.RefundCount", 0},
                                   {"System.MigrationNo", 1}}));
}

TEST(MigrationTest, LegacyKeysMoveAndStayAsNull) {
    Value data = Value::object({{"System.LastAppData", 1700000000},
                                {"event_user_kubun", 1},
                                {"pushFlg", "1"},
                                {"noad", nullptr},
                                {"system_qm_user_id", "abcdefghABCDEFGH"},
                                {"system_refund_count", 2},
                                {"System.NoAds", true}});
    Migration().migrate(data);
    EXPECT_EQ(data["System.LastLaunch"], Value(1700000000));
    EXPECT_EQ(data["System.EventUserKubun"], Value(1));
    // The text "1" is converted to a boolean, whereas the user division above keeps its number.
    EXPECT_EQ(data["System.QvPushFlg"], Value(true));
    EXPECT_EQ(data["System.NoAds"], Value(false));  // present as null: replaces what the new key held
    EXPECT_EQ(data["System.QMUserId"], Value("abcdefghABCDEFGH"));
    EXPECT_EQ(data["System.RefundCount"], Value(2));
    // "lastAppData" was not in the input, yet it is present as null afterwards: moving
    // "System.LastAppData" nulls both names.
    for (const char* old : {"System.LastAppData", "lastAppData", "event_user_kubun", "pushFlg", "noad",
                            "system_qm_user_id", "system_refund_count"}) {
        SCOPED_TRACE(old);
        EXPECT_TRUE(data.has(old));
        EXPECT_TRUE(data[old].isNull());
    }

    // Only "lastAppData": it moves alone; an old key holding null carries null over.
    Value only = Value::object({{"lastAppData", 5}, {"event_user_kubun", nullptr}});
    Migration().migrate(only);
    EXPECT_EQ(only["System.LastLaunch"], Value(5));
    EXPECT_TRUE(only["lastAppData"].isNull());
    EXPECT_FALSE(only.has("System.LastAppData"));
    // This key is copied without conversion, so null arrives as null and not as the default 0; a
    // null "noad" becomes false.
    EXPECT_TRUE(only["System.EventUserKubun"].isNull());
}

TEST(MigrationTest, PushAndNoAdsAreTrueOnlyForOne) {
    // The old value is compared with one, not tested for truth: 2 and "yes" give false, while "1",
    // true and 1.0 give true.
    const struct {
        Value old;
        bool expected;
    } cases[] = {{1, true},  {"1", true}, {true, true},   {1.0, true},   {0, false},
                 {2, false}, {"", false}, {"yes", false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old.toString());
        // Both keys get the same value, so each case checks the two conversions in one pass.
        Value data = Value::object({{"pushFlg", c.old}, {"noad", c.old}});
        Migration().migrate(data);
        EXPECT_EQ(data["System.QvPushFlg"], Value(c.expected));
        EXPECT_EQ(data["System.NoAds"], Value(c.expected));
    }
}

TEST(MigrationTest, BatchRunsOnceUnlessTheCountIsUnreadable) {
    // A count of 1 means the batch is done, so the leftover 9 must not replace the 7.
    Value done = Value::object({{"System.MigrationNo", 1}, {"lastAppData", 9}, {"System.LastLaunch", 7}});
    const Value before = done;
    Migration().migrate(done);
    EXPECT_EQ(done, before);

    // "x" cannot be read as a count, so the batch runs again: 9 replaces 7 and the count becomes
    // 1.
    Value garbled = Value::object({{"System.MigrationNo", "x"}, {"lastAppData", 9}, {"System.LastLaunch", 7}});
    Migration().migrate(garbled);
    EXPECT_EQ(garbled["System.LastLaunch"], Value(9));
    EXPECT_EQ(garbled["System.MigrationNo"], Value(1));

    Value nulled = Value::object({{"System.MigrationNo", nullptr}});  // present: reads 0, so batch 0 runs
    Migration().migrate(nulled);
    EXPECT_EQ(nulled["System.MigrationNo"], Value(1));
}
