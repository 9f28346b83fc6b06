/*
 * Opens the notice that tells the player how much waiting time a new best has saved. `_start`
 * writes one formatted duration into both the dialog and the share text, plays the opening and
 * places the content; button handling, stepping and closing are left to the base class.
 */
#include "menus/NewRecord_pop.h"

#include "app/Main.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// Content and share button y in the dialog's units: with the ad below, and without it.
constexpr double kContentYAd = -255, kContentYNoAd = -70;
// Both pairs differ by 185, so content and button move together and the button stays 91 below the
// content in either layout.
constexpr double kTwYAd = -164, kTwYNoAd = 21;
}  // namespace

std::shared_ptr<NewRecord_pop> NewRecord_pop::create() {
    return rt::ClipLibrary::current()->make<NewRecord_pop>(ASSET);
}

NewRecord_pop::NewRecord_pop(const rt::ClipInit& init) : ShareNotice_pop(init, "NewRecord_pop", "shousaiMC", true) {
    setDummySprite();
    auto in = _dialog->clip("_in");
    auto shousai = in->clip("shousaiMC");
    Utility::toEnabled(*shousai);
    Utility::toEnabled(*in->clip("_waku"));
    Utility::toEnabled(*_dialog->clip("rect_450"));
    _dialog->setMouseEnabled(false);
    in->setMouseEnabled(false);
    in->stop();
    renameRp = std::make_unique<TextReplace>(shousai->textField("target_txt"));
}

NewRecord_pop::~NewRecord_pop() = default;

void NewRecord_pop::_start(double before_, double bairitsu_) {
    beginStart();
    before = before_;
    bairitsu = bairitsu_;

    // The cast drops any fraction of a second: 90.7 is formatted as 90.
    const std::string saving = Pro::getDecreaseTime(static_cast<int>(bairitsu));
    renameRp->replace({{"NNN", saving}});
    tw_string = "街の評判が上がって" + saving + "短縮効果をゲットしました！";

    playOpening();
    // `sinsaCheck` picks both heights, so content and button cannot end up in different layouts.
    layOutForAd(sinsaCheck ? kContentYAd : kContentYNoAd, sinsaCheck ? kTwYAd : kTwYNoAd);
}

}  // namespace city
