/*
 * Shows the city's lifetime figures by pouring values from the game state into a text template,
 * once at opening and again on every 20th frame. A tap on the close button only raises a flag; the
 * per-frame step then starts the closing animation, tells the host and finally parks the dialog.
 * The step also runs the base class's step, so a synchronised background keeps fading.
 */
#include "menus/Archive_pop.h"

#include <algorithm>
#include <cstdint>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

Archive_pop::Archive_pop(const rt::ClipInit& init) : Base_pop(init, "Archive_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->clip("close_btn")->setMouseChildren(false);
    paramRp = std::make_unique<TextReplace>(_dialog->textField("param_txt"));
}

// Defined here because the header only forward-declares TextReplace, and unique_ptr needs the
// complete type to delete it.
Archive_pop::~Archive_pop() = default;

void Archive_pop::_start() {
    to_start();
    if (main && main->myClickManager)
        main->myClickManager->addEventListener(
            _dialog->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    frameCount = 0;
    _reload();
    // Comes after to_start, which would otherwise send the timeline back to frame 1.
    gotoAndPlay("openFrame");
}

void Archive_pop::_reload() {
    if (!savedata || !main || !main->pro) return;
    const Pro& pro = *main->pro;
    // Play time is capped before narrowing: 3,000,000,000 seconds is passed on as 2,147,483,647
    // instead of wrapping negative.
    const auto t = MyUtil::secToArray(static_cast<int32_t>(std::min<int64_t>(savedata->getPlayTimeSec(), INT32_MAX)));
    paramRp->replace({
        {"TIMES", t[0] + ":" + t[1] + ":" + t[2]},
        {"MAXJINKOU", Pro::getAboutStringJP(savedata->getArchiveMaxJinkou())},
        {"MAXHYOUKA", MyUtil::numberFormat(savedata->getArchiveMaxHyouka())},
        {"MAXINCOME", pro.getMoneyString(savedata->getArchiveMaxZeishu(), true)},
        {"TOTALMONEY", pro.getMoneyString(savedata->getArchiveTotalMoney(), true)},
        {"MAXMONEY", pro.getMoneyString(savedata->getArchiveMaxMoney(), true)},
        {"PPP", MyUtil::numberFormat(savedata->getArchiveTapCount())},
        {"DAYS", "0"},
        {"VIDEO", "0"},
        {"NNN", "0"},
    });
}

void Archive_pop::_closeBtn() {
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Archive_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_dialog->clip("close_btn").get());
}

void Archive_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Archive_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (++frameCount >= 20) {
        frameCount = 0;
        _reload();
    }
    // closeFlg runs 0 (open), 1 (tapped), 2 (animating); the button is unregistered before the
    // animation starts, and reaching the timeline's last frame ends it.
    if (closeFlg == 1) {
        removeEvents();
        closeFlg = 2;
        gotoAndPlay("closeFrame");
        willCloseFlg = 1;
    } else if (closeFlg == 2 && currentFrame() >= totalFrames()) {
        _stop();
    }
}

void Archive_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
