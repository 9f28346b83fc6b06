/*
 * Lets the player change the music number, sound and push setting, each tap passing the new value
 * on at once and redrawing the matching label or switch. `_start` registers the buttons and plays
 * the opening. A close tap only sets `closeFlg` to 1; `play_loop` then starts the closing
 * animation and sets 2, and `_stop` at the last frame puts it back to 0.
 */
#include "menus/Setting_pop.h"

#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "rules/Savedata.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
constexpr const char* kButtons[] = {"close_btn", "bgms.bgm_btn", "sounds.sound_btn", "pushMC.push_btn"};

// The stored value is a refusal: non-zero means off, and without `main` or its system store the
// sound counts as on.
bool soundIsOff(Main* main) {
    return main && main->system_so && main->system_so->data.get("soundNg").toInt() != 0;
}
}  // namespace

Setting_pop::Setting_pop(const rt::ClipInit& init) : Base_pop(init, "Setting_pop") {
    _dialog = clip("_dialog");
    _dialog->setMouseEnabled(false);
    for (const char* g : {"bgms", "sounds", "pushMC"}) _dialog->clip(g)->setMouseEnabled(false);
    for (const char* b : kButtons) _dialog->clip(b)->setMouseChildren(false);
    // Without `main` the push switch is offered too, but it shows off, since the on look needs
    // `main` to report no refusal.
    pushOffered_ = !main || main->isOS() != "iOS";
    _dialog->clip("pushMC")->setVisible(pushOffered_);
    showSwitch("pushMC.push_btn", main && main->pushNg() == 0);
    showSwitch("sounds.sound_btn", !soundIsOff(main));
}

Setting_pop::~Setting_pop() = default;

void Setting_pop::showSwitch(const char* path, bool on) {
    _dialog->clip(path)->gotoAndStop(on ? "onFrame" : "offFrame");
}

void Setting_pop::writeBgmLabel() {
    const int no = savedata ? savedata->getBgmNo() : 1;
    _dialog->textField("bgms.bgmNo_txt")->setText("BGM " + std::to_string(no));
}

void Setting_pop::_start() {
    to_start();
    addEvents();
    writeBgmLabel();
    gotoAndPlay("openFrame");
}

void Setting_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    cm.addEventListener(
        _dialog->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, token);
    if (pushOffered_) {
        auto push = _dialog->clip("pushMC.push_btn");
        cm.addEventListener(
            push, [this](rt::MouseEvent&) { _pushBtn(); }, token);
        cm.setDownMeido(push.get(), 0);
    }
    auto sound = _dialog->clip("sounds.sound_btn");
    cm.addEventListener(
        sound, [this](rt::MouseEvent&) { _soundBtn(); }, token);
    cm.setDownMeido(sound.get(), 0);
    cm.addEventListener(
        _dialog->clip("bgms.bgm_btn"), [this](rt::MouseEvent&) { _bgmBtn(); }, token);
}

void Setting_pop::removeEvents() {
    if (!main || !main->myClickManager) return;
    for (const char* b : kButtons) main->myClickManager->removeEventListener(_dialog->clip(b).get());
}

void Setting_pop::_bgmBtn() {
    if (!main || !savedata) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK_SUB);
    // Steps through the numbers 1 to 4 and wraps: 3 gives 4, while 4 gives 5 and so 1.
    int no = savedata->getBgmNo() + 1;
    if (no > 4) no = 1;
    savedata->setBgm(no);
    if (main->soundMaster) main->soundMaster->playGameBGM(no);
    writeBgmLabel();
}

void Setting_pop::_soundBtn() {
    if (!main || !main->system_so) return;
    SoundMaster* sm = main->soundMaster.get();
    // The state before the tap, which is also whether sound is on after it: a stored 1 gives `off`
    // true, so 0 is written, the volumes are turned on and "onFrame" shows.
    const bool off = soundIsOff(main);
    main->system_so->data["soundNg"] = off ? 0 : 1;
    if (sm) {
        if (off) {
            sm->volOnBGM();
            sm->volOnSE();
        } else {
            sm->volOffBGM();
            sm->volOffSE();
        }
    }
    showSwitch("sounds.sound_btn", off);
    main->system_so->flush();
    // Played after the switch, so the click is heard only when sound has just come on.
    if (sm) sm->playSE(SoundMaster::SE_CLICK_SUB);
}

void Setting_pop::_pushBtn() {
    if (!main) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK_SUB);
    main->setPushNg(main->pushNg() == 0 ? 1 : 0);
    // Read back after the write, so the switch shows the setting as `main` now reports it.
    showSwitch("pushMC.push_btn", main->pushNg() == 0);
}

void Setting_pop::_closeBtn() {
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    // Only 0 may become 1, so a tap cannot restart a closing that is under way.
    if (closeFlg == 0) closeFlg = 1;
}

void Setting_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Setting_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // Runs once per close. `willCloseFlg` goes up here and not at the end, so the host can bring
    // its own dialog back while this one still animates. The last frame is tested from the next
    // step on.
    if (closeFlg == 1) {
        closeFlg = 2;
        willCloseFlg = 1;
        gotoAndPlay("closeFrame");
        removeEvents();
    } else if (closeFlg == 2 && currentFrame() >= totalFrames()) {
        _stop();
    }
}

void Setting_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
