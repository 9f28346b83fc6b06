#include "runtime/TextLayout.h"

#include <pango/pangocairo.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/Fonts.h"
#include "runtime/HtmlText.h"
#include "runtime/StoredNumber.h"

namespace rt {

namespace {

// One context for every layout, kept for the whole run (layouts may outlive any owner at exit):
// unhinted metrics, so measurements do not depend on the drawing scale.
PangoContext* sharedContext() {
    static PangoContext* ctx = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, fo);
        cairo_font_options_destroy(fo);
        return c;
    }();
    return ctx;
}

PangoFontDescription* describe(const TextFormat& f) {
    PangoFontDescription* d = pango_font_description_new();
    const std::string family = Fonts::family(f.font.value_or(""));
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_absolute_size(d, f.size.value_or(12) * PANGO_SCALE);
    return d;
}

void addAttr(PangoAttrList* list, PangoAttribute* a, size_t start, size_t end) {
    a->start_index = static_cast<guint>(start);
    a->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, a);
}

// ICU's phrase line breaker for Japanese (other scripts break as by the usual line rules), made once.
icu::BreakIterator* phraseBreaker() {
    static icu::BreakIterator* breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::BreakIterator* b = icu::BreakIterator::createLineInstance(icu::Locale("ja@lw=phrase"), status);
        if (U_FAILURE(status)) {
            delete b;
            return static_cast<icu::BreakIterator*>(nullptr);
        }
        return b;
    }();
    return breaker;
}

}  // namespace

std::vector<size_t> TextLayout::phraseBreaks(const std::string& text) {
    std::vector<size_t> breaks;
    icu::BreakIterator* breaker = phraseBreaker();
    if (!breaker || text.empty()) return breaks;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return breaks;
    breaker->setText(ut, status);
    if (U_SUCCESS(status))
        for (int32_t at = breaker->next(); at != icu::BreakIterator::DONE; at = breaker->next())
            if (at > 0 && static_cast<size_t>(at) < text.size()) breaks.push_back(static_cast<size_t>(at));
    breaker->setText(icu::UnicodeString());  // let go of the text before it is closed
    utext_close(ut);
    return breaks;
}

namespace {

// Keeps each phrase of a wrapped paragraph on one line: no break inside a phrase that fits the width
// (a longer one still breaks by characters). `layout` holds the text, unwrapped.
void keepPhrasesTogether(PangoLayout* layout, PangoAttrList* attrs, const std::string& text, double wrapWidth) {
    PangoRectangle whole;
    pango_layout_get_extents(layout, nullptr, &whole);
    if (whole.width <= wrapWidth * PANGO_SCALE) return;  // one line: nothing to keep together
    std::vector<size_t> edges = TextLayout::phraseBreaks(text);
    edges.insert(edges.begin(), 0);
    edges.push_back(text.size());
    auto xAt = [&](size_t index) {
        if (index >= text.size()) return whole.x + whole.width;
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, static_cast<int>(index), &pos);
        return std::min(pos.x, pos.x + pos.width);
    };
    // A new list: the layout takes the list it already holds as unchanged.
    PangoAttrList* phrases = pango_attr_list_copy(attrs);
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const size_t a = edges[i], b = edges[i + 1];
        if (g_utf8_strlen(text.data() + a, static_cast<gssize>(b - a)) < 2) continue;
        if (std::abs(xAt(b) - xAt(a)) > wrapWidth * PANGO_SCALE) continue;
        addAttr(phrases, pango_attr_allow_breaks_new(FALSE), a, b);
    }
    pango_layout_set_attributes(layout, phrases);
    pango_attr_list_unref(phrases);
}

}  // namespace

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() {
    release();
}

void TextLayout::release() const {
    for (auto& p : paragraphs_)
        if (p.layout) g_object_unref(p.layout);
    paragraphs_.clear();
    built_ = false;
}

void TextLayout::setRuns(TextRuns runs) {
    for (auto& r : runs) {
        if (g_utf8_validate(r.text.data(), static_cast<gssize>(r.text.size()), nullptr)) continue;
        gchar* valid = g_utf8_make_valid(r.text.data(), static_cast<gssize>(r.text.size()));
        r.text = valid;
        g_free(valid);
    }
    HtmlText::normalise(runs);
    if (runs == runs_) return;
    runs_ = std::move(runs);
    release();
}

void TextLayout::setWrapWidth(double width) {
    if (width < 0) width = -1;
    if (width == wrapWidth_) return;
    wrapWidth_ = width;
    release();
}

