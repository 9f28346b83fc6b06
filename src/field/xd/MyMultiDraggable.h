#pragma once
#include "field/xd/MultiDraggable.h"

namespace city {

/// The game's pan and pinch-zoom controller: touch ends are ignored while it is stopped, and the owner
/// can forget a release or pinch awaiting its end step (`ignoreCheck`).
class MyMultiDraggable : public MultiDraggable {
public:
    using MultiDraggable::MultiDraggable;

    /// Forgets a touch end and a pinch awaiting their end step, so that a camera move made by the owner
    /// is not undone by a fling or a glide.
    void ignoreCheck() {
        touchEndFlg = 0;
        limitCheckFlg = 0;
    }

protected:
    void onTouchEnd(const rt::TouchEvent& e) override;
};

}  // namespace city
