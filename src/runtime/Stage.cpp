#include "runtime/Stage.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

void walk(DisplayObject& o, void (DisplayObject::*step)()) {
    DisplayObjectContainer* c = o.asContainer();
    std::vector<std::shared_ptr<DisplayObject>> kids;
    if (c) kids = c->children();
    (o.*step)();
    for (const auto& k : kids) {
        if (k->parent() == c) walk(*k, step);
    }
}

}  // namespace

Stage::Stage() = default;

int Stage::stageWidth() const {
    return scaleMode_ == StageScaleMode::NoScale ? windowWidth_ : kWidth;
}

int Stage::stageHeight() const {
    return scaleMode_ == StageScaleMode::NoScale ? windowHeight_ : kHeight;
}

void Stage::setFrameRate(double fps) {
    frameRate_ = std::clamp(fps, 0.0, 1000.0);
}

void Stage::setWindowSize(int w, int h) {
    windowWidth_ = std::max(w, 1);
    windowHeight_ = std::max(h, 1);
}

double Stage::deviceScale() const {
    if (scaleMode_ == StageScaleMode::NoScale) return 1;
    return std::min(double(windowWidth_) / kWidth, double(windowHeight_) / kHeight);
}

Matrix Stage::stageToWindow() const {
    const double s = deviceScale();
    if (scaleMode_ == StageScaleMode::NoScale) return {};
    return {s, 0, 0, s, (windowWidth_ - kWidth * s) / 2, (windowHeight_ - kHeight * s) / 2};
}

Rectangle Stage::visibleRect() const {
    const Matrix inv = stageToWindow().inverted();
    const Point tl = inv.transformPoint({0, 0});
    const Point br = inv.transformPoint({double(windowWidth_), double(windowHeight_)});
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

void Stage::advanceAllTimelines() {
    walk(*this, &DisplayObject::advanceTimeline);
}

void Stage::runAllFrameScripts() {
    walk(*this, &DisplayObject::runFrameScripts);
}

}  // namespace rt
