#include "field/FieldTile2x2.h"

namespace city {

FieldTile2x2::FieldTile2x2(const rt::ClipInit& init) : FieldTile(init) {
    Y_SIZE = 2;
    X_SIZE = 2;
    buildAnimation_ = child("buildAnimation");
    std::shared_ptr<rt::DisplayObjectContainer> imgc;
    if (auto* holder = buildAnimation_ ? buildAnimation_->asContainer() : nullptr) {
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
        if (auto c = holder->getChildByName("imgc"); c && c->asContainer())
            imgc = std::shared_ptr<rt::DisplayObjectContainer>(c, c->asContainer());
    }
    _init(containerChild("ground"), imgc, child("_line"), child("_touchArea"));
}

void FieldTile2x2::playSelectTween() {
    stopSelectTween();
    if (buildAnimation_) startHop(buildAnimation_);
}

void FieldTile2x2::stopSelectTween() {
    stopHop(buildAnimation_);
}

}  // namespace city
