#pragma once
#include <string>
#include <string_view>

namespace rt {

/// The system clipboard as plain text: SDL's while its video subsystem is running, otherwise (headless,
/// tests, or when SDL refuses) a clipboard kept in memory.
class Clipboard {
public:
    /// Puts `text` on the clipboard.
    static void setText(std::string_view text);
    /// The clipboard's text; empty when it holds none.
    static std::string text();
    /// True when the clipboard holds non-empty text.
    static bool hasText();
};

}  // namespace rt