void TextLayout::ensure() const {
    if (built_) return;
    built_ = true;
    ++builds_;
    width_ = height_ = 0;
    lines_ = 0;
    if (runs_.empty()) return;

    // Cut the runs into paragraphs; each keeps the format of its first character (or of its break).
    struct Piece {
        std::string text;
        TextFormat format;
    };
    std::vector<std::vector<Piece>> paras(1);
    std::vector<TextFormat> paraFormats;
    bool needFormat = true;
    for (const auto& r : runs_) {
        size_t start = 0;
        while (start <= r.text.size()) {
            const size_t cr = r.text.find('\r', start);
            const size_t end = cr == std::string::npos ? r.text.size() : cr;
            if (needFormat && (end > start || cr != std::string::npos)) {
                paraFormats.push_back(r.format);
                needFormat = false;
            }
            if (end > start) paras.back().push_back({r.text.substr(start, end - start), r.format});
            if (cr == std::string::npos) break;
            paras.emplace_back();
            needFormat = true;
            start = cr + 1;
        }
    }
    if (needFormat) paraFormats.push_back(runs_.back().format);  // a break at the end: an empty last line

    size_t offset = 0;
    for (size_t i = 0; i < paras.size(); ++i) {
        Paragraph p;
        p.offset = offset;
        p.layout = pango_layout_new(sharedContext());
        const TextFormat& pf = paraFormats[i];
        p.align = pf.align.value_or(TextAlign::Left);
        PangoFontDescription* base = describe(pf);
        pango_layout_set_font_description(p.layout, base);
        pango_font_description_free(base);

        std::string text;
        PangoAttrList* attrs = pango_attr_list_new();
        for (const auto& piece : paras[i]) {
            const size_t s = text.size();
            text += piece.text;
            const size_t e = text.size();
            const TextFormat& f = piece.format;
            const std::string family = Fonts::family(f.font.value_or(""));
            addAttr(attrs, pango_attr_family_new(family.c_str()), s, e);
            addAttr(attrs, pango_attr_size_new_absolute(f.size.value_or(12) * PANGO_SCALE), s, e);
            const uint32_t c = f.color.value_or(0);
            addAttr(attrs,
                    pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                              static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                              static_cast<guint16>((c & 0xFF) * 257)),
                    s, e);
            const double ls = f.letterSpacing.value_or(0);
            if (ls != 0) addAttr(attrs, pango_attr_letter_spacing_new(clampInt<int>(ls * PANGO_SCALE)), s, e);
        }
        offset += text.size() + 1;  // and its break
        pango_layout_set_text(p.layout, text.data(), static_cast<int>(text.size()));
        pango_layout_set_attributes(p.layout, attrs);
        if (wrapWidth_ >= 0) keepPhrasesTogether(p.layout, attrs, text, wrapWidth_);
        pango_attr_list_unref(attrs);
        if (wrapWidth_ >= 0) {
            pango_layout_set_width(p.layout, clampInt<int>(wrapWidth_ * PANGO_SCALE, 0));
            pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(p.layout, p.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                                 : p.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                               : PANGO_ALIGN_LEFT);
        }
        // Widest line and total height, from the logical extents of each line.
        PangoLayoutIter* it = pango_layout_get_iter(p.layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            p.width = std::max(p.width, static_cast<double>(logical.width) / PANGO_SCALE);
            ++p.lines;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        PangoRectangle logical;
        pango_layout_get_extents(p.layout, nullptr, &logical);
        p.height = static_cast<double>(logical.height) / PANGO_SCALE;

        width_ = std::max(width_, p.width);
        height_ += p.height;
        lines_ += p.lines;
        paragraphs_.push_back(p);
    }
}

double TextLayout::textWidth() const {
    ensure();
    return width_;
}
double TextLayout::textHeight() const {
    ensure();
    return height_;
}
int TextLayout::numLines() const {
    ensure();
    return lines_;
}

std::vector<size_t> TextLayout::lineStarts() const {
    ensure();
    std::vector<size_t> starts;
    for (const auto& p : paragraphs_) {
        if (p.offset > 0) starts.push_back(p.offset);
        GSList* line = pango_layout_get_lines_readonly(p.layout);
        for (line = line ? line->next : nullptr; line; line = line->next)
            starts.push_back(p.offset + static_cast<size_t>(static_cast<PangoLayoutLine*>(line->data)->start_index));
    }
    return starts;
}

void TextLayout::draw(cairo_t* cr, double x, double y, double boxWidth) const {
    ensure();
    double top = y;
    for (const auto& p : paragraphs_) {
        double left = x;
        if (wrapWidth_ < 0) {  // unwrapped: align the one line within the box ourselves
            const double room = boxWidth - p.width;
            if (p.align == TextAlign::Center)
                left += room / 2;
            else if (p.align == TextAlign::Right)
                left += room;
        }
        cairo_move_to(cr, left, top);
        pango_cairo_show_layout(cr, p.layout);
        top += p.height;
    }
}

}  // namespace rt

// One-time allocations that system libraries (fontconfig's parsed configuration, the audio device's
// bus connection, the X connection) keep for the whole process are not ours to free: the leak check of
// sanitized builds ignores them. Defined here because every program that draws text links this file.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libX11.so\n";
}
