/*
 * Runs a loading overlay that stays hidden until show() starts it and that close() hides and
 * rewinds. The cancel button only raises a flag, which the owner has to poll; it does not close
 * the overlay.
 */
#include "frameloft/pop/BaseVideoLoading.h"

#include "runtime/ColorTransform.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/MouseEvent.h"

namespace city {

BaseVideoLoading::BaseVideoLoading(const rt::ClipInit& init, double x, double y, const std::string& lang)
    : BaseMovieClipClass(init, "BaseVideoLoading"), _lang(lang) {
    setX(x);
    setY(y);
    setVisible(false);
}

// The listener captures this and the shared button can outlive the overlay, so it must be removed
// here.
BaseVideoLoading::~BaseVideoLoading() {
    if (_cancelButton) _cancelButton->removeEventListener(cancelSub_);
}

void BaseVideoLoading::show() {
    if (rt::DisplayObjectContainer* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
    setVisible(true);
    _isCancel = false;
    play();
}

// The cancel flag keeps its value here, so it can still be read after closing.
void BaseVideoLoading::close() {
    setVisible(false);
    gotoAndStop(1);
}

void BaseVideoLoading::setBgColor(uint32_t color, double alpha) {
    if (!_bg) return;
    // Every pixel of the background becomes `color`; its own alpha is scaled by `alpha`.
    _bg->setColorTransform(
        rt::ColorTransform(0, 0, 0, alpha, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0));
}

void BaseVideoLoading::setCancelButton(std::shared_ptr<rt::DisplayObject> cancelBtn) {
    // Detach from the old button first, while cancelSub_ still holds its listener id.
    if (_cancelButton) _cancelButton->removeEventListener(cancelSub_);
    _cancelButton = std::move(cancelBtn);
    if (_cancelButton)
        cancelSub_ = _cancelButton->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { onCancel(); });
}

void BaseVideoLoading::dispose() {
    close();
    if (_cancelButton) _cancelButton->removeEventListener(cancelSub_);
    cancelSub_ = 0;
}

}  // namespace city
