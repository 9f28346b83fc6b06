/*
 * Keeps a text as formatted runs in layout_, edits it, sizes its box and draws it with Cairo.
 * Positions are counted in code points, not bytes, and splitAt turns them into run boundaries.
 * Changes of text or format work on runs that end up in setRuns(), which stores them, moves the
 * caret to the end and calls relayout(). relayout() also follows changes of box or wrapping and,
 * under auto size, replaces the box with one that fits the text.
 */
#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/HtmlText.h"
#include "runtime/Stage.h"

namespace rt {

namespace {

// Byte offset of code point `index` in `s` (the end for an index past it).
size_t byteOf(const std::string& s, int index) {
    size_t i = 0;
    for (int n = 0; i < s.size() && n < index; ++n) {
        // One round passes a lead byte and its continuation bytes (10xxxxxx), so index 1 in "éa"
        // gives offset 2.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

int codePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Splits the runs so that code points `begin` and `end` start runs; answers the run range [first, last).
std::pair<size_t, size_t> splitAt(TextRuns& runs, int begin, int end) {
    auto cut = [&](int at) {
        int pos = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            const int n = codePoints(runs[i].text);
            // A position that already starts a run needs no split, so no empty run is made.
            if (at == pos) return i;
            if (at < pos + n) {
                const size_t b = byteOf(runs[i].text, at - pos);
                // The tail is copied out before the resize below discards it. With runs "abc" and
                // "de", a cut at 4 leaves "abc", "d", "e" and answers 2.
                TextRun tail{runs[i].text.substr(b), runs[i].format};
                runs[i].text.resize(b);
                runs.insert(runs.begin() + static_cast<long>(i) + 1, std::move(tail));
                return i + 1;
            }
            pos += n;
        }
        return runs.size();
    };
    const size_t first = cut(begin);
    // The later position is cut second, so any run it inserts lies behind first, which stays
    // valid. For "hello" with 1 and 3 the runs become "h", "el", "lo" and the answer is [1, 2).
    const size_t last = cut(end);
    return {first, last};
}

}  // namespace

TextField::TextField() : defaultFormat_(TextFormat::defaults()) {
    relayout();
}

std::string TextField::text() const {
    return HtmlText::textOf(layout_.runs());
}

void TextField::setText(std::string_view t) {
    setRuns(HtmlText::plain(t, defaultFormat_));
}

std::string TextField::htmlText() const {
    return HtmlText::write(layout_.runs(), defaultFormat_);
}

void TextField::setHtmlText(std::string_view html) {
    setRuns(HtmlText::parse(html, defaultFormat_));
}

int TextField::length() const {
    return codePoints(text());
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    // Runs already in the layout keep their formats; the new default reaches text that is set,
    // parsed or inserted afterwards.
    defaultFormat_ = defaultFormat_.merged(f);
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    const TextRuns& runs = layout_.runs();
    if (runs.empty()) return defaultFormat_;
    const int len = length();
    if (begin < 0) begin = 0;
    if (end < 0 || end > len) end = len;
    // An empty range looks at the character before its end: 3, 3 becomes 2, 3.
    if (begin >= end) begin = std::max(0, end - 1);
    std::optional<TextFormat> common;
    int pos = 0;
    for (const auto& r : runs) {
        const int n = codePoints(r.text);
        // Half-open ranges overlap when each starts before the other ends; a run that merely
        // touches the range is left out.
        if (pos + n > begin && pos < end) common = common ? common->common(r.format) : r.format;
        pos += n;
    }
    return common.value_or(defaultFormat_);
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    TextRuns runs = layout_.runs();
    const int len = length();
    if (begin < 0) begin = 0;
    if (end < 0 || end > len) end = len;
    // Unlike in getTextFormat(), an empty range is not widened here, so nothing changes.
    if (begin >= end) return;
    auto [first, last] = splitAt(runs, begin, end);
    for (size_t i = first; i < last; ++i) runs[i].format = runs[i].format.merged(f);
    setRuns(std::move(runs));
}

void TextField::replaceText(int begin, int end, std::string_view t) {
    TextRuns runs = layout_.runs();
    const int len = length();
    begin = std::clamp(begin, 0, len);
    // begin is clamped first because it is the lower bound here. A reversed range such as 4, 2
    // becomes 4, 4: nothing is removed and the text is inserted at 4.
    end = std::clamp(end, begin, len);
    auto [first, last] = splitAt(runs, begin, end);
    runs.erase(runs.begin() + static_cast<long>(first), runs.begin() + static_cast<long>(last));
    const TextRuns added = HtmlText::plain(t, defaultFormat_);
    runs.insert(runs.begin() + static_cast<long>(first), added.begin(), added.end());
    int addedLength = 0;
    for (const auto& r : added) addedLength += codePoints(r.text);
    setRuns(std::move(runs));
    // Has to follow setRuns(), which puts the caret at the end of the whole text.
    setCaretIndex(begin + addedLength);
}

void TextField::setType(TextFieldType t) {
    type_ = t;
    contentChanged();
}

void TextField::setCaretIndex(int index) {
    const int at = std::clamp(index, 0, length());
    if (at == caret_) return;
    caret_ = at;
    if (showsCaret()) contentChanged();
}

void TextField::setRuns(TextRuns runs) {
    layout_.setRuns(std::move(runs));
    // length() reads the runs from layout_, so they must be stored first. The redraw comes from
    // relayout().
    caret_ = length();
    relayout();
}

void TextField::setWidth(double w) {
    // Under auto size without wrapping, relayout() replaces this width with that of the text.
    boxWidth_ = std::max(0.0, w);
    relayout();
}

void TextField::setHeight(double h) {
    boxHeight_ = std::max(0.0, h);
    relayout();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    relayout();
}

void TextField::setMultiline(bool v) {
    multiline_ = v;
    relayout();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
    autoSize_ = a;
    relayout();
}

void TextField::relayout() {
    contentChanged();
    // Word wrap has no effect on a single-line field.
    const bool wraps = wordWrap_ && multiline_;
    // Set before the text is measured below, since wrapping decides how many lines there are.
    // Without wrapping the width passed is -1.
    layout_.setWrapWidth(wraps ? std::max(0.0, boxWidth_ - 2 * kGutter) : -1);
    if (autoSize_ == TextFieldAutoSize::None) return;
    // The box follows the text; the anchored edge (left, centre or right) stays where it is.
    const double w = wraps ? boxWidth_ : textWidth() + 2 * kGutter;
    // Needs the old boxWidth_, so it is computed before that is overwritten. When a box of 100
    // shrinks to 60, the shift is 40 for Right and 20 for Center.
    const double shift = autoSize_ == TextFieldAutoSize::Center  ? (boxWidth_ - w) / 2
                         : autoSize_ == TextFieldAutoSize::Right ? boxWidth_ - w
                                                                 : 0;
    // The box is measured in the field's own units and x() in its parent's, hence the factor
    // scaleX().
    if (shift != 0) setX(x() + shift * scaleX());
    boxWidth_ = w;
    boxHeight_ = textHeight() + 2 * kGutter;
}

bool TextField::showsCaret() const {
    if (type_ != TextFieldType::Input) return false;
    const Stage* s = stage();
    return s && s->focus().get() == this;
}

// A steady bar at the caret, as tall as a line, in the colour of the text.
void TextField::drawCaret(cairo_t* cr) const {
    // A copy, because splitAt may cut a run in two at the caret.
    TextRuns head = layout_.runs();
    const size_t cut = splitAt(head, caret_, length()).first;  // the runs before the caret
    head.resize(cut);
    TextLayout before, line;
    before.setRuns(std::move(head));
    line.setRuns(HtmlText::plain(" ", defaultFormat_));  // the height of a line, also of an empty field
    const TextFormat format = getTextFormat();
    // The free space beside the text, by which the caret must move along with aligned text: all of
    // it for Right, half for Center.
    const double room = boxWidth_ - 2 * kGutter - layout_.textWidth();
    double x = kGutter + before.textWidth();
    if (format.align == TextAlign::Center)
        x += room / 2;
    else if (format.align == TextAlign::Right)
        x += room;
    const uint32_t rgb = format.color.value_or(0);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    // The bar is 2 units wide around the rounded position: 10.4 becomes 10 and covers 9 to 11.
    cairo_rectangle(cr, std::round(x) - 1, kGutter, 2, line.textHeight());
    cairo_fill(cr);
}

void TextField::renderSelf(cairo_t* cr, const RenderContext& ctx) {
    const bool caret = showsCaret();
    // An empty field is still drawn while it shows the caret.
    if ((layout_.runs().empty() && !caret) || boxWidth_ <= 0 || boxHeight_ <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
    cairo_clip(cr);
    // Text and caret are drawn into one group and faded together; faded one by one, the text would
    // show through the caret. The test must match the one that pops the group.
    if (ctx.alpha < 1) cairo_push_group(cr);
    layout_.draw(cr, kGutter, kGutter, boxWidth_ - 2 * kGutter);
    if (caret) drawCaret(cr);
    if (ctx.alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::clamp(ctx.alpha, 0.0, 1.0));
    }
    cairo_restore(cr);
}

}  // namespace rt
