#include "runtime/Tweens.h"

#include <algorithm>

#include "runtime/Clock.h"
#include "runtime/DisplayObject.h"

namespace rt {

void Tweens::add(const Tween::Ptr& root) {
    if (!root || contains(root.get())) return;
    entries_.push_back({root, getTimer()});
    if (!ticker_) {
        ticker_ = std::make_shared<DisplayObject>();
        ticker_->addEventListener(Event::ENTER_FRAME, [this](Event&) { tick(); });
    }
}

void Tweens::remove(const Tween* root) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.tween.get() == root; });
    if (it != entries_.end()) entries_.erase(it);
}

bool Tweens::contains(const Tween* root) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.tween.get() == root; });
}

void Tweens::tick() {
    const int64_t now = getTimer();
    // Tweens may start, stop or finish others from their callbacks: walk a snapshot.
    std::vector<Tween::Ptr> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& e : entries_) snapshot.push_back(e.tween);
    for (const auto& t : snapshot) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.tween == t; });
        if (it == entries_.end()) continue;
        if (t->orphaned()) {  // its owner died: drop it without running anything
            t->stop();
            continue;
        }
        const double dt = static_cast<double>(now - it->lastMs) / 1000.0;
        it->lastMs = now;
        t->step(dt);
    }
}

void Tweens::clear() {
    std::vector<Entry> all;
    all.swap(entries_);
    for (auto& e : all) e.tween->stop();
}

Tweens& tweens() {
    // Never destroyed: its ticker is a display object, which must not outlive the display registry.
    static Tweens* t = new Tweens;
    return *t;
}

}  // namespace rt
