/*
 * Checks text templates and step-by-step text output on fields built without an application. Each
 * writer test queues text, calls writeStart, then drives writeLoop by hand and compares the return
 * codes and the field's content: 1 while the queue is being written, 2 during the end wait, 3 when
 * that wait is over. Every test makes its own fields and writers, so no state passes between
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TextColor.h"
#include "app/TextReplace.h"
#include "app/TextWrite.h"
#include "runtime/TextField.h"

using city::TextReplace;
using city::TextWrite;

namespace {

/// A fixed-size field with a 20-pixel font, as the editor makes them.
std::shared_ptr<rt::TextField> field(double w = 300, double h = 120) {
    auto f = std::make_shared<rt::TextField>();
    f->setSize(w, h);
    rt::TextFormat fmt;
    fmt.size = 20;
    f->setDefaultTextFormat(fmt);
    f->setText("");
    return f;
}

std::vector<int> steps(TextWrite& w, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(w.writeLoop());
    return out;
}

}  // namespace

TEST(TextReplace, WritesTheTemplateWithTheFirstOccurrenceOfEachKeyReplaced) {
    auto f = field();
    f->setHtmlText("<FONT COLOR=\"#0000FF\">あとNN分SS秒 NN</FONT>");
    TextReplace r(f);
    r.replace({{"NN", 5}, {"SS", "30"}, {"ZZ", "x"}});
    // Had this call worked on the first call's output, あと5分30秒 NN, it would have found no SS and
    // put 0 into the trailing NN. Each call has to start again from the saved template.
    r.replace({{"NN", 0}, {"SS", "<FONT COLOR=\"" + std::string(city::TextColor::RED) + "\">9</FONT>"}});
    EXPECT_EQ(f->text(), "あと0分9秒 NN") << "only the second call's values; a second NN stays";
    // In あと0分9秒 index 4 is the 9, so this looks at the replaced value alone.
    EXPECT_EQ(f->getTextFormat(4, 5).color, 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(0, 1).color, 0x0000FFu) << "the template's formatting remains";

    TextReplace own(f, "MM:SS");  // a given template ignores the field's content
    own.replace({{"MM", "01"}, {"SS", "02"}});
    EXPECT_EQ(f->text(), "01:02");
}

TEST(TextWrite, StepsThroughTheTextThenTheEndWait) {
    auto f = field();
    TextWrite w(f);
    EXPECT_EQ(w.writeLoop(), TextWrite::PROCESS_NOT_STARTED);
    w.writeStart();
    EXPECT_EQ(steps(w, 5), (std::vector<int>{2, 2, 2, 2, 3})) << "an empty queue: the end wait alone";

    w.clearText();
    w.addText("abc");
    w.writeStart();
    // getLastChar already gives the first character after writeStart, before any step has run.
    EXPECT_EQ(w.getLastChar(), "a");
    // Three steps write the three characters, then the end wait takes five, the last of which
    // returns 3.
    EXPECT_EQ(steps(w, 8), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(f->text(), "abc");

    w.clearText();
    w.setWriteSpeed(3);
    w.addText("xy");
    w.writeStart();
    steps(w, 1);
    EXPECT_EQ(f->text(), "x") << "the first step after the start shows a character";
    steps(w, 2);
    EXPECT_EQ(f->text(), "x") << "then one character every third step";
    steps(w, 1);
    EXPECT_EQ(f->text(), "xy");
}

TEST(TextWrite, LineBreaksScrollingAndWaits) {
    auto f = field(300, 80);
    TextWrite w(f);
    const int lines = w.lineCapacity();
    ASSERT_GE(lines, 2);
    w.setMachiKai(0);  // no wait after a line break
    std::string text;
    // Builds one line more than fits: with a capacity of 2 these are a, b and c, with breaks only
    // between them, so just the first line has to scroll out.
    for (int i = 0; i <= lines; ++i) text += std::string(1, char('a' + i)) + (i < lines ? "\r\n" : "");
    w.addText(text);
    w.writeStart();
    while (w.writeLoop() == TextWrite::PROCESS_OUTPUTTING) {
    }
    const std::string shown = f->text();
    EXPECT_EQ(shown.find('a'), std::string::npos) << "the oldest line scrolled out: " << shown;
    EXPECT_NE(shown.find(char('a' + lines)), std::string::npos);

    w.clearText();
    w.setMachi("b", 3);
    w.addText("bc");
    w.writeStart();
    // Steps spent waiting return 1 like steps that write, so the codes alone cannot show when c
    // appears; the text is checked as well.
    EXPECT_EQ(steps(w, 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(f->text(), "b") << "c waits 1 + 3 steps after b";
    steps(w, 1);
    EXPECT_EQ(f->text(), "bc");
}

TEST(TextWrite, TwoLineBreaksGiveOneBlankLineAlsoInAFullField) {
    auto f = field(300, 80);
    TextWrite w(f);
    const int lines = w.lineCapacity();
    std::string text;
    for (int i = 0; i < lines; ++i) text += std::string(1, char('a' + i)) + "\r\n";  // one break each
    text += "\nz";  // the field is full when the blank line comes
    w.addText(text);
    w.writeStart();
    std::vector<std::string> seen;
    while (w.isStart() && w.getEndDelay() == 0) {
        seen.push_back(w.getLastChar());
        w.writeLoop();
        w.writeStart();  // ignored while writing
    }
    EXPECT_EQ(seen[0], "a");
    EXPECT_EQ(seen[1], "") << "a line break is not a character";
    // With a capacity of 3 the text is a, b, c, a blank line and z. Each \r\n pair counts as one
    // break, and the last three lines remain: c\r\rz.
    std::string expected;
    for (int i = 2; i < lines; ++i) expected += std::string(1, char('a' + i)) + "\r";
    EXPECT_EQ(f->text(), expected + "\rz") << "a and b scrolled out for the blank line and z";
}

TEST(TextWrite, ColoursRegisteredWordsAndHidesPauseMarkers) {
    auto f = field();
    TextWrite w(f);
    w.setMachiNoDisp("|", 0);
    w.setColor("街", city::TextColor::RED);
    w.setColor("税収", city::TextColor::GREEN);
    w.addText("街の税|収と街");
    w.writeStart();
    // Writing everything at once also uses up the first step of the end wait, which is why four
    // steps remain below instead of five.
    w.textAllWrite();
    EXPECT_EQ(w.getEndDelay(), 1) << "filled at once, then the end wait";
    EXPECT_EQ(f->text(), "街の税収と街");
    EXPECT_EQ(f->getTextFormat(0, 1).color, 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0x008000u) << "the hidden marker did not break the word";
    EXPECT_EQ(f->getTextFormat(5, 6).color, 0xFF0000u);
    w.textAllWrite();  // during the end wait: nothing
    EXPECT_EQ(steps(w, 4), (std::vector<int>{2, 2, 2, 3}));
}

TEST(TextWrite, NeverLoopsForEver) {
    auto narrow = field(12, 120);
    TextWrite w(narrow);
    w.addText("ああ");
    w.writeStart();
    EXPECT_EQ(steps(w, 3), (std::vector<int>{1, 1, 2})) << "a character wider than the field is placed anyway";

    auto f = field();
    TextWrite p(f);
    p.addText("abc");
    p.writeStart();
    p.writePause();
    p.textAllWrite();  // paused: returns at once
    // A paused writer returns the same code as one that was never started, but it keeps its queue
    // and goes on after writeResume.
    EXPECT_EQ(p.writeLoop(), TextWrite::PROCESS_NOT_STARTED);
    p.writeResume();
    EXPECT_EQ(p.writeLoop(), TextWrite::PROCESS_OUTPUTTING);
}
