/*
 * Draws the sprite's own graphics with the context's colour transform, alpha and antialiasing.
 */
#include "runtime/Sprite.h"

namespace rt {

void Sprite::renderSelf(cairo_t* cr, const RenderContext& ctx) {
    graphics_.render(cr, ctx.colorTransform, ctx.alpha, ctx.antialias());
}

}  // namespace rt
