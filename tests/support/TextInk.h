#pragma once
#include <algorithm>
#include <functional>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Rectangle.h"
#include "runtime/TextField.h"

namespace testsupport {

/// Calls `f` on every text field under `root`, at any depth.
inline void forEachText(const rt::DisplayObjectContainer& root, const std::function<void(const rt::TextField&)>& f) {
    for (int i = 0; i < root.numChildren(); ++i) {
        auto child = root.getChildAt(i);
        if (auto* t = dynamic_cast<const rt::TextField*>(child.get())) f(*t);
        if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(child.get())) forEachText(*c, f);
    }
}

/// The stage rectangle that a text's lines take: its box less the empty part beside and under the
/// lines (the lines start at the box's top and stand to its alignment).
inline rt::Rectangle textInk(const rt::TextField& t) {
    const rt::Rectangle box = t.getBounds(&t);
    const double w = std::min(box.width, t.textWidth() + 4), h = std::min(box.height, t.textHeight() + 4);
    double x = box.x;
    if (t.defaultTextFormat().align == rt::TextAlign::Center) x += (box.width - w) / 2;
    if (t.defaultTextFormat().align == rt::TextAlign::Right) x += box.width - w;
    return t.concatenatedMatrix().transformRect({x, box.y, w, h});
}

}  // namespace testsupport
