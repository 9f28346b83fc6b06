#pragma once

namespace rt {

/// How touches are reported.
enum class MultitouchInputMode {
    None,       ///< touches come only as mouse events of the primary point
    Gesture,    ///< as None here (no gesture events are produced)
    TouchPoint  ///< touch begin/move/end events with point ids, as well as mouse events of the primary point
};

/// The runtime's multi-touch setting (touch points by default).
class Multitouch {
public:
    static MultitouchInputMode inputMode() { return mode(); }
    static void setInputMode(MultitouchInputMode m) { mode() = m; }
    /// Whether touch events are delivered at all.
    static bool supportsTouchEvents() { return true; }
    /// Touch points tracked at once (fingers, or the mouse and the two points of the wheel pinch).
    static int maxTouchPoints() { return 10; }

private:
    static MultitouchInputMode& mode() {
        static MultitouchInputMode m = MultitouchInputMode::TouchPoint;
        return m;
    }
};

}  // namespace rt
