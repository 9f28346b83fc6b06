/*
 * Fills, refreshes and steps one row of the building list. setCellData() binds a cell, registers
 * the buttons and calls update(), which hands category 4 to updateSpecial() and the rest to
 * updateNormal(); both work out enable_, and applyMeido() turns it into the look of the rank-up
 * button. The mouse handlers merely note what happened in pending_ and held_, and play_loop()
 * turns those notes into upgradeFlg and destructFlg for the owner. The cell is held as a bare
 * pointer, so the row must be given null or removed before that cell goes away.
 */
#include "menus/ObjListMC.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "field/BitmapDataMaster.h"
#include "rules/CellData.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/SpBuildingMasta.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// Category of the special buildings, and also the frame of the row that shows them.
constexpr int kSpecial = 4;
// Steps between two refreshes; steps of a hold between two repeated requests (more than 3).
constexpr int kReloadSteps = 10;
constexpr int kHoldSteps = 3;
}  // namespace

std::shared_ptr<ObjListMC> ObjListMC::create() {
    return rt::ClipLibrary::current()->make<ObjListMC>(ASSET);
}

ObjListMC::ObjListMC(const rt::ClipInit& init) : BaseMovieClipClass(init, "ObjListMC"), main(Main::getInstance()) {
    stop();
    setMouseEnabled(false);
    imgContainer_ = clip("imgContainer");
    imgContainer_->removeChildren();
    imgContainer_->setMouseEnabled(false);
    imgContainer_->setMouseChildren(false);
    // Created before any refresh, because update() overwrites timer_txt with digits or an empty
    // string and the HHH, MM and SS placeholders would then be gone from the field.
    timerReplace_ = std::make_unique<TextReplace>(textField("timer_txt"));
    for (const char* b : {"upgrade_btn", "crush_btn"}) clip(b)->setMouseChildren(false);
    clip("upgrade_btn")->stop();
    clip("upgrade_btn._bg")->stop();
    clip("sizeMC")->stop();
}

ObjListMC::~ObjListMC() = default;

void ObjListMC::setCellData(CellData* cell) {
    // Requests and the hold are cleared along with the cell, so a press on the old building cannot
    // surface after the row has been emptied or given another one.
    if (!cell) {
        removeEvents();
        cell_ = nullptr;
        pending_ = 0;
        upgradeFlg = 0;
        destructFlg = 0;
        toDownReset();
        return;
    }
    cell_ = cell;
    // Does nothing when the row is already registered, so moving from one cell straight to another
    // does not double the listeners.
    addEvents();
    if (main && main->pro) {
        if (const FieldObjectMasta* m = main->pro->getFieldObjectMasta(cell->categoly())) {
            textField("name_txt")->setText(m->getObjectName(cell->pattern()));
            // Frames count from 1, so a size of 0 still lands on a valid frame.
            clip("sizeMC")->gotoAndStop(std::max(1, m->getObjectSizeX(cell->pattern())));
        }
    }
    imgContainer_->removeChildren();
    if (main && main->bitmapDataMaster) {
        if (auto pic = main->bitmapDataMaster->getObjThumbnail(cell->categoly(), cell->pattern())) {
            auto bmp = std::make_shared<rt::Bitmap>(pic, Main::BITMAP_SMOOTHING);
            // Shifts the picture by half its size to centre it on the container's origin: 80 by 60
            // goes to -40, -30.
            bmp->setX(-pic->width() / 2.0);
            bmp->setY(-pic->height() / 2.0);
            imgContainer_->addChild(bmp);
        }
    }
    // Starts the interval anew, so the next periodic refresh comes a full ten steps after this
    // one.
    reloadCount_ = 0;
    update();
}

void ObjListMC::update() {
    if (!cell_) return;
    if (cell_->categoly() == kSpecial)
        updateSpecial();
    else
        updateNormal();
    applyMeido();
}

