/*
 * Works out the state of a layer's element on a frame. It finds the last key at or before the
 * frame, gathers the members set up to there and, if that key has a curve, mixes them towards the
 * state at the next key.
 */
#include "runtime/ClipSymbol.h"

namespace rt {

namespace {
// The full transform at key `k`, carrying members forward from the keys before it.
ClipSymbol::Transform carried(const std::vector<ClipSymbol::Key>& keys, size_t k) {
    ClipSymbol::Transform t;
    for (size_t i = 0; i <= k && i < keys.size(); ++i) {
        const auto& key = keys[i];
        if (key.x) t.x = *key.x;
        if (key.y) t.y = *key.y;
        if (key.scaleX) t.scaleX = *key.scaleX;
        if (key.scaleY) t.scaleY = *key.scaleY;
        if (key.rotation) t.rotation = *key.rotation;
        if (key.alpha) t.alpha = *key.alpha;
        if (key.visible) t.visible = *key.visible;
    }
    return t;
}
}  // namespace

ClipSymbol::Transform ClipSymbol::Layer::transformAt(int frame) const {
    if (keys.empty()) return {};
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
    Transform t = carried(keys, k);
    const Key& key = keys[k];
    // Past this test the frame lies strictly between two keys, so the divisor below is above zero.
    if (!key.ease || k + 1 >= keys.size() || frame <= key.frame) return t;
    const Transform to = carried(keys, k + 1);
    // With keys at 10 and 20, frame 15 hands 5 / 10 = 0.5 to the curve. Visibility is not mixed
    // and holds until the next key.
    const double p = key.ease(static_cast<double>(frame - key.frame) / (keys[k + 1].frame - key.frame));
    auto mix = [p](double a, double b) { return a + (b - a) * p; };
    t.x = mix(t.x, to.x);
    t.y = mix(t.y, to.y);
    t.scaleX = mix(t.scaleX, to.scaleX);
    t.scaleY = mix(t.scaleY, to.scaleY);
    t.rotation = mix(t.rotation, to.rotation);
    t.alpha = mix(t.alpha, to.alpha);
    return t;
}

}  // namespace rt
