/*
 * Shows an amount of money in a dialog and closes it after a tap on its button. The tap handler
 * only raises `closeFlg`; the next `play_loop` on a started dialog turns that into `_stop`, which
 * raises `endFlg` and parks the dialog.
 */
#include "menus/Test_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Test_pop> Test_pop::create() {
    return rt::ClipLibrary::current()->make<Test_pop>(ASSET);
}

Test_pop::Test_pop(const rt::ClipInit& init) : Base_pop(init, "Test_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->clip("close_btn")->setMouseChildren(false);
}

Test_pop::~Test_pop() = default;

void Test_pop::_start(double amount_) {
    to_start();
    if (main && main->myClickManager)
        main->myClickManager->addEventListener(
            _dialog->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    amount = amount_;
    if (main && main->pro)
        _dialog->textField("add_txt")->setHtmlText(main->pro->getMoneyString(amount, true) + "を手に入れました");
}

void Test_pop::_closeBtn() {
    // Further taps before the closing step are ignored, so the click sounds once per closing.
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Test_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_dialog->clip("close_btn").get());
}

void Test_pop::_stop() {
    // `_start` does not clear this flag, so a leftover 1 would close the next opening on its first
    // step.
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Test_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (closeFlg == 1) {
        removeEvents();
        _stop();
    }
}

void Test_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
