#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/Rectangle.h"

namespace rt {

class Stage;
class TextField;

/// Typing, delivered to the input text field that has the stage's focus (a press on an input field
/// focuses it, a press elsewhere takes the focus away). Committed text (typed characters, or what an
/// input method composed) goes in at the caret; the editing keys delete and move it. Without a
/// focused input field that is on the stage and shown, typing goes nowhere.
class KeyboardInput {
public:
    /// The keys that edit a field.
    enum class Key { Backspace, Delete, Left, Right, Home, End };

    explicit KeyboardInput(Stage& stage) : stage_(stage) {}

    /// The key of a name ("Backspace", "Delete", "Left", "Right", "Home", "End"), for scripts.
    static std::optional<Key> keyNamed(std::string_view name);

    /// Inserts committed UTF-8 text at the caret; control characters are dropped, and line breaks
    /// too unless the field is multiline.
    void text(std::string_view utf8);
    /// Applies an editing key.
    void key(Key k);

    /// The field typing goes to now, or nothing.
    std::shared_ptr<TextField> target() const;
    /// The target's box in stage units (where an input method places its candidates); empty without one.
    Rectangle targetBounds() const;

private:
    Stage& stage_;
};

}  // namespace rt
