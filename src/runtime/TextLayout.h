#pragma once
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/TextRun.h"

typedef struct _PangoLayout PangoLayout;

namespace rt {

/// Pango layout of a rich text: one layout per paragraph, stacked, built on first use and kept until
/// the text or the wrap width changes. Measures and draws in pixels. Wrapped lines break between
/// phrases (a phrase wider than the line breaks by characters).
class TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    /// Replaces the text (normalised runs; invalid UTF-8 is replaced).
    void setRuns(TextRuns runs);
    /// The text.
    const TextRuns& runs() const { return runs_; }
    /// Width at which lines wrap; a negative width never wraps.
    void setWrapWidth(double width);
    /// Width of the widest line.
    double textWidth() const;
    /// Height of all lines.
    double textHeight() const;
    /// Number of lines shown (wrapped lines counted; 0 for an empty text).
    int numLines() const;
    /// Draws the text with its top-left at (x, y); lines are aligned within `boxWidth`.
    void draw(cairo_t* cr, double x, double y, double boxWidth) const;
    /// Times the layouts were built (tests check the cache).
    int builds() const { return builds_; }
    /// Byte offsets where each shown line starts after the first, counted in the text of all runs with
    /// paragraph breaks included.
    std::vector<size_t> lineStarts() const;

    /// Byte offsets inside `text` (UTF-8) where a line may break between phrases: Japanese breaks
    /// between phrases (評判が|上がり|建物の), other text where the usual line rules allow.
    static std::vector<size_t> phraseBreaks(const std::string& text);

private:
    struct Paragraph {
        PangoLayout* layout = nullptr;
        TextAlign align = TextAlign::Left;
        double width = 0, height = 0;  // logical extents in pixels
        int lines = 0;
        size_t offset = 0;  // byte offset of the paragraph in the text of all runs
    };
    void ensure() const;
    void release() const;

    TextRuns runs_;
    double wrapWidth_ = -1;
    mutable std::vector<Paragraph> paragraphs_;
    mutable bool built_ = false;
    mutable double width_ = 0, height_ = 0;
    mutable int lines_ = 0;
    mutable int builds_ = 0;
};

}  // namespace rt
