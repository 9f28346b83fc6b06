#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/TextField.h"
#include "runtime/Value.h"

namespace city {

/// Fills placeholder keys ("NN", "MM", "SS", ...) in a rich-text field made in the screen editor:
/// the field's formatted content is kept once as the template, and every `replace` writes the
/// template back with the first occurrence of each key replaced, so the editor's formatting stays.
class TextReplace {
public:
    /// Keys and their values (texts or numbers), applied in this order.
    using Values = std::vector<std::pair<std::string, rt::Value>>;

    /// Remembers the field; the template is `baseText`, or the field's markup when it is empty.
    explicit TextReplace(std::shared_ptr<rt::TextField> targetTextField, std::string baseText = "");
    /// Writes the template with the first occurrence of each key replaced by its value's text.
    void replace(const Values& arr);

private:
    std::string baseText;
    std::shared_ptr<rt::TextField> targetTextField;
};

}  // namespace city
