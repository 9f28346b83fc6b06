#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/HtmlText.h"
#include "runtime/TextLayout.h"

namespace {

using rt::HtmlText;
using rt::TextFormat;

TextFormat base() {
    TextFormat f = TextFormat::defaults();
    f.font = "IPAGothic";
    f.size = 20;
    return f;
}

TEST(HtmlTextTest, ReadsBackInOneStableForm) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"abc", R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">abc</FONT></P>)"},
        {"", R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000"></FONT></P>)"},
        // Nested fonts with lower-case tags and single quotes, as the code builds coloured spans.
        {"<p align='center'><font size='18'>残り<font color='#ff0000'>10</font>分</font></p>",
         R"(<P ALIGN="CENTER"><FONT FACE="IPAGothic" SIZE="18" COLOR="#000000">残り</FONT>)"
         R"(<FONT FACE="IPAGothic" SIZE="18" COLOR="#FF0000">10</FONT>)"
         R"(<FONT FACE="IPAGothic" SIZE="18" COLOR="#000000">分</FONT></P>)"},
        // BR and source line breaks become paragraphs with the alignment of the paragraph they split.
        {"<P ALIGN=\"RIGHT\">a<BR>b\nc</P>",
         R"(<P ALIGN="RIGHT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">a</FONT></P>)"
         R"(<P ALIGN="RIGHT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">b</FONT></P>)"
         R"(<P ALIGN="RIGHT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">c</FONT></P>)"},
        // Entities, unknown tags (content kept), a stray '<' and letter spacing.
        {"<B>x</B> &lt;&amp;&gt; &#12354; <FONT LETTERSPACING='-3' FACE='_ゴシック'>y</FONT> 1 < 2",
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">x &lt;&amp;&gt; あ </FONT>)"
         R"(<FONT FACE="_ゴシック" SIZE="20" COLOR="#000000" LETTERSPACING="-3">y</FONT>)"
         R"(<FONT FACE="IPAGothic" SIZE="20" COLOR="#000000"> 1 &lt; 2</FONT></P>)"},
        // An encoded line break breaks the line; an empty last paragraph keeps its own format.
        {"a&#10;b<P><FONT COLOR='#00FF00'></FONT></P>",
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">a</FONT></P>)"
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">b</FONT></P>)"
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#00FF00"></FONT></P>)"},
        // An empty paragraph keeps its size; an unclosed tag at the end is text.
        {"<P><FONT SIZE=\"30\"></FONT></P><P>b <i",
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="30" COLOR="#000000"></FONT></P>)"
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">b &lt;i</FONT></P>)"},
        // A size below 1 is refused as sizes of 10000 and more are: the enclosing size stays.
        {"<FONT SIZE=\"0.5\">a</FONT><FONT SIZE='10000'>b</FONT>",
         R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20" COLOR="#000000">ab</FONT></P>)"},
    };
    for (const auto& c : cases) {
        const auto runs = HtmlText::parse(c.in, base());
        const std::string html = HtmlText::write(runs, base());
        EXPECT_EQ(html, c.out) << c.in;
        // Reading the stable form back gives the same text and the same form.
        const auto again = HtmlText::parse(html, base());
        EXPECT_EQ(HtmlText::textOf(again), HtmlText::textOf(runs)) << c.in;
        EXPECT_EQ(HtmlText::write(again, base()), html) << c.in;
    }
}

TEST(HtmlTextTest, ASizeBelowOneIsWrittenAsOneAndReadsBack) {
    TextFormat tiny = base();
    tiny.size = 0;  // as a field's own format may hold it
    const std::string html = HtmlText::write(HtmlText::parse("a", tiny), tiny);
    EXPECT_EQ(html, R"(<P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="1" COLOR="#000000">a</FONT></P>)");
    EXPECT_EQ(HtmlText::write(HtmlText::parse(html, base()), base()), html) << "the written size is read back";
}

TEST(HtmlTextTest, TextOfParagraphsUsesCarriageReturns) {
    EXPECT_EQ(HtmlText::textOf(HtmlText::parse("<P>a</P><P>b</P>", base())), "a\rb");
    EXPECT_EQ(HtmlText::textOf(HtmlText::parse("a<br>b<BR/>", base())), "a\rb\r");
    EXPECT_EQ(HtmlText::textOf(HtmlText::plain("a\r\nb\nc\rd", base())), "a\rb\rc\rd");
    // A typewriter line: the field's own markup around lines joined by <br>, cut at the plain text.
    const auto runs = HtmlText::parse("あ", base());
    const std::string html = HtmlText::write(runs, base());
    const size_t at = html.find("あ");
    ASSERT_NE(at, std::string::npos);
    const std::string start = html.substr(0, at), end = html.substr(at + std::string("あ").size());
    const auto lines = HtmlText::parse(start + "一<br>二<FONT COLOR=\"#FF0000\" SIZE=\"24\">三</FONT>" + end, base());
    EXPECT_EQ(HtmlText::textOf(lines), "一\r二三");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].format.size, 24);
    EXPECT_EQ(lines[1].format.color, 0xFF0000u);
}

