#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Tween.h"

namespace rt {

class DisplayObject;

/// The tween player: advances every playing tween tree once per frame by the runtime clock's elapsed
/// time. It ticks on the per-frame event (frame step 4) through a hidden display object created with
/// the first tween, so tweens stop while frames are paused; tests may call tick() directly. Tweens
/// played between ticks count from the moment they were played.
class Tweens {
public:
    /// Adds `root` (already advanced to time 0); no effect when it is on the player.
    void add(const Tween::Ptr& root);
    /// Removes `root`; unknown tweens are ignored.
    void remove(const Tween* root);
    /// True while `root` is on the player.
    bool contains(const Tween* root) const;
    /// Advances every tween by the time since its previous tick (or since it was played).
    void tick();
    /// Number of playing tweens.
    size_t size() const { return entries_.size(); }
    /// Drops every tween without finishing it (tests, shutdown).
    void clear();

private:
    struct Entry {
        Tween::Ptr tween;
        int64_t lastMs;
    };
    std::vector<Entry> entries_;
    std::shared_ptr<DisplayObject> ticker_;  // listens to the per-frame event
};

/// The runtime's tween player.
Tweens& tweens();

}  // namespace rt
