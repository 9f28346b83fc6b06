/*
 * Checks the AMF3 encoder and decoder against each other and against fixed bytes. Round trips show
 * that values survive, byte tables pin the exact format, and damaged input has to end in a named
 * error without a value. The last tests cut a valid encoding at every length and build a small
 * input that would grow enormously through references.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Amf3.h"

using rt::Amf3;
using rt::Value;
using Bytes = std::vector<uint8_t>;

namespace {

// Encodes and decodes a value and checks on the way that the decoder used exactly the bytes
// written, so nothing was left over.
Value roundTrip(const Value& v) {
    const auto e = Amf3::encode(v);
    EXPECT_TRUE(e.ok()) << e.message;
    const auto d = Amf3::decode(e.bytes);
    EXPECT_TRUE(d.ok()) << d.message;
    EXPECT_EQ(d.consumed, e.bytes.size());
    return d.value;
}

Amf3::Decoded decode(const Bytes& b) {
    return Amf3::decode(b);
}

// n arrays nested inside each other around an int.
Bytes nestedArrays(int n) {
    // Each level is three bytes: the array marker, 0x03 for one dense element, and 0x01 for an
    // empty associative part. The int 7 sits in the middle.
    Bytes b;
    for (int i = 0; i < n; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});
    b.insert(b.end(), {0x04, 0x07});
    return b;
}

}  // namespace

TEST(Amf3Test, RoundTripsEveryKindOfValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Value holes = Value::array({1});
    // Combines what an array can hold besides its dense start: two far indexes with holes before
    // them and a named key.
    holes[3] = "three";
    holes[50000] = true;
    holes["name"] = Value::object({{"deep", Value::array({Value::array({}), nullptr})}});
    Value grid = Value::array();
    for (int r = 0; r < 18; ++r) {
        Value row = Value::array();
        for (int c = 0; c < 18; ++c) row.push(r * 100 + c);
        grid.push(row);
    }
    // The pairs around 1 << 28 lie on both sides of the range of an AMF3 integer, which has 29
    // bits including the sign.
    const Value values[] = {
        Value(),
        Value(nullptr),
        Value(false),
        Value(true),
        Value(0),
        Value((1 << 28) - 1),
        Value(-(1 << 28)),
        Value(1 << 28),
        Value(-(1 << 28) - 1),
        Value(std::numeric_limits<int32_t>::max()),
        Value(std::numeric_limits<int32_t>::min()),
        Value(0.5),
        Value(-0.0),
        Value(nan),
        Value(-std::numeric_limits<double>::infinity()),
        Value(1e300),
        Value(1767225600123.0),
        Value(""),
        Value("日本語テキスト"),
        Value(std::string(70000, 'x')),
        Value::date(1767225600000.0),
        Value::bytes({0, 1, 255}),
        Value::bytes({}),
        holes,
        grid,
        Value::object({{"", 1}, {"a", Value::object({{"", 2}})}}),
        Value::object({{"same", "text"}, {"other", "text"}, {"same2", Value::object({{"same", "text"}})}}),
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.toString().substr(0, 40));
        const Value back = roundTrip(v);
        // This also has to hold for NaN, so Value must treat two NaN as equal, unlike plain
        // doubles.
        EXPECT_EQ(back, v);
    }
    // Kinds that must survive: -0 as a real, whole numbers beyond 29 bits as reals.
    EXPECT_TRUE(std::signbit(roundTrip(Value(-0.0)).toNumber()));
    EXPECT_TRUE(roundTrip(Value(1 << 28)).isReal());
    // A real that is a whole number within the range comes back as an int.
    EXPECT_TRUE(roundTrip(Value(5.0)).isInt());
    // The hole must stay a hole and not return as a stored undefined value.
    EXPECT_FALSE(roundTrip(holes).has(2));
    EXPECT_TRUE(roundTrip(Value::date(1)).isDate());
}

TEST(Amf3Test, EncodesKnownValuesByteForByte) {
    Value holed = Value::array({1});
    holed[2] = 3;
    Value keyed = Value::array({7});
    keyed["x"] = 1;
    // Integers carry 7 bits per byte, with the top bit set while more follow: 128 is 0x81 0x00.
    // Lengths are shifted left by one with the lowest bit set, so the three letters of "abc" give
    // 0x07; with that bit clear, the number is a reference.
    const struct {
        Value v;
        Bytes bytes;
    } cases[] = {
        {Value(), {0x00}},
        {Value(nullptr), {0x01}},
        {Value(false), {0x02}},
        {Value(true), {0x03}},
        {Value(1), {0x04, 0x01}},
        {Value(1.0), {0x04, 0x01}},
        {Value(128), {0x04, 0x81, 0x00}},
        {Value(-1), {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {Value((1 << 28) - 1), {0x04, 0xBF, 0xFF, 0xFF, 0xFF}},
        {Value(-(1 << 28)), {0x04, 0xC0, 0x80, 0x80, 0x00}},
        {Value(1 << 28), {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}},
        {Value(-0.0), {0x05, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {Value(0.5), {0x05, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
        {Value("abc"), {0x06, 0x07, 'a', 'b', 'c'}},
        {Value(""), {0x06, 0x01}},
        {Value::date(0), {0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Value::bytes({1, 2}), {0x0C, 0x05, 1, 2}},
        // The repeated string is a reference; the empty one never is.
        {Value::array({"a", "a", "", ""}), {0x09, 0x09, 0x01, 0x06, 0x03, 'a', 0x06, 0x00, 0x06, 0x01, 0x06, 0x01}},
        // The second anonymous object refers to the first one's traits; the key "a" is a string reference.
        {Value::object({{"a", 1}, {"b", Value::object({{"a", 2}})}}),
         {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x03, 'b', 0x0A, 0x01, 0x00, 0x04, 0x02, 0x01, 0x01}},
        // Elements after a hole travel in the associative part under their index.
        {holed, {0x09, 0x03, 0x03, '2', 0x04, 0x03, 0x01, 0x04, 0x01}},
        {keyed, {0x09, 0x03, 0x03, 'x', 0x04, 0x01, 0x01, 0x04, 0x07}},
        // The member "" is written as a sealed member.
        {Value::object({{"", 1}, {"a", 2}}), {0x0A, 0x1B, 0x01, 0x01, 0x04, 0x01, 0x03, 'a', 0x04, 0x02, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.toString());
        const auto e = Amf3::encode(c.v);
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(e.bytes, c.bytes);
    }
}

TEST(Amf3Test, DecodesReferencesTypedObjectsAndXml) {
    // [ {a:1}, <ref to that object>, <ref to string "a">, <ref to the date>, date ]
    const Bytes refs = {0x09, 0x0B, 0x01, 0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01, 0x0A, 0x02, 0x06,
                        0x00, 0x08, 0x01, 0x40, 0,    0,    0,    0,   0,    0,    0,    0x08, 0x04};
    // A reference is its index shifted left by one. The outer array is object 0, so 0x02 means
    // object 1 and 0x04 means object 2, the date. Strings are counted separately, so 0x00 means
    // the first string, "a".
    auto d = decode(refs);
    ASSERT_TRUE(d.ok()) << d.message;
    EXPECT_EQ(d.value, Value::array({Value::object({{"a", 1}}), Value::object({{"a", 1}}), "a", Value::date(2),
                                     Value::date(2)}));
    d.value[1]["a"] = 5;  // references decode as independent copies
    EXPECT_EQ(d.value[0]["a"].toInt(), 1);

    // Typed object with sealed members x, y, then a second one through the traits reference;
    // a dynamic typed object; then XML.
    const Bytes typed = {0x09, 0x09, 0x01, 0x0A, 0x23, 0x03, 'P',  0x03, 'x',  0x03, 'y',  0x04, 0x01,
                         0x04, 0x02, 0x0A, 0x01, 0x04, 0x03, 0x04, 0x04, 0x0A, 0x1B, 0x00, 0x02, 0x04,
                         0x05, 0x02, 0x04, 0x06, 0x01, 0x0B, 0x09, '<',  'a',  '/',  '>'};
    // The header 0x23 announces two sealed members, 0x1B one sealed member with dynamic ones after
    // it. The last object holds x twice, sealed as 5 and dynamic as 6, and the later one wins.
    // Class names are dropped and XML arrives as plain text.
    d = decode(typed);
    ASSERT_TRUE(d.ok()) << d.message;
    EXPECT_EQ(d.value, Value::array({Value::object({{"x", 1}, {"y", 2}}), Value::object({{"x", 3}, {"y", 4}}),
                                     Value::object({{"x", 6}}), "<a/>"}));
    EXPECT_EQ(d.consumed, typed.size());
}

TEST(Amf3Test, RefusesBadInputWithoutReadingPastIt) {
    // A length or count that the remaining bytes cannot fill is Truncated, and a reference to
    // something not yet read is Malformed. The same bytes 0x09 0x00 are Unsupported inside an
    // array, because there they point to the array still being read.
    const struct {
        const char* what;
        Bytes bytes;
        Amf3::Error error;
    } cases[] = {
        {"empty", {}, Amf3::Error::Truncated},
        {"half a double", {0x05, 0x40, 0x00}, Amf3::Error::Truncated},
        {"long string length", {0x06, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, Amf3::Error::Truncated},
        {"long dense count", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, Amf3::Error::Truncated},
        {"long byte array", {0x0C, 0x81, 0x01, 0x00}, Amf3::Error::Truncated},
        {"many sealed names", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}, Amf3::Error::Truncated},
        {"unknown marker", {0x12}, Amf3::Error::Malformed},
        {"unknown string reference", {0x06, 0x02}, Amf3::Error::Malformed},
        {"unknown object reference", {0x09, 0x00}, Amf3::Error::Malformed},
        {"unknown traits", {0x0A, 0x05}, Amf3::Error::Malformed},
        {"cycle", {0x09, 0x03, 0x01, 0x09, 0x00}, Amf3::Error::Unsupported},
        {"externalizable", {0x0A, 0x07, 0x03, 'E'}, Amf3::Error::Unsupported},
        {"vector", {0x0D, 0x01, 0x00}, Amf3::Error::Unsupported},
        {"too deep", nestedArrays(Amf3::kMaxDepth), Amf3::Error::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = decode(c.bytes);
        EXPECT_EQ(d.error, c.error) << d.message;
        EXPECT_FALSE(d.message.empty());
        // After an error no half-read value may be handed out.
        EXPECT_TRUE(d.value.isUndefined());
    }
    // One array fewer, together with the int inside, makes exactly kMaxDepth nested values, which
    // is still accepted.
    EXPECT_TRUE(decode(nestedArrays(Amf3::kMaxDepth - 1)).ok());
    Value deep = 1;
    // The encoder refuses the same depth, so it does not write what the decoder would turn down.
    for (uint32_t i = 0; i < Amf3::kMaxDepth; ++i) deep = Value::array({deep});
    EXPECT_EQ(Amf3::encode(deep).error, Amf3::Error::TooLarge);
}

TEST(Amf3Test, EveryTruncationOfAValidEncodingFails) {
    Value v = Value::object({{"name", "市長"}, {"list", Value::array({1, 2.5, Value::date(3), Value::bytes({9})})}});
    v["list"][7] = "after a hole";
    v["again"] = v["list"];
    const auto e = Amf3::encode(v);
    // Runs through every prefix from the empty one to all but the last byte. Each must be reported
    // as cut short, never as a shorter valid value or as a different error.
    for (size_t n = 0; n < e.bytes.size(); ++n) {
        const auto d = Amf3::decode(std::span(e.bytes).first(n));
        EXPECT_EQ(d.error, Amf3::Error::Truncated) << "prefix " << n;
    }
}

TEST(Amf3Test, ReferencesCannotExpandWithoutBound) {
    // Each array holds the previous one twice: 2^40 elements from a few hundred bytes.
    Bytes b;
    // 0x05 announces two elements. The first of them is the next inner array, so the 40 arrays get
    // the indexes 0 to 39 from the outside in.
    for (int level = 0; level < 40; ++level) b.insert(b.end(), {0x09, 0x05, 0x01});
    b.insert(b.end(), {0x04, 0x01, 0x04, 0x01});
    for (int level = 1; level < 40; ++level) {
        // Supplies the missing second elements from the inside out: level 1 refers to array 39,
        // written as 78, and level 39 to array 1. All of them stay below 128 and so fit in one
        // byte.
        const uint8_t previous = static_cast<uint8_t>((40 - level) << 1);  // reference to the inner array
        b.push_back(0x09);
        b.push_back(previous);
    }
    const auto d = decode(b);
    // References decode as separate copies, so the decoder has to limit the total size; the depth
    // of 40 and the 202 bytes of input do not show the danger.
    EXPECT_EQ(d.error, Amf3::Error::TooLarge) << d.message;
}
