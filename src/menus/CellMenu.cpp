/*
 * Shows the menu for one occupied cell: its level, current and next effect, upgrade cost and
 * growth, in one of two panels chosen by category, or a confirmation in their place. `_reload`
 * caches the cell's category, pattern and level, and the refresh methods rebuild the figures from
 * those and from the live cell on every tenth frame. Taps mostly raise integer flags; `step` acts
 * on them or leaves them raised for the owner, and its result makes several tap handlers ignore
 * input until the next frame. A held upgrade button is counted there too, so nothing repeats
 * unless `play_loop` runs.
 */
#include "menus/CellMenu.h"

#include <algorithm>
#include <cmath>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "field/BitmapDataMaster.h"
#include "rules/CellData.h"
#include "rules/FieldGrid.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/SpBuildingMasta.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Indexed by viewMenuNo - 1, so the order has to match MENU_NORMAL and MENU_SPECIAL.
constexpr const char* kPanels[] = {"normal", "special"};

std::shared_ptr<rt::DisplayObjectContainer> box(const rt::MovieClip& panel) {
    return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel.child("imgContainer"));
}
}  // namespace

void CellMenu::registerArt() {
    rt::ClipLibrary::registerClass<CellMenu>(ASSET);
}

std::shared_ptr<CellMenu> CellMenu::create() {
    return rt::ClipLibrary::current()->make<CellMenu>(ASSET);
}

CellMenu::CellMenu(const rt::ClipInit& init) : BaseMovieClipClass(init, "CellMenu") {
    main = Main::getInstance();
    if (main) savedata = main->savedata.get();
    if (savedata) FIELD_DB = &savedata->FIELD_DB;
    setVisible(false);
    stop();
    setMouseEnabled(false);
    for (const char* p : kPanels) {
        auto panel = clip(p);
        panel->setMouseEnabled(false);
        panel->stop();
        for (const char* n : {"imgContainer", "nokoriMC", "maskMC", "sizeMC"}) {
            if (auto c = panel->getChildByName(n)) {
                c->setMouseEnabled(false);
                if (auto cc = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(c)) cc->setMouseChildren(false);
            }
        }
        if (auto b = box(*panel)) b->removeChildren();
        for (const char* n : {"rankup_btn", "dust_btn", "idou_btn", "prev_btn", "next_btn"})
            panel->clip(n)->setMouseChildren(false);
    }
    clip("destructMC")->setMouseEnabled(false);
    clip("destructMC.ok_btn")->setMouseChildren(false);
    clip("destructMC.cancel_btn")->setMouseChildren(false);
    thumbnail = std::make_shared<rt::Bitmap>(nullptr, Main::BITMAP_SMOOTHING);
    nokoriReplace = std::make_unique<TextReplace>(textField("normal.nokoriMC.nokori_txt"));
    henkaNormalReplace = std::make_unique<TextReplace>(textField("normal.henka_txt"));
    henkaSpecialReplace = std::make_unique<TextReplace>(textField("special.henka_txt"));
}

CellMenu::~CellMenu() = default;

// Looked up anew at each use from the stored row and column, so no cell pointer is kept between
// frames; null when there is no field.
CellData* CellMenu::cell() const {
    return FIELD_DB ? FIELD_DB->at(loadCellY, loadCellX) : nullptr;
}

void CellMenu::_start(int celly, int cellx) {
    // Reopening the same cell changes nothing, which keeps a raised request or an open
    // confirmation alive. A different cell may be loaded without `_stop` in between.
    if (startFlg == 1 && celly == loadCellY && cellx == loadCellX) return;
    _VIEW_DESTRUCT = false;
    setVisible(true);
    startFlg = 1;
    loadCellY = celly;
    loadCellX = cellx;
    rankupFlg = 0;
    trushFlg = 0;
    enoughFlg = 0;
    addEvents();
    _reload();
}

void CellMenu::_stop() {
    setVisible(false);
    startFlg = 0;
    trushFlg = 0;
    rankupFlg = 0;
    closeFlg = 0;
    removeEvents();
    for (const char* p : kPanels) clip(p)->stop();
}

void CellMenu::toDownReset() {
    down_cnt = 0;
    downFlg = 0;
}

