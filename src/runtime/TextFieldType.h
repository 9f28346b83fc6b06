#pragma once

namespace rt {

/// Whether a text field is set by code only (Dynamic) or also typed into by the player (Input).
enum class TextFieldType { Dynamic, Input };

}  // namespace rt
