#include "runtime/Stage.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

// Visits `o` and then its children as they were before its step, without holding them. While no
// object left a parent or died, the snapshot's pointers are valid children; after that, handles tell
// whether a child still lives, and a child that left `o` is skipped. The snapshots of all levels
// share one buffer, so a frame allocates nothing.
struct Walk {
    void (DisplayObject::*step)();
    std::vector<DisplayObject::Handle> stack;

    void visit(const DisplayObject::Handle& h) {
        DisplayObject* o = h.obj;
        if (!o->hasFrameWork()) return;
        DisplayObjectContainer* c = o->asContainer();
        const size_t begin = stack.size();
        if (c) {
            for (const auto& k : c->children()) stack.push_back(k->handle());
        }
        const size_t end = stack.size();
        const uint64_t detached = DisplayObject::detachSerial();
        (o->*step)();
        if (c && (DisplayObject::detachSerial() == detached || DisplayObject::fromHandle(h))) {
            for (size_t i = begin; i < end; ++i) {
                const DisplayObject::Handle k = stack[i];
                if (DisplayObject::detachSerial() != detached &&
                    (!DisplayObject::fromHandle(k) || k.obj->parent() != c))
                    continue;
                visit(k);
            }
        }
        stack.resize(begin);
    }
};

void walk(DisplayObject& o, void (DisplayObject::*step)()) {
    static std::vector<DisplayObject::Handle> buffer;
    const DisplayObject::RegistryPin pin;
    Walk w{step, std::move(buffer)};
    w.stack.clear();
    w.visit(o.handle());
    buffer = std::move(w.stack);
}

}  // namespace

Stage::Stage() = default;

Stage::~Stage() {
    setFocus(nullptr);
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& o) {
    const std::shared_ptr<DisplayObject> old = focus_.lock();
    if (old == o) return;
    if (old) {
        old->removeEventListener(focusLeaves_);
        old->contentChanged();  // an input field's caret goes
    }
    focus_ = o;
    focusLeaves_ = 0;
    if (!o) return;
    DisplayObject* held = o.get();
    focusLeaves_ = o->addEventListener(Event::REMOVED_FROM_STAGE, [this, held](Event&) {
        if (focus_.lock().get() == held) setFocus(nullptr);
    });
    o->contentChanged();
}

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
    contentChanged();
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
