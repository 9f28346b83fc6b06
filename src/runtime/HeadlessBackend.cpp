/*
 * Stands in for a window with an in-memory cairo image that this object owns from open to
 * destruction.
 */
#include "runtime/HeadlessBackend.h"

#include "runtime/Stage.h"

namespace rt {

HeadlessBackend::~HeadlessBackend() {
    if (surface_) cairo_surface_destroy(surface_);
}

bool HeadlessBackend::open(int width, int height, Stage& stage) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo answers a failed creation with an error surface, never null, so only the status tells.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return false;
    }
    stage.setWindowSize(width, height);
    return true;
}

}  // namespace rt
