/*
 * Runs a full-screen promotion page from loading to closing. The constructor works out the page
 * size, aligns the clip's parts and parks the clip off screen; _start() brings it to the front and
 * arms a timeout. From there the run goes to _complete(), to _error() or, when the timer fires
 * first, to _abortLoading(). stat records the outcome, and the three callbacks tell the owner
 * about success, failure and closing.
 */
#include "ads/Zengamen.h"

#include "runtime/ClipLibrary.h"
#include "runtime/DeviceProfile.h"
#include "runtime/MouseEvent.h"
#include "runtime/Timers.h"

namespace city {

Zengamen::Zengamen(const rt::ClipInit& init, rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
                   const std::string& domain, int appID, const std::string& vNo, const std::string& lang)
    : rt::MovieClip(init), main(mainIns), language(lang) {
    // Page size: the stage stretched to the screen's shape (the desktop keeps the stage).
    const rt::DeviceProfile& p = rt::DeviceProfile::current();
    double w = 640, h = 960;
    if (p.screenResolutionX > 0 && p.screenResolutionY > 0) {
        // Only one side grows beyond 640 x 960. A 1080 x 2340 screen has a ratio of 2.167 and
        // gives a page of 640 x 1386 after truncation; a 1536 x 2048 screen has 1.333 and gives
        // 720 x 960.
        const double ratio = static_cast<double>(p.screenResolutionY) / p.screenResolutionX;
        if (ratio < 960.0 / 640.0) {
            w = static_cast<double>(p.screenResolutionX) / p.screenResolutionY * 960;
        } else if (ratio > 960.0 / 640.0) {
            h = ratio * 640;
        }
    }
    if (p.os.find("Windows") != std::string::npos) {
        w = 640;
        h = 960;
    }
    pageWidth = static_cast<int>(w);
    pageHeight = static_cast<int>(h);

    frame_ = std::dynamic_pointer_cast<rt::MovieClip>(findChild("mc_adFrame"));
    dummy_ = findChild("mc_adDummy");
    haikei_ = findChild("mc_haikei");
    loading_ = std::dynamic_pointer_cast<rt::MovieClip>(findChild("anim_loading"));
    // The distance the frame travels to reach y = 480. The dummy and the loading animation are
    // moved by the same amount to keep their place relative to it: a frame at 400 moves them by
    // 80.
    const double moved = frame_ ? 480 - frame_->y() : 0;
    if (frame_) frame_->setY(480);
    if (haikei_) haikei_->setY(480);
    if (dummy_) dummy_->setY(dummy_->y() + moved);
    if (loading_) loading_->setY(loading_->y() + moved);
    if (frame_) {
        frame_->gotoAndStop(language == "ja" ? 1 : 2);
        closeButton_ = std::dynamic_pointer_cast<rt::MovieClip>(frame_->findChild("button_close"));
        frame_->setVisible(false);
    }
    if (closeButton_)
        closeSub_ = closeButton_->addEventListener(
            rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { onClose(); }, 0, false, life_.token());
    setX(-3000);
    setY(-3000);
    // Has to come after the page size is set, and takes the height before the width.
    adZengamen =
        std::make_unique<AdZengamen>(*this, mainIns, targetStage, domain, appID, vNo, pageHeight, pageWidth, lang);
    if (loading_) loading_->stop();
}

Zengamen::~Zengamen() {
    disarmTimer();
    if (closeButton_) closeButton_->removeEventListener(closeSub_);
}

std::shared_ptr<Zengamen> Zengamen::create(rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
                                           const std::string& domain, int appID, const std::string& vNo,
                                           const std::string& lang) {
    return rt::ClipLibrary::current()->make<Zengamen>(ASSET, mainIns, targetStage, domain, appID, vNo, lang);
}

void Zengamen::disarmTimer() {
    // Tests both the flag and the id, since either one can mark a pending timer.
    if (timerFlg == 1 || timerId_) rt::timers().cancel(timerId_);
    timerId_ = 0;
    timerFlg = 0;
}

void Zengamen::set_alpha(double value) {
    if (haikei_) haikei_->setAlpha(value);
}

void Zengamen::_start() {
    // The dummy clip marks where the page goes; without it the page starts at 0, 0.
    adZengamen->_set(dummy_ ? static_cast<int>(dummy_->x()) : 0, dummy_ ? static_cast<int>(dummy_->y()) : 0);
    setVisible(true);
    if (frame_) frame_->setVisible(false);
    if (loading_) {
        loading_->setVisible(true);
        loading_->play();
    }
    if (main) {
        if (!parent()) main->addChild(sharedSelf());
        // Raised to the top even if it was already a child, but not when it sits in some other
        // container.
        if (parent() == main) main->setChildIndex(this, main->numChildren() - 1);
    }
    // After a recorded failure the clip stays where _error() parked it, and neither the page nor
    // the timer is started.
    if (stat == STAT_FAILURE) return;
    setX(0);
    setY(0);
    adZengamen->_start();
    // A repeated start replaces the pending timeout, so an older one cannot cut the new run short.
    if (timerId_) rt::timers().cancel(timerId_);
    timerId_ = rt::timers().setTimeout(
        TIMEOUT_MS, [this] { _abortLoading(); }, life_.token());
    timerFlg = 1;
}

void Zengamen::_complete() {
    if (frame_) frame_->setVisible(true);
    // Disarmed before the callback runs, so the timeout cannot close a page that has loaded.
    disarmTimer();
    if (loading_) {
        loading_->setVisible(false);
        loading_->stop();
    }
    stat = STAT_SUCCESS;
    setX(0);
    setY(0);
    if (zengamenCompleteCallback) zengamenCompleteCallback();
}

void Zengamen::_error() {
    stat = STAT_FAILURE;
    disarmTimer();
    // Moved out of sight but not removed from its parent; _remove() or call_zengamen_stop() does
    // that.
    setX(-3000);
    setY(-3000);
    adZengamen->_stop();
    if (zengamenFailedCallback) zengamenFailedCallback();
}

bool Zengamen::call_zengamen_stop(int flg) {
    // The screen must be a child of the root to be closed (the first step of a close).
    if (!main || parent() != main) return false;
    // The parent may own the last reference, so this one keeps the object alive through the rest
    // of the method, including the callback.
    const std::shared_ptr<rt::DisplayObject> hold = sharedSelf();
    main->removeChild(this);
    setVisible(false);
    setX(-3000);
    setY(-3000);
    if (loading_) loading_->stop();
    adZengamen->_stop();
    adZengamen->compFlg = 0;
    if (zengamenStopCallback) zengamenStopCallback(flg);
    return true;
}

void Zengamen::_abortLoading() {
    // The timer has fired, so its id is forgotten at once and nothing tries to cancel it later.
    timerId_ = 0;
    if (stat == STAT_SUCCESS || stat == STAT_FAILURE) return;
    timerFlg = 0;
    // Closing with 0 reports the timeout through the stop callback. If the clip is not on the
    // root, that close is refused, and the run is marked as failed and torn down without any
    // callback.
    if (!call_zengamen_stop(0)) {
        stat = STAT_FAILURE;
        _remove();
    }
}

void Zengamen::_remove() {
    if (closeButton_) closeButton_->removeEventListener(closeSub_);
    closeSub_ = 0;
    disarmTimer();
    const std::shared_ptr<rt::DisplayObject> hold = sharedSelf();
    if (parent()) parent()->removeChild(this);
    adZengamen->_stop();
    // The callbacks are cleared without being called, which also releases whatever they captured.
    zengamenCompleteCallback = nullptr;
    zengamenFailedCallback = nullptr;
    zengamenStopCallback = nullptr;
}

}  // namespace city
