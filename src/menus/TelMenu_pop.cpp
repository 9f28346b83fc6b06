/*
 * Runs the phone menu and the three dialogs nested in it. Most taps only record a wish in `btnFlg`
 * or `closeFlg`; once per frame `play_loop` calls `step`, which serves the first thing that
 * applies and returns whether the menu is occupied. That answer is kept in `busy_` and makes the
 * request and close buttons refuse taps until a later step finds the menu idle. Requests served
 * elsewhere leave through flags such as `howtoCallFlg`.
 */
#include "menus/TelMenu_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "menus/Archive_pop.h"
#include "menus/History_pop.h"
#include "menus/Setting_pop.h"
#include "runtime/ClipLibrary.h"
#include "services/SysUtil.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
struct RequestButton {
    const char* name;
    TelMenu_pop::Request request;
};
// These buttons share the handler `_requestBtn`, which only records the value. A new entry
// therefore also needs a case in `step`, or its tap has no effect.
constexpr RequestButton kRequests[] = {
    {"setting_btn", TelMenu_pop::SETTING}, {"destroy_btn", TelMenu_pop::DESTROY}, {"archive_btn", TelMenu_pop::ARCHIVE},
    {"howto_btn", TelMenu_pop::HOWTO},     {"history_btn", TelMenu_pop::HISTORY}, {"lineBtn", TelMenu_pop::LINE},
};

/// Steps a nested dialog; true while it is still open. Its closing start brings the inner dialog back.
template <class Pop>
bool stepNested(Pop& pop, rt::MovieClip& inner) {
    // Called for parked dialogs as well, so `play_loop` must cope with a dialog that is not open.
    pop.play_loop();
    if (pop.willCloseFlg == 1) {
        // Cleared as soon as it is seen, so the inner dialog's opening is played once per close
        // and not again on each frame of the nested closing.
        pop.willCloseFlg = 0;
        inner.gotoAndPlay("openFrame");
    }
    return pop.startFlg == 1;
}
}  // namespace

std::shared_ptr<TelMenu_pop> TelMenu_pop::create() {
    // The nested dialogs are instances of the menu's clip, built by their own classes.
    static const bool registered = [] {
        // Registration has to come before `make`, because the menu's constructor casts the nested
        // clips to these classes. The static initialiser runs it on the first call only.
        rt::ClipLibrary::registerClass<Setting_pop>(Setting_pop::ASSET);
        rt::ClipLibrary::registerClass<Archive_pop>(Archive_pop::ASSET);
        rt::ClipLibrary::registerClass<History_pop>(History_pop::ASSET);
        return true;
    }();
    (void)registered;
    return rt::ClipLibrary::current()->make<TelMenu_pop>(ASSET);
}

TelMenu_pop::TelMenu_pop(const rt::ClipInit& init) : Base_pop(init, "TelMenu_pop") {
    setDummySprite();
    auto bg = clip("_bg");
    bg->setMouseEnabled(false);
    bg->setMouseChildren(false);
    _dialog = clip("_dialog");
    _dialog->setMouseEnabled(false);
    _dialog->stop();
    _dialog->clip("_in.jisha_btn")->setMouseChildren(false);
    _dialog->clip("_in.destroy_btn")->setMouseChildren(false);
    setting_pop = std::dynamic_pointer_cast<Setting_pop>(clip("setting_pop"));
    archive_pop = std::dynamic_pointer_cast<Archive_pop>(clip("archive_pop"));
    history_pop = std::dynamic_pointer_cast<History_pop>(clip("history_pop"));
    // A cast gives null when the clip is not of the expected class. The menu then stays usable
    // without that dialog, which is why later uses test the pointers.
    if (!setting_pop || !archive_pop || !history_pop) {
        logError("nested dialogs missing in the menu's clip");
        return;
    }
    // The menu's timeline shows its layers when it builds them; the nested dialogs wait parked.
    setting_pop->to_stop();
    archive_pop->to_stop();
    history_pop->to_stop();
}

TelMenu_pop::~TelMenu_pop() = default;