void CellMenu::_reload() {
    for (const char* p : kPanels) clip(p)->setVisible(false);
    clip("destructMC")->setVisible(false);
    RANKUP_COST = 0;
    CellData* c = cell();
    if (!c || !main || !main->pro || (c->categoly() == 0 && c->pattern() == 0)) {
        // An emptied cell cannot be shown: the panels and the confirmation stay hidden and the
        // owner is asked to close.
        closeFlg = 1;
        return;
    }
    const Pro& pro = *main->pro;
    OBJ_CATEGOLY = c->categoly();
    OBJ_PATTERN = c->pattern();
    OBJ_LEVEL = c->level();
    MAX_LEVEL = pro.getLevelLimit(OBJ_CATEGOLY, OBJ_PATTERN);
    auto pic = main->bitmapDataMaster ? main->bitmapDataMaster->getObjThumbnail(OBJ_CATEGOLY, OBJ_PATTERN) : nullptr;
    thumbnail->setBitmapData(pic);
    thumbnail->setSmoothing(Main::BITMAP_SMOOTHING);
    if (pic) {
        thumbnail->setX(-pic->width() / 2.0);
        thumbnail->setY(-pic->height() / 2.0);
    }
    viewMenuNo = OBJ_CATEGOLY == Pro::CATEGOLY_SPECIAL ? MENU_SPECIAL : MENU_NORMAL;
    if (_VIEW_DESTRUCT) {
        clip("destructMC")->setVisible(true);
    } else {
        auto panel = clip(kPanels[viewMenuNo - 1]);
        const FieldObjectMasta* masta = pro.getFieldObjectMasta(OBJ_CATEGOLY);
        auto name = panel->textField("name_txt");
        name->setText(masta ? masta->getObjectName(OBJ_PATTERN) : "");
        rt::TextFormat f;
        f.letterSpacing = -3;
        name->setTextFormat(f);
        panel->textField("rank_txt")->setText(std::to_string(OBJ_LEVEL));
        panel->setVisible(true);
        if (viewMenuNo == MENU_NORMAL)
            refreshNormal();
        else
            refreshSpecial();
        if (auto b = box(*panel)) b->addChild(thumbnail);
    }
    // Remembers where this cell stands in the leaders list, as the starting point for the arrow
    // buttons. A cell that is not found keeps NOT_LISTED, and the arrows then lead nowhere.
    myListIndex = NOT_LISTED;
    const auto& list = savedata->allLeadersList;
    listLength = static_cast<int>(list.size());
    for (int i = 0; i < listLength; ++i) {
        if (list[i] && list[i]->getCellX() == loadCellX && list[i]->getCellY() == loadCellY) {
            myListIndex = i;
            break;
        }
    }
}

