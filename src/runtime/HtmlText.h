#pragma once
#include <string>
#include <string_view>

#include "runtime/TextRun.h"

namespace rt {

/// The HTML subset of rich text fields: "P" (ALIGN), "FONT" (COLOR, SIZE, FACE, LETTERSPACING; nested)
/// and "BR", with the entities &lt; &gt; &amp; &quot; &apos; &nbsp; and &#n;. Tags and attributes are
/// case-insensitive; unknown tags are ignored and their content kept. Line breaks in the source, "BR"
/// and paragraph ends all become paragraph breaks ("\r").
class HtmlText {
public:
    /// Parses `html` over the base format `base` (fully set). Answers normalised runs.
    static TextRuns parse(std::string_view html, const TextFormat& base);
    /// The one stable markup of `runs`: one P per paragraph, one FONT with FACE, SIZE and COLOR (and
    /// LETTERSPACING when not 0) per run, e.g. <P ALIGN="LEFT"><FONT FACE="IPAGothic" SIZE="20"
    /// COLOR="#000000">text</FONT></P>. An empty text is one empty paragraph in `emptyFormat`.
    static std::string write(const TextRuns& runs, const TextFormat& emptyFormat);
    /// Runs of a plain text in one format: "\r\n", "\n" and "\r" become paragraph breaks.
    static TextRuns plain(std::string_view text, const TextFormat& format);
    /// Merges neighbours of one format, drops empty runs and gives every paragraph one alignment
    /// (the alignment of its first character).
    static void normalise(TextRuns& runs);
    /// The characters of `runs` without formats.
    static std::string textOf(const TextRuns& runs);
};

}  // namespace rt