void ObjListMC::updateNormal() {
    Savedata* sd = main ? main->savedata.get() : nullptr;
    Pro* pro = main ? main->pro.get() : nullptr;
    if (!sd || !pro) return;
    const int cat = cell_->categoly(), pat = cell_->pattern(), lv = cell_->level();
    // The category doubles as the frame number of the row's layout.
    gotoAndStop(cat);
    const CellBonus b = sd->calcObjectCellBONUS(cell_->getCellY(), cell_->getCellX(), cat, pat);
    std::string pool, spec;
    // The stock goes to pool and the output per interval to spec, both in the unit of the
    // category: money for 2, residents for 1, points otherwise. The first two outputs include a
    // mission bonus besides the cell bonus; the points take the cell bonus alone.
    if (cat == 2) {
        pool = pro->getMoneyString(cell_->product(), true);
        spec = pro->getMoneyString(
            pro->calcObjectPerformance(cat, pat, lv, sd->MISSION_ZEISHU_BONUS, b.SP_INCOME_BONUS), true);
    } else if (cat == 1) {
        pool = Pro::getAboutStringJP(cell_->jinkou()) + Pro::JINKOU_HTMLTEXT;
        spec = Pro::getAboutStringJP(
                   pro->calcObjectJinkouPerfomance(cat, pat, lv, sd->MISSION_JINKOU_BONUS, b.SP_JINKOU_BONUS)) +
               Pro::JINKOU_HTMLTEXT;
    } else {
        pool = MyUtil::numberFormat(cell_->chimeido()) + Pro::PT_HTMLTEXT;
        spec = MyUtil::numberFormat(pro->calcObjectPopular(cat, pat, lv, b.SP_HYOUBAN_BONUS)) + Pro::PT_HTMLTEXT;
    }
    textField("pool_txt")->setHtmlText(pool);
    textField("spec_txt")->setHtmlText("+" + spec + Pro::PERFIVESEC_HTMLTEXT);
    textField("star_txt")->setText(std::to_string(lv));
    const int nokori = cell_->GROW_NOKORI_SEC();
    if (nokori > 0) {
        auto t = MyUtil::secToArray(nokori);
        // Caps the hours alone: 3,600,000 seconds are 1000 hours and show as 999, while minutes
        // and seconds stay as computed.
        if (nokori / 3600 > 999) t[0] = "999";  // the row shows at most 999 hours, as the building menu
        timerReplace_->replace({{"HHH", rt::Value(t[0])}, {"MM", rt::Value(t[1])}, {"SS", rt::Value(t[2])}});
    } else {
        textField("timer_txt")->setText("");
    }
    const int limit = pro->getLevelLimit(cat, cell_->pattern());
    auto up = clip("upgrade_btn");
    up->gotoAndStop(1);
    // At the level limit there is no next cost to show, so the button gets dashes and its second
    // background, and enable_ drops to 0 whatever the money.
    if (lv >= limit) {
        enable_ = 0;
        up->textField("cost_txt")->setText("-----");
        up->clip("_bg")->gotoAndStop(2);
    } else {
        up->clip("_bg")->gotoAndStop(1);
        up->textField("cost_txt")->setHtmlText(pro->getMoneyString(cell_->getRankupCost(), true));
        // The conditional binds more loosely than the "or", so either reason alone gives 0. Money
        // equal to the cost is enough: 500 held for a cost of 500 gives 1, provided no growth time
        // is left.
        enable_ = sd->money() < cell_->getRankupCost() || nokori > 0 ? 0 : 1;
    }
}

void ObjListMC::updateSpecial() {
    Savedata* sd = main ? main->savedata.get() : nullptr;
    Pro* pro = main ? main->pro.get() : nullptr;
    if (!sd || !pro) return;
    gotoAndStop(kSpecial);
    const int pat = cell_->pattern();
    const auto* sp = dynamic_cast<const SpBuildingMasta*>(pro->getFieldObjectMasta(kSpecial));
    double value = cell_->SP_VALUE();
    // Effect types containing COSTDOWN are passed on a hundredfold, so a stored 0.05 reaches
    // getEffectString() as 5.
    if (sp && sp->getEffectType(pat).find("COSTDOWN") != std::string::npos) value *= 100;
    textField("spec_txt")->setHtmlText(sp ? sp->getEffectString(pat, value) : "");
    textField("timer_txt")->setText("");
    textField("star_txt")->setText(std::to_string(cell_->level()));
    auto up = clip("upgrade_btn");
    // Frame 2 is the button's look for a cost in gems; updateNormal() uses frame 1 for money.
    up->gotoAndStop(2);
    const int limit = pro->getLevelLimit(kSpecial, pat);
    if (cell_->level() >= limit) {
        up->clip("_bg")->gotoAndStop(2);
        textField("timer_txt")->setText("MAX");
        enable_ = 0;
        up->textField("cost_txt")->setText("-----");
    } else {
        up->clip("_bg")->gotoAndStop(1);
        up->textField("cost_txt")->setText("×" + std::to_string(cell_->getSpRankupCost()));
        // No growth timer counts here: holding exactly the required gems is enough.
        enable_ = sd->gem() < cell_->getSpRankupCost() ? 0 : 1;
    }
}