// Rewrites the contents but not the panel's own visibility, so the periodic call does not bring
// the panel back over the confirmation. Level and limit are those of the last `_reload`, so a new
// level shows only after another one; current yield and growth time are read from the cell.
void CellMenu::refreshNormal() {
    // 0 means undecided, so the evaluateRankup call below counts as a change and sets the button's
    // values again.
    enoughFlg = 0;
    CellData* c = cell();
    if (!c || !main || !main->pro || OBJ_CATEGOLY == 0) return;
    const Pro& pro = *main->pro;
    const CellBonus bonus = savedata->calcObjectCellBONUS(loadCellY, loadCellX, OBJ_CATEGOLY, OBJ_PATTERN);
    auto panel = clip("normal");
    const int L = OBJ_LEVEL;
    // At the limit there is no next level: level 10 of 10 shows dashes, and the figures for level
    // 11 are not computed.
    const bool top = MAX_LEVEL <= L;
    std::string spec, before, after;
    if (OBJ_CATEGOLY == Pro::CATEGOLY_HOUSE) {
        auto at = [&](int lv) {
            return Pro::getAboutStringJP(pro.calcObjectJinkouPerfomance(
                       OBJ_CATEGOLY, OBJ_PATTERN, lv, savedata->MISSION_JINKOU_BONUS, bonus.SP_JINKOU_BONUS)) +
                   Pro::JINKOU_TEXT;
        };
        spec = Pro::getAboutStringJP(c->jinkou()) + Pro::JINKOU_HTMLTEXT;
        before = at(L);
        if (!top) after = at(L + 1);
    } else if (OBJ_CATEGOLY == Pro::CATEGOLY_SHOP) {
        auto at = [&](int lv) {
            return pro.getMoneyString(pro.calcObjectPerformance(OBJ_CATEGOLY, OBJ_PATTERN, lv,
                                                                savedata->MISSION_ZEISHU_BONUS, bonus.SP_INCOME_BONUS),
                                      true);
        };
        spec = pro.getMoneyString(c->product(), true) + Pro::PERSEC_TEXT;
        before = at(L);
        if (!top) after = at(L + 1);
    } else {
        auto at = [&](int lv) {
            return MyUtil::numberFormat(pro.calcObjectPopular(OBJ_CATEGOLY, OBJ_PATTERN, lv, bonus.SP_HYOUBAN_BONUS)) +
                   Pro::PT_TEXT;
        };
        spec = MyUtil::numberFormat(c->chimeido()) + Pro::PT_HTMLTEXT;
        before = at(L);
        if (!top) after = at(L + 1);
    }
    panel->gotoAndStop(OBJ_CATEGOLY);
    panel->textField("spec_txt")->setHtmlText(spec);
    henkaNormalReplace->replace({{"BEFORE", rt::Value(before)}, {"AFTER", rt::Value(top ? "----" : after)}});
    auto btn = panel->clip("rankup_btn");
    btn->gotoAndStop(top ? 2 : 1);
    const FieldObjectMasta* masta = pro.getFieldObjectMasta(OBJ_CATEGOLY);
    panel->clip("sizeMC")->gotoAndStop(masta && masta->getObjectSizeX(OBJ_PATTERN) == 1 ? 1 : 2);
    if (!top) {
        RANKUP_COST = c->getRankupCost();
        btn->textField("cost_txt")->setHtmlText(pro.getMoneyString(RANKUP_COST, true));
    } else {
        RANKUP_COST = 0;
        btn->textField("cost_txt")->setHtmlText("-----");
    }
    evaluateRankup();
    const int r = c->GROW_NOKORI_SEC();
    auto nokori = panel->clip("nokoriMC");
    nokori->setVisible(r > 0);
    if (r > 0) {
        auto hms = MyUtil::secToArray(r);
        // Hours are held to three digits: 3,600,000 seconds is 1000 hours and shows as 999, with
        // minutes and seconds left as they are.
        if (r / 3600 > 999) hms[0] = "999";
        nokoriReplace->replace({{"HHHH", rt::Value(hms[0])}, {"MM", rt::Value(hms[1])}, {"SS", rt::Value(hms[2])}});
    }
    const int pct = static_cast<int>(std::floor(c->GROW_PERCENT() * 100));
    // Turns the fraction into a frame from 1 to 100: 0.456 gives 45, while 0.004 floors to 0 and
    // is lifted to frame 1.
    panel->clip("maskMC")->gotoAndStop(std::clamp(pct, 1, 100));
}

void CellMenu::refreshSpecial() {
    enoughFlg = 0;
    CellData* c = cell();
    if (!c || !main || !main->pro) return;
    auto* sp = dynamic_cast<const SpBuildingMasta*>(main->pro->getFieldObjectMasta(Pro::CATEGOLY_SPECIAL));
    if (!sp) return;
    auto panel = clip("special");
    double v = c->SP_VALUE();
    double g = sp->getEffectADDING(OBJ_PATTERN);
    const std::string t = sp->getEffectType(OBJ_PATTERN);
    std::string unit = "倍";
    // The effect type is matched by substring and decides the unit. Cost reductions are scaled to
    // percent: a value of 0.25 with a step of 0.25 becomes 25 and 25, so the next level is worked
    // out as 50. The scaled value is also the one handed to getEffectString.
    if (t.find("COSTDOWN") != std::string::npos) {
        v *= 100;
        g *= 100;
        unit = "％";
    } else if (t.find("FES_TIME") != std::string::npos) {
        unit = "秒";
    } else if (t.find("RANKUPTIME") != std::string::npos) {
        unit = "分の1";
    }
    const bool top = MAX_LEVEL <= OBJ_LEVEL;
    const std::string before = std::to_string(SpBuildingMasta::wholeValue(v)) + unit;
    const std::string after = top ? "----" : std::to_string(SpBuildingMasta::wholeValue(v + g)) + unit;
    henkaSpecialReplace->replace({{"BEFORE", rt::Value(before)}, {"AFTER", rt::Value(after)}});
    auto btn = panel->clip("rankup_btn");
    btn->gotoAndStop(top ? 2 : 1);
    panel->textField("effective_txt")->setHtmlText(sp->getEffectString(OBJ_PATTERN, v));
    panel->clip("sizeMC")->gotoAndStop(sp->getObjectSizeX(OBJ_PATTERN) == 1 ? 1 : 2);
    RANKUP_COST = c->getSpRankupCost();
    btn->textField("cost_txt")->setHtmlText(top ? "----" : "×" + std::to_string(c->getSpRankupCost()));
    evaluateRankup();
}

