#pragma once
#include <map>
#include <string>

#include "runtime/ClipStyle.h"
#include "runtime/ClipSymbol.h"

namespace rt {

/// Reads clip library files (JSON; see data/clips/FORMAT.md) into symbols and bitmap assets.
/// Faults are logged with the file, the symbol and the layer; a faulty member is skipped and the
/// rest is read.
class ClipParser {
public:
    /// Reads one file's text. Symbols and bitmaps already present keep their first definition.
    /// Answers false when the text is not a JSON object (nothing is read then).
    static bool parse(const std::string& json, const std::string& fileName, const ClipStyle& style,
                      std::map<std::string, ClipSymbol>& symbols, std::map<std::string, ClipBitmapSpec>& bitmaps);
};

}  // namespace rt
