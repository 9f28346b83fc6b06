#pragma once
#include <string>
#include <vector>

#include "runtime/TextFormat.h"

namespace rt {

/// A stretch of text in one format. A text is a list of runs; "\r" inside a run ends a paragraph.
/// Invariant of normalised lists: no empty runs, neighbours differ in format, every format fully set,
/// and every character of a paragraph (its ending "\r" included) has the paragraph's alignment.
struct TextRun {
    std::string text;   ///< UTF-8.
    TextFormat format;  ///< Fully set.
    bool operator==(const TextRun&) const = default;
};

/// A list of runs.
using TextRuns = std::vector<TextRun>;

}  // namespace rt
