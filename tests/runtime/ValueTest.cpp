/*
 * Pins down a dynamically typed value: its conversions, its equality, and how arrays and objects
 * store members. Conversions are checked from one table, while the other tests write through the
 * bracket operator and read back through length, size, keys and has. That operator serves reads
 * and writes alike, so the tests make sure that a mere read adds no member and that an assignment
 * works when both sides lie in the same value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/Value.h"

using rt::Value;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::string key(int i) {
    std::string k = "k";
    k += std::to_string(i);
    return k;
}
}  // namespace

TEST(ValueTest, ConversionsFollowTheScriptingRules) {
    struct Case {
        Value v;
        bool b;
        double n;  // NaN compared as NaN
        // Wraps modulo 2^32 into the signed range instead of clamping: 3000000000 - 4294967296 =
        // -1294967296. NaN and the infinities give 0.
        int32_t i;
        std::string s;
    };
    // Arrays convert to a number through their text: an empty one gives "" and so 0, {7} gives "7"
    // and so 7, and several elements give a comma-separated text, which is NaN.
    const Case cases[] = {
        {Value(), false, kNaN, 0, "undefined"},
        {Value(nullptr), false, 0, 0, "null"},
        {Value(true), true, 1, 1, "true"},
        {Value(0), false, 0, 0, "0"},
        {Value(-0.0), false, -0.0, 0, "0"},
        {Value(kNaN), false, kNaN, 0, "NaN"},
        {Value(-kInf), true, -kInf, 0, "-Infinity"},
        {Value(3.7), true, 3.7, 3, "3.7"},
        {Value(-3.7), true, -3.7, -3, "-3.7"},
        {Value(3e9), true, 3e9, -1294967296, "3000000000"},
        {Value(1e21), true, 1e21, -559939584, "1e+21"},
        {Value(123456789012345680000.0), true, 123456789012345680000.0, 792100864, "123456789012345680000"},
        {Value(0.000001), true, 0.000001, 0, "0.000001"},
        {Value(1.5e-7), true, 1.5e-7, 0, "1.5e-7"},
        {Value(int64_t{1767225600000}), true, 1767225600000.0, 1994041344, "1767225600000"},
        {Value(""), false, 0, 0, ""},
        {Value("  12 "), true, 12, 12, "  12 "},
        {Value("1.5e3"), true, 1500, 1500, "1.5e3"},
        {Value("0x1A"), true, 26, 26, "0x1A"},
        {Value("-Infinity"), true, -kInf, 0, "-Infinity"},
        {Value("12abc"), true, kNaN, 0, "12abc"},
        {Value("1e400"), true, kInf, 0, "1e400"},
        {Value::array(), true, 0, 0, ""},
        {Value::array({7}), true, 7, 7, "7"},
        {Value::array({1, Value(nullptr), "x"}), true, kNaN, 0, "1,,x"},
        {Value::object(), true, kNaN, 0, "[object Object]"},
        {Value::date(0), true, 0, 0, "Thu Jan 1 00:00:00 GMT+0000 1970"},
        // The first and last dates a date can hold; beyond them a date is invalid, as is one of NaN.
        {Value::date(8.64e15), true, 8.64e15, -1025769472, "Sat Sep 13 00:00:00 GMT+0000 275760"},
        {Value::date(-8.64e15), true, -8.64e15, 1025769472, "Tue Apr 20 00:00:00 GMT+0000 -271821"},
        {Value::date(8.64e15 + 1), true, kNaN, 0, "Invalid Date"},
        {Value::date(1e82), true, kNaN, 0, "Invalid Date"},
        {Value::date(-1e82), true, kNaN, 0, "Invalid Date"},
        {Value::date(1e300), true, kNaN, 0, "Invalid Date"},
        {Value::date(-1e300), true, kNaN, 0, "Invalid Date"},
        {Value::date(kInf), true, kNaN, 0, "Invalid Date"},
        {Value::date(kNaN), true, kNaN, 0, "Invalid Date"},
        {Value::array({Value::date(1e82)}), true, kNaN, 0, "Invalid Date"},  // an array reads its one element
        {Value::array({Value::date(-1e300)}), true, kNaN, 0, "Invalid Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.toBool(), c.b);
        const double n = c.v.toNumber();
        // NaN equals nothing, itself included, so it needs its own branch. Zero and minus zero
        // compare equal, so the other branch compares sign bits as well.
        if (std::isnan(c.n))
            EXPECT_TRUE(std::isnan(n));
        else
            EXPECT_TRUE(n == c.n && std::signbit(n) == std::signbit(c.n)) << n;
        EXPECT_EQ(c.v.toInt(), c.i);
        EXPECT_EQ(c.v.toString(), c.s);
    }
}

TEST(ValueTest, IntegersWiderThan32BitsBecomeReals) {
    // 2^31 - 1 is the last value kept as an integer; one more is stored as a real, which still
    // holds it exactly.
    EXPECT_TRUE(Value(int64_t{2147483647}).isInt());
    EXPECT_TRUE(Value(int64_t{2147483648}).isReal());
    EXPECT_TRUE(Value(uint32_t{4000000000u}).isReal());
    EXPECT_EQ(Value(int64_t{-2147483649}).toNumber(), -2147483649.0);
}

TEST(ValueTest, EqualityIsStructuralWithSameValueNumbers) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(0), Value(false));
    EXPECT_NE(Value(), Value(nullptr));
    // Numbers compare the opposite way to the == of doubles here: NaN equals itself, and the two
    // zeros differ.
    EXPECT_EQ(Value(kNaN), Value(kNaN));
    EXPECT_NE(Value(-0.0), Value(0));
    // Both convert to the number 5, but a date and a number are different kinds.
    EXPECT_NE(Value::date(5), Value(5));
    // Member order does not matter; a hole is not an element holding undefined.
    EXPECT_EQ(Value::object({{"a", 1}, {"b", "x"}}), Value::object({{"b", "x"}, {"a", 1}}));
    EXPECT_NE(Value::object({{"a", 1}}), Value::object({{"a", 1}, {"b", Value()}}));
    Value holed = Value::array({1});
    // Writing index 2 extends the length to 3 and leaves index 1 as a hole.
    holed[2] = 3;
    EXPECT_EQ(holed.length(), 3u);
    EXPECT_NE(holed, Value::array({1, Value(), 3}));
    Value same = Value::array();
    // Filled from the back this time: the order in which elements were written must not affect
    // equality.
    same[2] = 3;
    same[0] = 1;
    EXPECT_EQ(holed, same);
}

TEST(ValueTest, ReadingMissingMembersAddsNothing) {
    Value data = Value::object({{"a", 1}});
    EXPECT_EQ(data["missing"].toInt(), 0);
    EXPECT_TRUE(std::isnan(data["missing"].toNumber()));
    // A missing member reads as undefined, and indexing that gives undefined again, so lookups can
    // be chained without a check at each level.
    EXPECT_TRUE(data["missing"]["deeper"].isUndefined());
    Value list = Value::array({1});
    EXPECT_TRUE(list[10].isUndefined());
    EXPECT_FALSE(data.has("missing"));
    EXPECT_EQ(data.keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(data, Value::object({{"a", 1}}));
    EXPECT_EQ(list.length(), 1u);
    // Present-but-null and explicit undefined are members.
    data["n"] = nullptr;
    data["u"] = Value();
    EXPECT_TRUE(data.has("n") && data.has("u"));
    // The fallback also replaces a null that is present, although has reports the member.
    EXPECT_EQ(data.get("n", 7), Value(7));
    EXPECT_EQ(data.get("a", 7), Value(1));
    // Members exist only on arrays and objects: writes elsewhere are dropped.
    Value number = 5;
    number["x"] = 1;
    EXPECT_EQ(number, Value(5));
}

TEST(ValueTest, CopiesAreDeepAndAliasedAssignmentIsSafe) {
    Value data = Value::object();
    for (int i = 0; i < 40; ++i) data[key(i)] = i;  // enough members for the hash index
    data["grid"] = Value::array({Value::array({1, 2}), Value::array({3, 4})});
    Value copy = data;
    // Writes two levels down in the copy, since sharing a nested array would show up only there.
    copy["grid"][0][1] = 99;
    EXPECT_EQ(data["grid"][0][1].toInt(), 2);
    // The right side is read first; adding the left member must not disturb it.
    data["new1"] = data["grid"];
    data["new2"] = data["k39"];
    // The source lies inside the very member being replaced, so its content has to be secured
    // before the old grid is let go.
    data["grid"] = data["grid"][1];
    EXPECT_EQ(data["new1"][1][0].toInt(), 3);
    EXPECT_EQ(data["new2"].toInt(), 39);
    EXPECT_EQ(data["grid"], Value::array({3, 4}));
    // The same hazard at the top: the whole object is replaced by one of its own members.
    data = data["new1"];
    EXPECT_EQ(data, Value::array({Value::array({1, 2}), Value::array({3, 4})}));
}

TEST(ValueTest, ArraysKeepHolesIndexKeysAndAssociativeKeys) {
    Value a = Value::array();
    a.push(1);
    a["1"] = 2;     // an index key is the index
    a["01"] = "x";  // not canonical: an associative key
    a["name"] = "n";
    a[100000] = 5;  // far past the dense part
    // Length is the highest index plus one, whatever lies between, whereas size counts what is
    // present: elements 0, 1 and 100000 and two associative keys make 5.
    EXPECT_EQ(a.length(), 100001u);
    EXPECT_EQ(a[1].toInt(), 2);
    EXPECT_TRUE(a.has(100000));
    EXPECT_FALSE(a.has(99999));
    EXPECT_EQ(a.keys(), (std::vector<std::string>{"01", "name"}));
    EXPECT_EQ(a.size(), 5u);
    std::vector<uint32_t> indices;
    // Visits elements in ascending index order, passing over holes and associative keys.
    a.forEachElement([&](uint32_t i, const Value&) { indices.push_back(i); });
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 100000}));
    // Growing the dense part up to a far element pulls it in.
    for (uint32_t i = 2; i < 100000; ++i) a[i] = 0;
    EXPECT_EQ(a[100000].toInt(), 5);
    // Push returns the value it added, not the new length, and places it at index 100001.
    EXPECT_EQ(a.push(6).toInt(), 6);
    EXPECT_EQ(a.length(), 100002u);
    // Removing an element leaves a hole: nothing moves down and the length stays.
    EXPECT_TRUE(a.remove("1"));
    EXPECT_FALSE(a.has(1));
    EXPECT_EQ(a.length(), 100002u);
    // Shortening drops the elements from index 1 on but keeps the associative keys.
    a.setLength(1);
    EXPECT_EQ(a.length(), 1u);
    EXPECT_EQ(a.size(), 3u);  // element 0 and the two keys
    // Growing the length creates only holes, yet the next push goes behind them, at index 4.
    a.setLength(4);
    EXPECT_EQ(a.length(), 4u);
    EXPECT_EQ(a.push(9).toInt(), 9);
    EXPECT_TRUE(a.has(4));
}

TEST(ValueTest, RemovingMembersKeepsOrderAndLookups) {
    Value o = Value::object();
    for (int i = 0; i < 20; ++i) o[key(i)] = i;
    (void)o["never"];
    EXPECT_TRUE(o.remove("k3"));
    EXPECT_FALSE(o.remove("k3"));
    EXPECT_FALSE(o.remove("never"));
    EXPECT_EQ(o.size(), 19u);
    // Removing k3 moves the later members up one place, and a lookup by name must still find them.
    EXPECT_EQ(o["k19"].toInt(), 19);
    EXPECT_EQ(o.keys().front(), "k0");
    // Keys come in insertion order: sorted as text, k10 and k11 would stand before k4.
    EXPECT_EQ(o.keys()[3], "k4");
}
