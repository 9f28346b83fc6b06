/*
 * Writes the city's figures into the text fields of _in. setData takes its values from the caller
 * and compares each with the last one shown, while _reload reads the save data and the population
 * mission and rewrites its texts on each call. Both need the rules object reached through main and
 * return early without it.
 */
#include "menus/LvStatusMC.h"

#include "app/Main.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "rules/BasicMission.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"

namespace city {

std::shared_ptr<LvStatusMC> LvStatusMC::create(Main* main, Savedata* savedata) {
    return rt::ClipLibrary::current()->make<LvStatusMC>(ASSET, main, savedata);
}

LvStatusMC::LvStatusMC(const rt::ClipInit& init, Main* m, Savedata* sd) : rt::MovieClip(init), main(m), savedata(sd) {
    _in = clip("_in");
    setMouseEnabled(false);
    _in->setMouseEnabled(false);
    auto missionBtn = _in->clip("mission_btn");
    missionBtn->setMouseChildren(false);
    auto useMoney = _in->clip("useMoneyMC");
    useMoney->setVisible(false);
    useMoney->stop();
    // Built while the field still holds its editor text; _reload then fills in MOKUHYO through it.
    mokuhyoRp = std::make_unique<TextReplace>(_in->textField("mokuhyoMC.mokuhyo_txt"));
    // Everything but the mission button lets taps through to the field.
    for (int i = 0; i < _in->numChildren(); ++i) {
        auto child = _in->getChildAt(i);
        if (child && child != missionBtn) Utility::toEnabled(*child);
    }
}

LvStatusMC::~LvStatusMC() = default;

void LvStatusMC::setData(double jinkou, int cityLv, double perHuman, double hyouka) {
    const Pro* pro = main ? main->pro.get() : nullptr;
    // Returns before the remembered values change, so figures passed too early are still written
    // by a later call.
    if (!pro) return;
    // Each value has its own check: if only the population goes from 1200 to 1250, the other three
    // texts are left alone.
    if (cityLv != memento_lv) {
        memento_lv = cityLv;
        auto field = _in->textField("cityLv_txt");
        field->setText(pro->capitalRankMasta.getName(cityLv));
        rt::TextFormat format;
        format.letterSpacing = -3;
        field->setTextFormat(format);
    }
    if (perHuman != memento_hitori) {
        memento_hitori = perHuman;
        _in->textField("hitori_txt")->setHtmlText(pro->getMoneyString(perHuman, true) + Pro::PERSEC_TEXT);
    }
    if (hyouka != memento_hyouka) {
        memento_hyouka = hyouka;
        _in->textField("hyouka_txt")->setHtmlText(MyUtil::numberFormat(hyouka) + Pro::PT_TEXT);
    }
    if (jinkou != memento_jinkou) {
        memento_jinkou = jinkou;
        _in->textField("jinkou_txt")->setHtmlText(Pro::getAboutStringJP(jinkou) + Pro::JINKOU_TEXT);
    }
}

void LvStatusMC::_reload() {
    const Pro* pro = main ? main->pro.get() : nullptr;
    if (!pro || !savedata) return;
    _in->textField("zeishu_in.zeishu_txt")
        ->setHtmlText("+" + pro->getMoneyString(savedata->ADD_MONEY_PERSEC, true) + persec_txt);
    auto mokuhyo = _in->clip("mokuhyoMC");
    const BasicMission* mission = pro->JinkouMission.get();
    // With no mission, or with all of them complete, there is no goal to show. The income text
    // above has been written by then, so it stays current.
    if (!mission || mission->MISSION_STATUS == MissionData::Status_ALLCOMPLETE) {
        mokuhyo->setVisible(false);
        return;
    }
    // Needed because an earlier call may have hidden the goal.
    mokuhyo->setVisible(true);
    mokuhyoRp->replace({{"MOKUHYO", Pro::getAboutStringJP(mission->getJoken(mission->VIEW_MISSIONLV))}});
}

void LvStatusMC::playUSEMONEYMC() {
    auto useMoney = _in->clip("useMoneyMC");
    useMoney->setVisible(true);
    // A call during the animation starts it over.
    useMoney->gotoAndPlay(1);
}

// The bar does not own these objects and only forgets them; setData and _reload then return at
// once.
void LvStatusMC::_remove() {
    main = nullptr;
    savedata = nullptr;
}

}  // namespace city
