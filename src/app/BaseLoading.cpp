/*
 * Drives the overlay by frame number: scripts on frames 1, 2 and 18 place, show and remove it,
 * while a per-frame listener waits for frame 18 to run the caller's callback. That listener is
 * registered only by `startFadeOut`, so a fade-in callback needs an earlier `startFadeOut`.
 */
#include "app/BaseLoading.h"

#include "runtime/DisplayObjectContainer.h"

namespace city {

BaseLoading::BaseLoading(const rt::ClipInit& init) : rt::MovieClip(init) {
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
        setX(-3000);
    });
    addFrameScript(2, [this] {
        setVisible(true);
        setX(320);
        setY(480);
        startCm(true);
    });
    addFrameScript(18, [this] {
        startCm(false);
        stop();
        if (auto* p = parent()) p->removeChild(this);
    });
}

BaseLoading::~BaseLoading() {
    if (checkId_) removeEventListener(checkId_);
}

void BaseLoading::setup(std::shared_ptr<rt::MovieClip> innerMc) {
    inner_ = std::move(innerMc);
}

void BaseLoading::startCm(bool play) {
    // The announcement animation is touched only while the inner picture stands on frame 2; with
    // the loading picture this does nothing.
    if (!inner_ || inner_->currentFrame() != 2) return;
    if (auto cm = std::dynamic_pointer_cast<rt::MovieClip>(inner_->findChild("cm_inter"))) {
        if (play)
            cm->play();
        else
            cm->stop();
    }
}

void BaseLoading::startFadeOut() {
    // Dropping the previous listener first keeps a repeated call from registering the check twice.
    if (checkId_) removeEventListener(checkId_);
    checkId_ = addEventListener(
        rt::Event::ENTER_FRAME, [this](rt::Event&) { check(); }, 0, false, life_.token());
    gotoAndPlay(2);
}

void BaseLoading::startFadeIn(std::function<void()> callback) {
    fadeInCallback_ = std::move(callback);
    gotoAndPlay(11);
}

void BaseLoading::check() {
    if (currentFrame() != 18) return;
    removeEventListener(checkId_);
    checkId_ = 0;
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another fade-in does not lose the one it registers.
    std::function<void()> cb = std::move(fadeInCallback_);
    fadeInCallback_ = nullptr;
    if (cb) cb();
}

void BaseLoading::changeToLoading() {
    if (inner_) inner_->gotoAndStop(1);
}

void BaseLoading::changeToPreInter() {
    if (inner_) inner_->gotoAndStop(2);
}

void BaseLoading::changeToShowInterNow() {
    if (inner_) inner_->gotoAndStop(2);
}

}  // namespace city
