/*
 * Draws the object's own vector graphics with the colour transform, alpha and antialiasing of the
 * render context.
 */
#include "runtime/Shape.h"

namespace rt {

void Shape::renderSelf(cairo_t* cr, const RenderContext& ctx) {
    graphics_.render(cr, ctx.colorTransform, ctx.alpha, ctx.antialias());
}

}  // namespace rt
