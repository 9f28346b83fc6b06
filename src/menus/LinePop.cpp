/*
 * Shows a two-button pop-up that takes its taps straight from mouse events and needs no frame step
 * from its owner. popOpen sets stat to 1 and subscribes the buttons; popClose reverses both. The
 * handlers wait until ready sees the opening at its last frame. One button calls SysUtil and
 * leaves the pop-up open, the other closes it.
 */
#include "menus/LinePop.h"

#include "app/Main.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MouseEvent.h"
#include "services/SysUtil.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<LinePop> LinePop::create(const std::string& openSound, const std::string& closeSound) {
    return rt::ClipLibrary::current()->make<LinePop>(ASSET, openSound, closeSound);
}

LinePop::LinePop(const rt::ClipInit& init, std::string openSound, std::string closeSound)
    : rt::MovieClip(init), openSound_(std::move(openSound)), closeSound_(std::move(closeSound)) {
    main = Main::getInstance();
    stop();
    setVisible(false);
    dialogMC = clip("dialogMC");
    dialogMC->clip("addBtn")->setMouseChildren(false);
    dialogMC->clip("backBtn")->setMouseChildren(false);
}

LinePop::~LinePop() {
    detach();
}

void LinePop::popOpen() {
    // A second call while open would subscribe the buttons again, and one tap would run its
    // handler twice.
    if (stat > 0) return;
    if (main && main->soundMaster && !openSound_.empty()) main->soundMaster->playSE(openSound_);
    stat = 1;
    setX(0);
    setY(0);
    setVisible(true);
    gotoAndPlay(2);
    auto token = life_.token();
    // fn is copied into the callback, which outlives this call. The button and the id are stored
    // together because removal needs both.
    auto attach = [&](const char* name, void (LinePop::*fn)()) {
        auto btn = dialogMC->clip(name);
        const auto id = btn->addEventListener(
            rt::MouseEvent::MOUSE_UP, [this, fn](rt::Event&) { (this->*fn)(); }, 0, false, token);
        subs_.emplace_back(btn, id);
    };
    attach("addBtn", &LinePop::_addBtn);
    attach("backBtn", &LinePop::_backBtn);
}

bool LinePop::ready() const {
    return stat > 0 && currentFrame() >= totalFrames();
}

void LinePop::_addBtn() {
    if (!ready()) return;
    if (main && main->soundMaster && !openSound_.empty()) main->soundMaster->playSE(openSound_);
    SysUtil::openLineFriend();
}

void LinePop::_backBtn() {
    if (!ready()) return;
    if (main && main->soundMaster && !closeSound_.empty()) main->soundMaster->playSE(closeSound_);
    popClose();
}

void LinePop::popClose() {
    if (stat == 0) return;
    stat = 0;
    setVisible(false);
    setX(3000);
    detach();
}

void LinePop::detach() {
    // The buttons are held weakly, so one that is already gone is skipped. Clearing the list lets
    // popClose, popRemove and the destructor each call this without removing anything twice.
    for (auto& [btn, id] : subs_)
        if (auto b = btn.lock()) b->removeEventListener(id);
    subs_.clear();
}

void LinePop::popRemove() {
    detach();
    main = nullptr;
}

}  // namespace city