// Decides whether an upgrade can be asked for now and stores 1 for yes, 2 for no. Normal buildings
// need finished growth and enough money, special ones enough gems, and both a level below the
// limit. A balance equal to the cost is enough.
void CellMenu::evaluateRankup() {
    CellData* c = cell();
    if (!c || !savedata || OBJ_CATEGOLY == 0) return;
    const bool below = OBJ_LEVEL < MAX_LEVEL;
    bool possible;
    if (viewMenuNo == MENU_NORMAL)
        possible = c->GROW_NOKORI_SEC() == 0 && savedata->money() >= RANKUP_COST && below;
    else
        possible = savedata->gem() >= RANKUP_COST && below;
    const int now = possible ? 1 : 2;
    // This runs every frame while the menu is open, so the click manager is updated only when the
    // answer changes.
    if (now == enoughFlg) return;
    enoughFlg = now;
    if (!main || !main->myClickManager) return;
    auto btn = clip(kPanels[viewMenuNo - 1])->clip("rankup_btn");
    auto& cm = *main->myClickManager;
    cm.setDefaultMeido(btn.get(), possible ? 0 : -0.3);
    cm.setDownMeido(btn.get(), possible ? -0.3 : -0.6);
}

void CellMenu::play_loop() {
    if (startFlg == 0) return;
    busy = step();
    if (++loop_c >= 10) {
        loop_c = 0;
        if (viewMenuNo == MENU_NORMAL)
            refreshNormal();
        else
            refreshSpecial();
    }
}

// Returns true when a request is waiting for the owner or was dealt with in this frame. The order
// matters: a pointer that left the stage ends a hold before the hold is counted, and pending
// requests return before the count, so a held button does not count up while an upgrade is
// unanswered.
bool CellMenu::step() {
    if (leaveFlg != 0) {
        leaveFlg = 0;
        toDownReset();
    }
    evaluateRankup();
    if (viewDestFlg == 1) {
        viewDestFlg = 0;
        if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_WARNING);
        _VIEW_DESTRUCT = true;
        _reload();
        PUSHED_DESTRUCT_BUTTON = true;
        return true;
    }
    // Cancelling closes the whole menu; it does not go back to the panel.
    if (viewDestFlg == 2) {
        viewDestFlg = 0;
        closeFlg = 1;
    }
    if (arrowFlg != 0) {
        const auto& list = savedata->allLeadersList;
        // The list may have been rebuilt since the last reload: an index past its end is not followed.
        if (myListIndex != NOT_LISTED && listLength > 0) {
            // Moves by one and wraps: with five entries, 4 + 1 becomes 0 and 0 - 1 becomes 4. The
            // result goes to nextX and nextY; the cell itself is not loaded here.
            int target = myListIndex + arrowFlg;
            if (target < 0) target = listLength - 1;
            if (target >= listLength) target = 0;
            if (target < static_cast<int>(list.size()) && list[target]) {
                nextX = list[target]->getCellX();
                nextY = list[target]->getCellY();
            }
        }
        arrowFlg = 0;
        return true;
    }
    if (idouFlg == 1 || rankupFlg == 1 || trushFlg == 1 || skipFlg == 1 || constructCompFlg == 1 || closeFlg == 1)
        return true;
    if (viewMenuNo == MENU_NORMAL && downFlg == 1 && enoughFlg == 1) {
        // A held button fires on the fourth counted frame. downFlg stays set, so once rankupFlg is
        // cleared the count starts again and the upgrade repeats while the button is down.
        if (++down_cnt > 3) {
            down_cnt = 0;
            rankupFlg = 1;
            return true;
        }
    }
    return false;
}