void TelMenu_pop::_start() {
    to_start();
    addEvents();
    destroy_kakuninFlg = 0;
    gotoAndPlay("openFrame");
    // The inner dialog has its own timeline; it is put back to its first frame because an earlier
    // request may have left it in its closing part.
    _dialog->gotoAndStop(1);
}

void TelMenu_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    auto in = _dialog->clip("_in");
    for (const RequestButton& b : kRequests) {
        const Request r = b.request;
        cm.addEventListener(
            in->clip(b.name), [this, r](rt::MouseEvent&) { _requestBtn(r); }, token);
    }
    cm.addEventListener(
        in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, token);
    cm.addEventListener(
        in->clip("jisha_btn"), [this](rt::MouseEvent&) { _jishaBtn(); }, token);
    cm.addEventListener(
        in->clip("review_btn"), [this](rt::MouseEvent&) { _reviewBtn(); }, token);
}

void TelMenu_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void TelMenu_pop::_requestBtn(Request r) {
    // The first request of a frame wins; later ones are dropped until `play_loop` has cleared
    // `btnFlg`.
    if (busy_ || btnFlg != NONE) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    btnFlg = r;
}

void TelMenu_pop::_closeBtn() {
    if (busy_ || closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void TelMenu_pop::_jishaBtn() {
    // Acts at once, without `busy_` or a wait for `step`, as does the review button.
    if (main) main->_jisha_btn();
}

void TelMenu_pop::_reviewBtn() {
    SysUtil::openReview();
    if (main && main->system_so) {
        main->system_so->data["review"] = 1;
        main->system_so->flush();
    }
}

void TelMenu_pop::howtoWillClose() {
    // Undoes the "closeFrame" that `step` played for HOWTO; for the nested dialogs `stepNested`
    // does the same.
    _dialog->gotoAndPlay("openFrame");
}

bool TelMenu_pop::step() {
    // Tested first, so once the menu is closing no nested dialog is stepped and no request is
    // served.
    if (closeFlg == 2) {
        if (currentFrame() >= totalFrames()) _stop();
        return true;
    }
    // The first open dialog ends the step, so the ones after it are not stepped in that frame.
    if (setting_pop && stepNested(*setting_pop, *_dialog)) return true;
    if (archive_pop && stepNested(*archive_pop, *_dialog)) return true;
    if (history_pop && stepNested(*history_pop, *_dialog)) return true;
    // Holds the menu occupied until the flag is taken back from 1.
    if (destroy_kakuninFlg == 1) return true;
    switch (btnFlg) {
        case SETTING:
            // The nested dialogs were already stepped above, so this one gets its first
            // `play_loop` in the next frame.
            if (setting_pop) setting_pop->_start();
            _dialog->gotoAndPlay("closeFrame");
            return true;
        case DESTROY:
            // Unlike the other requests, this one leaves the inner dialog showing.
            destroy_kakuninFlg = 1;
            return true;
        case ARCHIVE:
            if (archive_pop) archive_pop->_start();
            _dialog->gotoAndPlay("closeFrame");
            return true;
        case HOWTO:
            howtoCallFlg = 1;
            _dialog->gotoAndPlay("closeFrame");
            return true;
        case HISTORY:
            if (history_pop) history_pop->_start();
            _dialog->gotoAndPlay("closeFrame");
            return true;
        case LINE:
            callLinePopFlg = 1;
            _dialog->gotoAndPlay("closeFrame");
            return true;
        case NONE:
            break;
    }
    // Reached only when nothing else applied. If settings and close are tapped in the same frame,
    // settings opens first, `closeFlg` stays 1, and the menu closes after the settings dialog has
    // ended.
    if (closeFlg == 1) {
        closeFlg = 2;
        gotoAndPlay("closeFrame");
        return true;
    }
    return false;
}

void TelMenu_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    busy_ = step();
    // Cleared after the step whether or not it was served, so a request never outlives its frame.
    btnFlg = NONE;
}

void TelMenu_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void TelMenu_pop::_remove() {
    _stop();
    removeEvents();
    // The nested dialogs are torn down while the menu's clip still stands, before the base
    // teardown.
    if (setting_pop) setting_pop->_remove();
    if (archive_pop) archive_pop->_remove();
    if (history_pop) history_pop->_remove();
    Base_pop::_remove();
}

}  // namespace city
