/*
 * Fills the kept template afresh on each call, so a placeholder can be replaced again however
 * often the values change.
 */
#include "app/TextReplace.h"

namespace city {

TextReplace::TextReplace(std::shared_ptr<rt::TextField> field, std::string base)
    : baseText(std::move(base)), targetTextField(std::move(field)) {
    if (baseText.empty() && targetTextField) baseText = targetTextField->htmlText();
}

void TextReplace::replace(const Values& arr) {
    std::string work = baseText;
    for (const auto& [key, value] : arr) {
        if (key.empty()) continue;
        // Earlier pairs have already changed this text, so a key can also match inside an inserted
        // value.
        const size_t at = work.find(key);
        if (at == std::string::npos) continue;
        work.replace(at, key.size(), value.toString());
    }
    if (targetTextField) targetTextField->setHtmlText(work);
}

}  // namespace city
