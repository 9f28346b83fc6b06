/*
 * Runs the show and close protocol of an interstitial clip against the ad facade and the system
 * mute, and can open the clip by itself after a spell without input. `_isShown` guards both
 * directions, so the start and end callbacks stay paired. While the idle timer is on, pointer
 * input on the root zeroes a frame counter and each frame may advance it; at the limit
 * `houchiCheckLoop` calls `show`. Subclasses adapt the look through `changeDispType`, which runs
 * before the clip becomes visible.
 */
#include "ads/BaseInterAdMC.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "runtime/MouseEvent.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
void muteSystem(Main* m, bool on) {
    if (!m || !m->soundMaster || !m->soundMaster->sm) return;
    if (on) {
        m->soundMaster->sm->mute(true);
    } else {
        m->soundMaster->sm->unMute(true);
    }
}
}  // namespace

BaseInterAdMC::BaseInterAdMC(const rt::ClipInit& init) : BaseMovieClipClass(init, "BaseInterAdMC") {
    main = Main::getInstance();
    gotoAndStop(1);
    setVisible(false);
}

BaseInterAdMC::~BaseInterAdMC() {
    removeHouchiListeners();
    if (closeButton) closeButton->removeEventListener(closeSub_);
}

void BaseInterAdMC::setup(std::shared_ptr<rt::DisplayObject> dummy, std::shared_ptr<rt::MovieClip> button,
                          int defaultHouchiSec) {
    main = Main::getInstance();
    // The limit is counted in frames: 60 s at 20 fps, also the fallback rate without a root, gives
    // 1200.
    houchiFrameLimit = defaultHouchiSec * (main ? main->fps : 20);
    adDummy = std::move(dummy);
    // `closeSub_` belongs to the old button, so it is removed before `closeButton` is replaced.
    if (closeButton) closeButton->removeEventListener(closeSub_);
    closeButton = std::move(button);
    if (closeButton)
        closeSub_ = closeButton->addEventListener(
            rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { onCloseButton(); }, 0, false, life_.token());
    attachToRoot();
}

void BaseInterAdMC::attachToRoot() {
    // During construction the clip has no owner yet; its factory attaches it afterwards.
    if (std::shared_ptr<rt::DisplayObject> self = sharedSelf(); self && main) main->addChildAt(self, 0);
}

bool BaseInterAdMC::isReadyAd() const {
    return main && main->adManager && main->adManager->isReadyInterAdRectan();
}

void BaseInterAdMC::changeDispType(const std::string&) {}

void BaseInterAdMC::show(const std::string& interAdType) {
    if (_isShown) {
        muteSystem(main, true);
        return;
    }
    // Set before the facade is called, so a nested `show` from the start callback takes the short
    // branch above.
    _isShown = true;
    AdManager* ad = main ? main->adManager.get() : nullptr;
    if (ad) ad->callInterAdStartCallback(false, interAdType);
    changeDispType(interAdType);
    if (ad) {
        ad->closeJishaWall();
        ad->closeJishaZengamen();
    }
    muteSystem(main, true);
    if (ad) {
        // The blanket hide comes first, so that it does not take away the rectangle opened next
        // for this clip.
        ad->hideAllAds();
        ad->showInterAdRectan(adDummy.get());
    }
    setVisible(true);
    keepTop();
}

void BaseInterAdMC::close() {
    if (!_isShown) return;
    // Cleared first, so a nested `close` from one of the facade callbacks below returns at once.
    _isShown = false;
    setVisible(false);
    if (main && parent() == main) main->setChildIndex(this, 0);
    muteSystem(main, false);
    if (AdManager* ad = main ? main->adManager.get() : nullptr) {
        ad->closeInterAdRectan();
        ad->unHideAllAds();
        ad->callInterAdEndCallback();
        ad->interAdClosedCallback();
        ad->resetInterAdCondition();
    }
    resetHouchiTime();  // also when the facade's reset does not reach this clip
}

void BaseInterAdMC::keepTop() {
    if (main && parent() == main) main->setChildIndex(this, main->numChildren() - 1);
}

void BaseInterAdMC::onCloseButton() {
    close();
}

void BaseInterAdMC::setHouchi(bool on, int sec) {
    // Keeps the requested value even when one of the facade's modes below leaves the timer off, so
    // `isEnabledHouchi` can be true with no listeners attached.
    _isEnabledHouchi = on;
    houchiFrameCount = 0;
    if (sec != -1) {
        logInfo("放置判定時間を変更します。新しい秒数は " + std::to_string(sec) + " 秒です。");
        houchiFrameLimit = sec * (main ? main->fps : 20);
    }
    AdManager* ad = main ? main->adManager.get() : nullptr;
    if (on && !(ad && (ad->isSinsaMode() || ad->isNoAdMode()))) {
        logInfo("放置時チェックを ON にしました。");
        // Repeated switching on must not subscribe twice, or each frame would be counted twice and
        // the limit reached in half the time.
        if (houchiSubs_.empty() && main) {
            const rt::LifeToken t = life_.token();
            houchiSubs_.push_back(main->addEventListener(
                rt::MouseEvent::CLICK, [this](rt::Event&) { onTouch(); }, 0, false, t));
            houchiSubs_.push_back(main->addEventListener(
                rt::MouseEvent::MOUSE_MOVE, [this](rt::Event&) { onTouch(); }, 0, false, t));
            houchiSubs_.push_back(main->addEventListener(
                rt::Event::ENTER_FRAME, [this](rt::Event&) { houchiCheckLoop(); }, 0, false, t));
        }
    } else {
        logInfo("放置時チェックを OFF にしました。");
        removeHouchiListeners();
    }
}

void BaseInterAdMC::removeHouchiListeners() {
    Main* m = Main::getInstance();
    // The ids are valid only on the root they were taken from. If that root is gone or replaced,
    // `main` is not touched and the ids are simply forgotten.
    if (m && m == main)
        for (auto id : houchiSubs_) m->removeEventListener(id);
    houchiSubs_.clear();
}

void BaseInterAdMC::houchiCheckLoop() {
    // These conditions pause the count without clearing it, so it goes on from the same value once
    // they end.
    if (_isShown || !main || main->chudanFlg != 0 || !isReadyAd()) return;
    if (main->adManager && main->adManager->isShownJishaZengamen()) return;
    // With a limit of 1200 the clip opens on the 1200th counted frame; a limit of 0 opens it on
    // the first.
    if (++houchiFrameCount >= houchiFrameLimit) {
        houchiFrameCount = 0;
        show("Houchi");
    }
}

}  // namespace city
