/*
 * Pins the exact results of the text, number, time, random, array and log helpers. The tests pass
 * literal input and mostly compare whole results, so a change in rounding, padding or separators
 * fails here. The table tests go through parse(), which fixes the tab separator, and cells(),
 * which drops the placeholder at position 0. Two tests touch shared state: one seeds the random
 * generator, the other replaces the log sink and has to remove it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/MyUtil.h"
#include "app/Utility.h"
#include "frameloft/core/Log.h"
#include "frameloft/utility/Random.h"
#include "frameloft/utility/Str.h"
#include "runtime/RtLog.h"

using city::MyUtil;
using city::Str;
using city::TextTable;
using city::Utility;

namespace {
TextTable parse(const std::string& s) {
    return Utility::getStringToArrayArray(s, "\t");
}
// Needs a row that holds at least its placeholder: on the empty t[0], begin() + 1 would step past
// the end.
std::vector<std::string> cells(const TextTable& t, size_t row) {
    return std::vector<std::string>(t[row].begin() + 1, t[row].end());
}
}  // namespace

TEST(MasterTextParser, CountsRowsAndColumnsFromOne) {
    const TextTable t = parse("1\tA\t5\n2\tB\t6");
    // Two lines give three rows because row 0 is an unused placeholder. The size checks are
    // ASSERTs since the rows are indexed right after them.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_TRUE(t[0].empty());
    ASSERT_EQ(t[1].size(), 4u);
    ASSERT_EQ(t[2].size(), 4u);
    EXPECT_EQ(t[1][0], "");  // position 0 is absent
    EXPECT_EQ(cells(t, 1), (std::vector<std::string>{"1", "A", "5"}));
    EXPECT_EQ(cells(t, 2), (std::vector<std::string>{"2", "B", "6"}));
    // Other first indices shift the positions.
    const TextTable z = Utility::getStringToArrayArray("a\tb", "\t", 0, 2);
    // With the first row at 0 there is no placeholder row, and with the first field at 2 "a" lands
    // at position 2 behind two empty strings.
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0], (std::vector<std::string>{"", "", "a", "b"}));
}

TEST(MasterTextParser, LinesAndFieldsEndAtTheFirstEmptyOne) {
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        {"1\t2\n\n3\t4", {{"1", "2"}}},                    // a blank line ends the table
        {"\n \n1\t2\n\n\n", {{"1", "2"}}},                 // leading and trailing blank lines change nothing
        {"7\t\t9\n8", {{"7"}, {"8"}}},                     // two separators end the row
        {"\t1\t2\n3", {{}, {"3"}}},                        // a leading tab gives an empty row
        {"1 \t2\r\n3\t4\r\n", {{"1 ", "2"}, {"3", "4"}}},  // CR LF like LF; trailing space kept
        {"1\r\n\r\n2", {{"1"}, {}, {"2"}}},                // a CR-only line is not empty
        {"a\n   \nb", {{"a"}, {}, {"b"}}},                 // a line of spaces has no cells
        {"", {}},
    };
    for (const Case& c : cases) {
        const TextTable t = parse(c.text);
        // The extra one is the placeholder row, so the empty text still gives size 1. Stopping
        // here on a mismatch keeps t[r + 1] below in range.
        ASSERT_EQ(t.size(), c.rows.size() + 1) << c.text;
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(cells(t, r + 1), c.rows[r]) << c.text;
    }
}

TEST(MasterTextParser, SingleRowForms) {
    // The last argument is the first index, and it also decides how empty fields count: from 0 the
    // empty middle field is kept, from 1 the row ends there.
    EXPECT_EQ(Utility::getStringToArray("a\t\tb", "\t", 0), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Utility::getStringToArray("a\t\tb", "\t", 1), (std::vector<std::string>{"", "a"}));
    // Tabs survive this trim, unlike in Str::trim() further down, so a field separator at either
    // end of the text is not lost.
    EXPECT_EQ(Utility::trim(" \r\n\tx\t \n"), "\tx\t");
}

TEST(NumberTexts, ShortestFormAndGrouping) {
    // Plain digits are used up to 1e20 and down to 1e-6; 1e21 and 1e-7 switch to an exponent.
    // Negative zero loses its sign.
    const std::pair<double, const char*> texts[] = {
        {0, "0"},        {-0.0, "0"},          {123, "123"},
        {1.5, "1.5"},    {0.1, "0.1"},         {1e20, "100000000000000000000"},
        {1e21, "1e+21"}, {1.5e21, "1.5e+21"},  {1e-6, "0.000001"},
        {1e-7, "1e-7"},  {-2.5e-7, "-2.5e-7"}, {2.74469e13, "27446900000000"}};
    for (const auto& [v, s] : texts) EXPECT_EQ(Str::numberText(v), s) << s;

    const std::pair<double, const char*> commas[] = {{0, "0"},
                                                     {999, "999"},
                                                     {1000, "1,000"},
                                                     {1234567, "1,234,567"},
                                                     {-1234567, "-1,234,567"},
                                                     {1234.5, "1,234.5"},
                                                     {0.12345, "0.12345"},
                                                     {1e21, "1e+21"}};
    // Both helpers must agree. Only the integer part is grouped, and a text with an exponent
    // passes through without commas.
    for (const auto& [v, s] : commas) {
        EXPECT_EQ(MyUtil::numberFormat(v), s);
        EXPECT_EQ(Str::numberFormat(v), s);
    }
    EXPECT_EQ(Str::zeroPadding(7, 3), "007");
    EXPECT_EQ(Str::zeroPadding(12345, 3), "12345");
    EXPECT_EQ(Utility::numberFormat_precise(1234567.25), "1,234,567.25");
    EXPECT_EQ(Utility::numberFormat_precise(0), "0");
    // Digits are grouped by four: 123456789 splits into 1, 2345 and 6789.
    EXPECT_EQ(MyUtil::numberFormatJP(123456789), "1億2345万6789");
    // 1e16 is one more than four full groups can hold, so the result is capped at sixteen nines.
    EXPECT_EQ(MyUtil::numberFormatJP(1e16), "9999兆9999億9999万9999");
    // A width of 3 also cuts: 1234 loses its leading 1 while sign and fraction stay.
    // Str::zeroPadding() above leaves longer numbers whole.
    EXPECT_EQ(MyUtil::formatZero(-1234.5, 3), "-234.5");
    EXPECT_EQ(MyUtil::formatZero(7, 3), "007");
    // Zero counts as one digit, and a minus sign is not counted.
    EXPECT_EQ(Utility::getDigit(0), 1u);
    EXPECT_EQ(Utility::getDigit(-12345), 5u);
}

TEST(TimeTexts, SecondsToParts) {
    using A = std::array<std::string, 3>;
    EXPECT_EQ(MyUtil::secToArray(0), (A{"00", "00", "00"}));
    EXPECT_EQ(MyUtil::secToArray(-5), (A{"00", "00", "00"}));
    // 3725 is 1 * 3600 + 2 * 60 + 5. Negative input is treated as zero, and hours run on past a
    // day, growing to three digits at 360000 seconds.
    EXPECT_EQ(MyUtil::secToArray(3725), (A{"01", "02", "05"}));
    EXPECT_EQ(MyUtil::secToArray(86400), (A{"24", "00", "00"}));
    EXPECT_EQ(MyUtil::secToArray(360000), (A{"100", "00", "00"}));
    EXPECT_EQ(Str::secToTimeString(3725), "01:02:05");
    // The first flag keeps the hours and the second the seconds; the minutes appear either way.
    EXPECT_EQ(Str::secToTimeString(3725, "-", false, true), "02-05");
    EXPECT_EQ(Str::secToTimeString(3725, ":", true, false), "01:02");
}

TEST(StrHelpers, TrimAndConversions) {
    EXPECT_EQ(Str::trim(" |a b| \t"), "a b");
    // With the flag set, inner spaces go too, as does the ideographic space (the three escaped
    // bytes). The literal is split because "a" is a hex digit and would be read as part of the
    // last escape.
    EXPECT_EQ(Str::trim("\xE3\x80\x80"
                        "a b",
                        true),
              "ab");
    EXPECT_EQ(Str::trim("a\n\nb"), "ab");
    EXPECT_EQ(Str::trim("a \nb "), "a\nb");
    EXPECT_EQ(Str::splitAndTrim(" a , b ,c"), (std::vector<std::string>{"a", "b", "c"}));
    // Line breaks are normalised first, so the inner CR LF ends up as one LF, while breaks and
    // both kinds of space at the ends disappear.
    EXPECT_EQ(Str::trimLineBreaks(Str::normalizeCRLF("\r\n \xE3\x80\x80x\r\ny\n\r\r")), "x\ny");
    // The full stop stays as it is, whereas the tilde and apostrophe map to U+FFE3 and U+2019.
    // Han2Zen() below widens the digit but not the letter.
    EXPECT_EQ(Str::halfToFull("A1.~'"), "\xEF\xBC\xA1\xEF\xBC\x91.\xEF\xBF\xA3\xE2\x80\x99");
    EXPECT_EQ(MyUtil::Han2Zen("a1"), "a\xEF\xBC\x91");
    EXPECT_TRUE(Str::isNullOrEmpty(std::nullopt));
    EXPECT_TRUE(Str::isNullOrEmpty(std::string()));
    EXPECT_FALSE(Str::isNullOrEmpty(std::string("x")));
    EXPECT_EQ(Str::emptyToNull(std::string()), std::nullopt);
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // third is left over.
    EXPECT_EQ(Str::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Str::padding("7", 3, "*"), "**7");
    // A placeholder without a matching argument stays in the text.
    EXPECT_EQ(Str::format("{1}-{0}-{2}", {"a", "b"}), "b-a-{2}");
    EXPECT_EQ(Str::colorToUint("#FF0000"), 0xFF0000u);
    EXPECT_EQ(Str::uintToColor(0xff), "#0000ff");
    // Each letter stands for another factor of 1000, so 1234 is 1.23B. Decimals are cut, not
    // rounded, or 999.999 would read 1000.00A. Values too large for Z are capped.
    const std::pair<double, const char*> alpha[] = {
        {0, "0.00A"}, {999.999, "999.99A"}, {1234, "1.23B"}, {1e6, "1.00C"}, {1e80, "999.99Z"}};
    for (const auto& [v, s] : alpha) EXPECT_EQ(Str::numToAlphabetFormat(v), s);
}

TEST(RandomRanges, CoverTheClosedRange) {
    // A fixed seed makes the run repeatable. With 2000 draws over 20 values, each is expected
    // about 100 times, so a missing one points to a wrong bound.
    city::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = city::Random::range(1, 20);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 20);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(city::Random::range(5, 5), 5);
    EXPECT_EQ(city::Random::range(3, 2), 3);  // an empty range answers its minimum
    EXPECT_EQ(MyUtil::xGetRandom(1, 1), 1);
    for (int i = 0; i < 100; ++i) EXPECT_GE(city::Random::rangeUint(1, 4294967295u), 1u);
    const std::vector<int> data{1, 2, 3, 4, 5};
    std::vector<int> shuffled = Utility::shuffle(data);
    // Sorting back shows that shuffling neither loses nor repeats an element; the shuffled order
    // itself is not checked.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, data);
}

TEST(Arrays, QuarterTurns) {
    const std::vector<std::vector<int32_t>> m{{1, 2, 3}, {4, 5, 6}};
    // Clockwise turn: the first column read upwards, 4 then 1, becomes the first row, and 2 x 3
    // becomes 3 x 2. The reverse turn starts from the last column.
    EXPECT_EQ(Utility::around2dArray(m), (std::vector<std::vector<int32_t>>{{4, 1}, {5, 2}, {6, 3}}));
    EXPECT_EQ(Utility::around2dArrayReverse(m), (std::vector<std::vector<int32_t>>{{3, 6}, {2, 5}, {1, 4}}));
}

TEST(LogLines, OneLinePerEntry) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be cleared before this test
    // returns. Each view is copied into a string of its own.
    rt::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    city::Log::logInfo("Main", "init() @ 開始");
    city::Log::logWarning("Main", "x");
    city::Log::logError("SceneController", "toScene() @ 未登録");
    rt::setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"[Main] init() @ 開始", "[Main] <WARNING> x",
                                               "[SceneController] <ERROR> toScene() @ 未登録"}));
}
