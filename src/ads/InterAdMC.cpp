/*
 * Supplies the art and layout of one interstitial, leaving the show and close protocol to the base
 * class; `create` attaches the clip once construction is over.
 */
#include "ads/InterAdMC.h"

#include "app/Main.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"

namespace city {

InterAdMC::InterAdMC(const rt::ClipInit& init) : BaseInterAdMC(init) {
    addFrameScript(1, [this] { stop(); });
    setup(findChild("ad_dummy"), std::dynamic_pointer_cast<rt::MovieClip>(findChild("close_btn")));
    containerInit();
    setCacheAsBitmap(true);
}

std::shared_ptr<InterAdMC> InterAdMC::create() {
    auto clip = rt::ClipLibrary::current()->make<InterAdMC>(ASSET);
    clip->attachToRoot();
    return clip;
}

void InterAdMC::containerInit() {
    // A `displayDifferHeight` of 160 moves the parts down by 80. The shift is added to the current
    // y, so a second call would move them again.
    const double dy = main && main->pro ? main->pro->displayDifferHeight / 2 : 0;
    for (const char* n : {"_logo", "ad_dummy", "_window", "close_btn"})
        if (auto c = findChild(n)) c->setY(c->y() + dy);
    if (auto logo = findChild("_logo")) {
        logo->setMouseEnabled(false);
        if (auto* c = logo->asContainer()) c->setMouseChildren(false);
    }
}

void InterAdMC::changeDispType(const std::string& interAdType) {
    BaseInterAdMC::changeDispType(interAdType);
    container_reload();
}

}  // namespace city
