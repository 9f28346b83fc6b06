#pragma once

namespace rt {

/// How a text field fits its box to its text: not at all, or keeping its left edge, centre or right edge.
enum class TextFieldAutoSize { None, Left, Center, Right };

}  // namespace rt