TEST(TextLayoutTest, MeasuresAJapaneseLine) {
    rt::TextLayout layout;
    layout.setRuns(HtmlText::plain("ポルカモアの街", base()));
    // Full-width glyphs are one em wide; the line is one line of about the font's height.
    EXPECT_NEAR(layout.textWidth(), 7 * 20, 1.0);
    EXPECT_GT(layout.textHeight(), 19);
    EXPECT_LT(layout.textHeight(), 32);
    EXPECT_EQ(layout.numLines(), 1);

    // Letter spacing -3 tightens each gap; wrapping at 70 px gives two lines of at most 70 px.
    TextFormat tight = base();
    tight.letterSpacing = -3.0;
    rt::TextLayout narrow;
    narrow.setRuns(HtmlText::plain("ポルカモアの街", tight));
    EXPECT_NEAR(narrow.textWidth(), 7 * 20 - 6 * 3, 3.5);
    narrow.setRuns(HtmlText::plain("ポルカモアの街", base()));
    narrow.setWrapWidth(70);
    EXPECT_EQ(narrow.numLines(), 3);
    EXPECT_LE(narrow.textWidth(), 70);
    EXPECT_NEAR(narrow.textHeight(), 3 * layout.textHeight(), 0.5);

    // Spacing and wrap widths beyond what the text engine's integer units hold are cut to its range.
    TextFormat wide = base();
    wide.letterSpacing = 3e6;
    rt::TextLayout extreme;
    extreme.setRuns(HtmlText::plain("ポルカ", wide));
    extreme.setWrapWidth(1e300);
    EXPECT_EQ(extreme.numLines(), 1);
    EXPECT_TRUE(std::isfinite(extreme.textWidth()));

    // The layout is built once and kept until the text changes.
    const int builds = layout.builds();
    layout.setRuns(HtmlText::plain("ポルカモアの街", base()));
    (void)layout.textWidth();
    EXPECT_EQ(layout.builds(), builds);
    layout.setRuns(HtmlText::plain("ポルカ", base()));
    EXPECT_NEAR(layout.textWidth(), 60, 1.0);
    EXPECT_EQ(layout.builds(), builds + 1);
}

// Wrapped Japanese breaks between phrases, as the phrase breaker finds them; a phrase wider than
// the line breaks by characters; the breaks are counted in the text of all paragraphs.
TEST(TextLayoutTest, WrapsBetweenPhrases) {
    const std::string sentence = "評判が上がり建物の成長が早くなります。";
    auto split = [](const std::string& text, const std::vector<size_t>& at) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t to : at) parts.push_back(text.substr(from, to - from)), from = to;
        parts.push_back(text.substr(from));
        return parts;
    };
    EXPECT_EQ(split(sentence, rt::TextLayout::phraseBreaks(sentence)),
              (std::vector<std::string>{"評判が", "上がり", "建物の", "成長が", "早くなります。"}));

    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Seven characters fit a line of 140 px: a character break would cut 建|物の and 早く|な.
        {sentence, 145, {"評判が上がり", "建物の成長が", "早くなります。"}},
        // 早くなります。 is wider than 105 px: it breaks where the characters do.
        {sentence, 105, {"評判が", "上がり", "建物の", "成長が早く", "なります。"}},
        // A second paragraph starts a line of its own.
        {"確認コードを入力\r評判が上がり", 110, {"確認", "コードを", "入力", "評判が", "上がり"}},
    };
    for (const Case& c : cases) {
        rt::TextLayout layout;
        layout.setRuns(HtmlText::plain(c.text, base()));
        layout.setWrapWidth(c.width);
        std::vector<std::string> lines = split(c.text, layout.lineStarts());
        for (auto& l : lines)
            if (!l.empty() && l.back() == '\r') l.pop_back();
        EXPECT_EQ(lines, c.lines) << c.text << " at " << c.width;
        EXPECT_EQ(layout.numLines(), static_cast<int>(c.lines.size()));
    }
}

}  // namespace
