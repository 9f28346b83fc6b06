#pragma once
#include <memory>

namespace rt {

struct ClipSymbol;
class ClipLibrary;

/// What a MovieClip is built from: a symbol and the library it belongs to (for nested symbols and
/// bitmaps). Both empty for a clip made in code.
struct ClipInit {
    std::shared_ptr<const ClipSymbol> symbol;    ///< The symbol, or nullptr.
    std::shared_ptr<const ClipLibrary> library;  ///< Its library, or nullptr.
};

}  // namespace rt
