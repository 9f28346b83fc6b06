#pragma once
#include <string>
#include <string_view>

#include "runtime/DisplayObject.h"
#include "runtime/TextFieldAutoSize.h"
#include "runtime/TextFieldType.h"
#include "runtime/TextFormat.h"
#include "runtime/TextLayout.h"

namespace rt {

/// A box of rich text drawn by Pango. Content is set as plain `text` ("\r", "\n" and "\r\n" break
/// lines; read back with "\r") or as `htmlText` (the HTML subset of HtmlText, read back in its one
/// stable form). The text is inset by a 2-pixel gutter; lines wrap at the box width when `wordWrap`
/// and `multiline` are on; `autoSize` fits the box to the text. The layout is cached until the text,
/// its format or the box width changes. An input field takes typing while it has the stage's focus
/// (KeyboardInput edits it at its caret, which is drawn then).
class TextField : public DisplayObject {
public:
    /// Gutter between the box and the text, on each side.
    static constexpr double kGutter = 2;

    TextField();

    /// The characters, paragraphs separated by "\r".
    std::string text() const;
    /// Replaces the content with plain text in the default format.
    void setText(std::string_view t);
    /// The content as markup.
    std::string htmlText() const;
    /// Replaces the content with markup read over the default format.
    void setHtmlText(std::string_view html);
    /// Number of characters (code points).
    int length() const;
    /// Replaces characters begin..end-1 with plain text in the default format; the caret goes after it.
    void replaceText(int begin, int end, std::string_view t);

    /// Dynamic (set by code) or Input (typed into while focused).
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t);
    /// The insertion point, in characters from the start (0..length()); new text puts it at the end.
    int caretIndex() const { return caret_; }
    void setCaretIndex(int index);

    /// Format of text set afterwards (fully set; unset members of a new value keep the old ones).
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    /// The format common to characters begin..end-1 (-1: the whole text); members that differ are unset.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    /// Applies the set members of `f` to characters begin..end-1 (-1: the whole text).
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);

    /// Width of the widest line, in pixels.
    double textWidth() const { return layout_.textWidth(); }
    /// Height of all lines, in pixels.
    double textHeight() const { return layout_.textHeight(); }
    /// Number of lines.
    int numLines() const { return layout_.numLines(); }

    /// Box size (not scaled). Hides DisplayObject::setWidth/setHeight, which scale.
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double w);
    void setHeight(double h);
    void setSize(double w, double h) {
        setWidth(w);
        setHeight(h);
    }

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize a);

    void renderSelf(cairo_t* cr, const RenderContext& ctx) override;
    Rectangle selfBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    bool hitTestSelf(double localX, double localY) const override { return selfBounds().contains(localX, localY); }
    bool isInteractive() const override { return true; }

    /// The Pango layout (tests check its cache).
    const TextLayout& layout() const { return layout_; }

private:
    void setRuns(TextRuns runs);
    void relayout();
    bool showsCaret() const;
    void drawCaret(cairo_t* cr) const;

    TextFormat defaultFormat_;
    TextLayout layout_;
    double boxWidth_ = 100, boxHeight_ = 100;
    bool wordWrap_ = false, multiline_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    TextFieldType type_ = TextFieldType::Dynamic;
    int caret_ = 0;
};

}  // namespace rt
