/*
 * Exercises a text field through what it reads back: plain text, HTML, formats of character
 * ranges, box and line measurements, and finally drawn pixels. Each test gets its field from one
 * helper that fixes the default font size before any text is set. The tests then change text,
 * format, size or wrapping in turn, so later checks build on the state left by earlier calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/TextField.h"

namespace {

using rt::TextField;
using rt::TextFieldAutoSize;
using rt::TextFormat;

// Only the size is set here; the face, colour and alignment in the expected markup are the field's
// own defaults.
std::shared_ptr<TextField> field(int size = 20) {
    auto f = std::make_shared<TextField>();
    TextFormat fmt;
    fmt.size = size;
    f->setDefaultTextFormat(fmt);
    return f;
}

TEST(TextFieldTest, HtmlTextRoundTripKeepsSizeAndPlainTextUsesCarriageReturns) {
    auto f = field(24);
    f->setHtmlText("<font color='#FF0000'>残り</font>10<BR>分");
    const std::string html = f->htmlText();
    // The BR ends one paragraph and starts another, and text outside the coloured tag falls back
    // to default black.
    EXPECT_EQ(html, R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="24" COLOR="#FF0000">残り</FONT>)"
                    R"(<FONT FACE="IPAGothic" SIZE="24" COLOR="#000000">10</FONT></P>)"
                    R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="24" COLOR="#000000">分</FONT></P>)");
    EXPECT_EQ(f->text(), "残り10\r分");
    f->setHtmlText(html);  // the read-back form reads back as itself
    EXPECT_EQ(f->htmlText(), html);
    EXPECT_EQ(f->length(), 6);  // the break counts as a character

    // Both \n and \r\n become a single \r, so the two-character break adds no empty line.
    f->setText("一行目\n二行目\r\n三行目");
    EXPECT_EQ(f->text(), "一行目\r二行目\r三行目");
    EXPECT_NE(f->htmlText().find("SIZE=\"24\""), std::string::npos);
    f->setText("");
    EXPECT_EQ(f->text(), "");
    // Empty text still yields one paragraph with an empty run, which carries the default format.
    EXPECT_EQ(f->htmlText(), R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="24" COLOR="#000000"></FONT></P>)");
}

TEST(TextFieldTest, FormatsOfRangesAndLetterSpacing) {
    auto f = field();
    f->setHtmlText("ab<font color='#00FF00'>cd</font>");
    EXPECT_EQ(f->getTextFormat(0, 2).color, 0x000000u);
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0x00FF00u);
    EXPECT_FALSE(f->getTextFormat().color.has_value());  // mixed
    // Both runs share the size, so it is reported although the colour is not.
    EXPECT_EQ(f->getTextFormat().size, 20);

    const double wide = f->textWidth();
    TextFormat tight;
    tight.letterSpacing = -1.0;
    f->setTextFormat(tight);  // the whole text, colours kept
    EXPECT_LT(f->textWidth(), wide - 2);
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0x00FF00u);
    EXPECT_NE(f->htmlText().find("LETTERSPACING=\"-1\""), std::string::npos);

    TextFormat red;
    red.color = 0xFF0000;
    // The end index is exclusive: b and c turn red, cutting into both earlier runs, while a stays
    // black and d green.
    f->setTextFormat(red, 1, 3);
    EXPECT_EQ(f->getTextFormat(1, 3).color, 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(0, 1).color, 0x000000u);
    EXPECT_EQ(f->getTextFormat(3, 4).color, 0x00FF00u);
}

TEST(TextFieldTest, AutoSizeWrapAndMeasurement) {
    struct Case {
        TextFieldAutoSize mode;
        double x;  // where a 200-unit box at x = 100 ends up for a 60-unit text
    };
    // The box shrinks to 60 + 4 = 64 units. Centred, it moves by half the freed width, 100 + (200
    // - 64) / 2 = 168; right-aligned, by all of it, 100 + 136 = 236.
    for (const auto& c : {Case{TextFieldAutoSize::Left, 100}, Case{TextFieldAutoSize::Center, 168},
                          Case{TextFieldAutoSize::Right, 236}}) {
        auto f = field();
        f->setSize(200, 50);
        f->setX(100);
        f->setAutoSize(c.mode);
        f->setText("ポルカ");
        EXPECT_NEAR(f->boxWidth(), 64, 1.0);
        EXPECT_NEAR(f->boxHeight(), f->textHeight() + 4, 1e-9);
        EXPECT_NEAR(f->x(), c.x, 1.0);
    }
    // Wrapping needs multiline and wordWrap; an auto-sized wrapping field grows downwards only.
    auto f = field();
    // Less the 4 units of gutter, 80 remain: room for four 20-unit characters, so these seven need
    // two lines once wrapping applies.
    f->setSize(84, 30);
    f->setText("ポルカモアの街");
    EXPECT_EQ(f->numLines(), 1);
    f->setWordWrap(true);
    EXPECT_EQ(f->numLines(), 1);
    f->setMultiline(true);
    EXPECT_EQ(f->numLines(), 2);
    f->setAutoSize(TextFieldAutoSize::Left);
    EXPECT_DOUBLE_EQ(f->boxWidth(), 84);
    EXPECT_GT(f->boxHeight(), 2 * 19);
}

TEST(TextFieldTest, DrawsFromItsCachedLayout) {
    auto f = field(40);
    f->setSize(120, 60);
    TextFormat white;
    white.color = 0xFFFFFF;
    f->setDefaultTextFormat(white);
    f->setText("街");
    rt::BitmapData bd(120, 60, false, 0xFF000000);
    bd.draw(*f);
    bd.draw(*f);
    const int builds = f->layout().builds();
    // Setting identical text must not invalidate the layout, so the build count stays as it was
    // after the first two draws.
    f->setText("街");
    bd.draw(*f);
    EXPECT_EQ(f->layout().builds(), builds);
    // The glyph lies inside the gutter-inset box: some pixel of its square is white, the far right is not.
    int lit = 0;
    for (int y = 2; y < 44; ++y)
        for (int x = 2; x < 44; ++x) lit += (bd.getPixel(x, y) & 0xFF) > 200;
    EXPECT_GT(lit, 40);
    EXPECT_EQ(bd.getPixel(100, 30), 0x000000u);
}

}  // namespace
