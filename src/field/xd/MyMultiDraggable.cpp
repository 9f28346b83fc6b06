/*
 * Drops touch ends while startFlg is 0 and otherwise delegates to MultiDraggable.
 */
#include "field/xd/MyMultiDraggable.h"

namespace city {

void MyMultiDraggable::onTouchEnd(const rt::TouchEvent& e) {
    if (startFlg == 0) return;
    MultiDraggable::onTouchEnd(e);
}

}  // namespace city
