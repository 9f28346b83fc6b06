/*
 * Routes typed text and editing keys to the focused input field. text(), key() and targetBounds()
 * each ask target() anew, so a change of focus or visibility takes effect at the next call and no
 * field is kept in between. Edits go through the field's replaceText() around its caret.
 */
#include "runtime/KeyboardInput.h"

#include <string>

#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rt {

std::optional<KeyboardInput::Key> KeyboardInput::keyNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Left", Key::Left},
        {"Right", Key::Right},         {"Home", Key::Home},     {"End", Key::End},
    };
    for (const auto& [n, k] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

std::shared_ptr<TextField> KeyboardInput::target() const {
    auto field = std::dynamic_pointer_cast<TextField>(stage_.focus());
    if (!field || field->type() != TextFieldType::Input || field->stage() != &stage_) return nullptr;
    // A field is hidden when an ancestor is, so the walk covers the field itself and its whole
    // parent chain.
    for (const DisplayObject* o = field.get(); o; o = o->parent())
        if (!o->visible()) return nullptr;
    return field;
}

Rectangle KeyboardInput::targetBounds() const {
    const auto field = target();
    return field ? field->getBounds(&stage_) : Rectangle();
}

void KeyboardInput::text(std::string_view utf8) {
    const auto field = target();
    if (!field) return;
    std::string kept;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        const bool lineBreak = c == '\n' || c == '\r';
        // Filtering byte by byte cannot split a UTF-8 character, because the bytes of a multi-byte
        // sequence are all 0x80 or above.
        if ((u < 0x20 && !(lineBreak && field->multiline())) || u == 0x7F) continue;
        kept += c;
    }
    if (kept.empty()) return;
    // An empty range at the caret makes the replacement a pure insertion.
    const int at = field->caretIndex();
    field->replaceText(at, at, kept);
}

void KeyboardInput::key(Key k) {
    const auto field = target();
    if (!field) return;
    const int at = field->caretIndex();
    switch (k) {
        case Key::Backspace:
            // With the caret at 3 this replaces the range 2 to 3. At 0 there is nothing before the
            // caret, and the range would start at -1.
            if (at > 0) field->replaceText(at - 1, at, "");
            break;
        case Key::Delete:
            if (at < field->length()) field->replaceText(at, at + 1, "");
            break;
        case Key::Left:
            field->setCaretIndex(at - 1);
            break;
        case Key::Right:
            field->setCaretIndex(at + 1);
            break;
        case Key::Home:
            field->setCaretIndex(0);
            break;
        case Key::End:
            field->setCaretIndex(field->length());
            break;
    }
}

}  // namespace rt