void ObjListMC::applyMeido() {
    if (!main || !main->myClickManager) return;
    auto up = clip("upgrade_btn");
    auto& cm = *main->myClickManager;
    cm.setDefaultMeido(up.get(), enable_ ? 0 : -0.3);
    cm.setDownMeido(up.get(), enable_ ? -0.3 : -0.6);
}

void ObjListMC::viewNormal() {
    clip("upgrade_btn")->setVisible(true);
    clip("crush_btn")->setVisible(false);
}

void ObjListMC::viewCrush() {
    clip("upgrade_btn")->setVisible(false);
    clip("crush_btn")->setVisible(true);
}

void ObjListMC::play_loop() {
    // A release becomes a request here, at the next step, and pending_ is then freed so that
    // isTap() can accept another one.
    if (pending_ == 2) upgradeFlg = 1;
    if (pending_ == 5) destructFlg = 1;
    pending_ = 0;
    if (held_ && enable_ == 1) {
        // The counter is raised before the test, so with a limit of 3 a held button asks on its
        // 4th step and then again every 4 steps.
        if (++holdCount_ > kHoldSteps) {
            holdCount_ = 0;
            upgradeFlg = 1;
        }
    }
    if (!cell_) return;
    if (++reloadCount_ >= kReloadSteps) {
        reloadCount_ = 0;
        update();
    }
}

void ObjListMC::toDownReset() {
    holdCount_ = 0;
    held_ = false;
}

// Both limits are inclusive: 150 ms and 50 units still make a tap, 151 ms does not. Sideways
// movement is not measured. A release that arrives while another is pending is refused, so one
// step yields at most one tap request.
bool ObjListMC::isTap(const rt::MouseEvent& e) const {
    return pending_ == 0 && rt::getTimer() - downTime_ <= TAP_MS && std::abs(e.stageY() - downY_) <= TAP_MOVE;
}

void ObjListMC::upgradeDown(const rt::MouseEvent& e) {
    downTime_ = rt::getTimer();
    downY_ = e.stageY();
    held_ = true;
    holdCount_ = 0;
}

void ObjListMC::upgradeUp(const rt::MouseEvent& e) {
    // The hold ends even when the release is no tap or the button is disabled; otherwise
    // play_loop() would go on repeating.
    held_ = false;
    if (enable_ == 1 && isTap(e)) pending_ = 2;
}

// Leaving the button ends the repeat too, since the release may then happen elsewhere.
void ObjListMC::upgradeOut() {
    toDownReset();
}

// Does not set held_, so keeping this button pressed never repeats a demolition.
void ObjListMC::crushDown(const rt::MouseEvent& e) {
    downTime_ = rt::getTimer();
    downY_ = e.stageY();
}

void ObjListMC::crushUp(const rt::MouseEvent& e) {
    if (isTap(e)) pending_ = 5;
}

void ObjListMC::addEvents() {
    // Without a click manager registered_ stays false, so a later call can still register the row.
    if (registered_ || !main || !main->myClickManager) return;
    registered_ = true;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    auto up = clip("upgrade_btn");
    cm.addEventListenerDownUp(
        up, [this](rt::MouseEvent& e) { upgradeDown(e); }, [this](rt::MouseEvent& e) { upgradeUp(e); }, token);
    cm.addEventListenerOut(
        up, [this](rt::MouseEvent&) { upgradeOut(); }, token);
    cm.addEventListenerDownUp(
        clip("crush_btn"), [this](rt::MouseEvent& e) { crushDown(e); }, [this](rt::MouseEvent& e) { crushUp(e); },
        token);
}

void ObjListMC::removeEvents() {
    // Cleared so that the next setCellData() with a building registers the buttons again.
    registered_ = false;
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void ObjListMC::_remove() {
    removeEvents();
    // With no cell, update() returns at once and play_loop() stops refreshing.
    cell_ = nullptr;
    imgContainer_->removeChildren();
}

}  // namespace city
