#include "field/FieldTile1x1.h"

#include "runtime/Ease.h"

namespace city {

namespace {
using P = rt::Tween::Property;
using T = rt::Tween;
}  // namespace

FieldTile1x1::FieldTile1x1(const rt::ClipInit& init) : FieldTile(init) {
    Y_SIZE = 1;
    X_SIZE = 1;
    buildAnimation_ = child("buildAnimation");
    std::shared_ptr<rt::DisplayObjectContainer> imgc;
    if (auto* holder = buildAnimation_ ? buildAnimation_->asContainer() : nullptr) {
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
        if (auto c = holder->getChildByName("imgc"))
            imgc = std::shared_ptr<rt::DisplayObjectContainer>(c, c->asContainer());
    }
    auto ground = child("ground");
    std::shared_ptr<rt::DisplayObjectContainer> groundC;
    if (ground && ground->asContainer())
        groundC = std::shared_ptr<rt::DisplayObjectContainer>(ground, ground->asContainer());
    _init(groundC, imgc, child("_line"), child("_touchArea"));
}

void FieldTile1x1::playSelectTween() {
    stopSelectTween();
    if (!buildAnimation_) return;
    const auto& b = buildAnimation_;
    const P y = P::of(b, &rt::DisplayObject::y, &rt::DisplayObject::setY);
    const P sy = P::of(b, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY);
    auto hop = [&] {
        return T::sequence({T::set({{y, 42}, {sy, 1}}), T::to(0.1, {{y, 40}, {sy, 0.95}}),
                            T::to(0.5, {{y, 21}, {sy, 1}}, rt::Ease::quartInOut), T::call([this] { playJumpSE(); }),
                            T::to(0.2, {{y, 40}, {sy, 0.95}})});
    };
    selectTween = T::repeat(T::sequence({hop(), hop(), T::to(0.1, {{sy, 1}}), T::wait(0.9)}));
    selectTween->guard(life_.token());
    selectTween->play();
}

void FieldTile1x1::stopSelectTween() {
    if (selectTween) {
        selectTween->stop();
        selectTween.reset();
    }
    if (!buildAnimation_) return;
    buildAnimation_->setScaleX(1);
    buildAnimation_->setScaleY(1);
    buildAnimation_->setY(42);
}

}  // namespace city