void CellMenu::_rankupDown() {
    downFlg = 1;
    down_cnt = 0;
}

// A short tap asks on release without waiting for the hold count; if the hold's request is still
// up, the release adds nothing. The check is repeated here because the balance may have changed
// since the last frame.
void CellMenu::_rankupUp() {
    downFlg = 0;
    if (rankupFlg == 1) return;
    evaluateRankup();
    if (enoughFlg != 1) return;
    rankupFlg = 1;
}

void CellMenu::_spRankupBtn() {
    if (busy || rankupFlg == 1) return;
    evaluateRankup();
    if (enoughFlg != 1) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    rankupFlg = 1;
}

void CellMenu::_dustBtn() {
    if (busy || viewDestFlg != 0) return;
    // `step` answers this with the warning sound and the confirmation, so no sound is played here.
    viewDestFlg = 1;
}

void CellMenu::_okBtn() {
    if (busy || trushFlg == 1) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    trushFlg = 1;
}

void CellMenu::_cancelBtn() {
    if (busy || viewDestFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    viewDestFlg = 2;
}

void CellMenu::_arrowBtn(int dir) {
    if (busy) return;
    arrowFlg = dir;
}

void CellMenu::_idouBtn() {
    if (busy) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    idouFlg = 1;
}

void CellMenu::addEvents() {
    // `_start` can run again for another cell while the menu is open; this guard keeps the
    // handlers from being registered twice.
    if (regist || !main || !main->myClickManager) return;
    regist = true;
    auto token = life_.token();
    rt::Stage* st = stage();
    if (!st) st = main->stage();
    if (st) {
        // The stage and the listener's id are kept so that removal reaches the same stage later;
        // the weak reference does not keep it alive.
        leaveStage = st->sharedSelf();
        leaveId = st->addEventListener(
            rt::MouseEvent::MOUSE_LEAVE, [this](rt::Event&) { leaveFlg = 1; }, 0, false, token);
    }
    auto& cm = *main->myClickManager;
    auto normalUp = clip("normal.rankup_btn");
    cm.addEventListenerDownUp(
        normalUp, [this](rt::MouseEvent&) { _rankupDown(); }, [this](rt::MouseEvent&) { _rankupUp(); }, token);
    cm.addEventListenerOut(
        normalUp, [this](rt::MouseEvent&) { toDownReset(); }, token);
    for (const char* p : kPanels) {
        auto panel = clip(p);
        cm.addEventListener(
            panel->clip("dust_btn"), [this](rt::MouseEvent&) { _dustBtn(); }, token);
        cm.addEventListener(
            panel->clip("prev_btn"), [this](rt::MouseEvent&) { _arrowBtn(-1); }, token);
        cm.addEventListener(
            panel->clip("next_btn"), [this](rt::MouseEvent&) { _arrowBtn(1); }, token);
        cm.addEventListener(
            panel->clip("idou_btn"), [this](rt::MouseEvent&) { _idouBtn(); }, token);
    }
    cm.addEventListener(
        clip("special.rankup_btn"), [this](rt::MouseEvent&) { _spRankupBtn(); }, token);
    cm.addEventListener(
        clip("destructMC.ok_btn"), [this](rt::MouseEvent&) { _okBtn(); }, token);
    cm.addEventListener(
        clip("destructMC.cancel_btn"), [this](rt::MouseEvent&) { _cancelBtn(); }, token);
}

void CellMenu::removeEvents() {
    regist = false;
    if (auto st = leaveStage.lock()) st->removeEventListener(leaveId);
    leaveStage.reset();
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void CellMenu::_remove() {
    // Comes before the pointers are cleared, because it reaches the click manager through `main`.
    // With FIELD_DB null, `cell()` returns null afterwards.
    removeEvents();
    thumbnail->setBitmapData(nullptr);
    main = nullptr;
    savedata = nullptr;
    FIELD_DB = nullptr;
}

}  // namespace city
