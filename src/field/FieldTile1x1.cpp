#include "field/FieldTile1x1.h"

namespace city {

FieldTile1x1::FieldTile1x1(const rt::ClipInit& init) : FieldTile(init) {
    Y_SIZE = 1;
    X_SIZE = 1;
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

void FieldTile1x1::playSelectTween() {
    stopSelectTween();
    if (buildAnimation_) startHop(buildAnimation_);
}

void FieldTile1x1::stopSelectTween() {
    stopHop(buildAnimation_);
}

}  // namespace city
