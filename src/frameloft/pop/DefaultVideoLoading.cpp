/*
 * Fills the base overlay with the library art: it looks up the background and cancel button by
 * name and picks the popBase frame, so "fr" shows "en".
 */
#include "frameloft/pop/DefaultVideoLoading.h"

#include "runtime/ClipLibrary.h"

namespace city {

DefaultVideoLoading::DefaultVideoLoading(const rt::ClipInit& init, const std::string& lang)
    : BaseVideoLoading(init, 320, 560, lang) {
    setBackground(findChild("bg"));
    setCancelButton(findChild("cancelButton"));
    clip("popBase")->gotoAndStop(lang == "ja" ? "ja" : "en");
}

std::shared_ptr<DefaultVideoLoading> DefaultVideoLoading::create(const std::string& lang) {
    return rt::ClipLibrary::current()->make<DefaultVideoLoading>(ASSET, lang);
}

}  // namespace city
