/*
 * Shows the leader buildings of one category as a column of reused rows and turns taps into flags
 * for the owner. play_loop drives it through listStep, where a running tab switch or an open
 * confirmation holds back the rows. The result is kept in busy_, which the tap handlers test, so a
 * tap is judged by the step before it. A tab change passes from tabTap through chosenTab_ to
 * tabSwitch, which reloads the rows in the middle of the dialog's animation.
 */
#include "menus/List_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyScroll.h"
#include "menus/List_Dest_pop.h"
#include "menus/ObjListMC.h"
#include "rules/CellData.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
constexpr int kTabs = 4;
std::string tabName(int n) {
    return "categoly_btn" + std::to_string(n);
}
}  // namespace

std::shared_ptr<List_pop> List_pop::create() {
    return rt::ClipLibrary::current()->make<List_pop>(ASSET);
}

List_pop::List_pop(const rt::ClipInit& init) : Base_pop(init, "List_pop") {
    stop();
    _dialog = clip("_dialog");
    _dialog->stop();
    _dialog->setMouseEnabled(false);
    auto anim = _dialog->clip("_animation");
    anim->setMouseEnabled(false);
    container_ = anim->clip("_container");
    if (auto dummy = container_->child("dummy")) container_->removeChild(dummy.get());
    masker_ = anim->clip("masker");
    masker_->setMouseEnabled(false);
    menus_ = _dialog->clip("menus");
    menus_->clip("_line")->setMouseEnabled(false);
    menus_->clip("signMC")->setMouseEnabled(false);
    for (const char* deco : {"midashiMC", "setsumei", "nagaoshiMC"}) {
        clip(deco)->setMouseEnabled(false);
        clip(deco)->setMouseChildren(false);
    }
    auto douga = clip("douga_btn");
    douga->clip("useTicketMC")->setMouseEnabled(false);
    douga->clip("useTicketMC")->setMouseChildren(false);
    // The ticket-spend animation shows only when the owner plays it.
    douga->clip("useTicketMC")->stop();
    douga->clip("useTicketMC")->setVisible(false);
    douga->clip("_btn")->stop();
    douga->clip("_btn")->setMouseChildren(false);
    auto field = clip("field_btn");
    field->setMouseChildren(false);
    field->clip("_in")->gotoAndStop(2);
    for (int i = 1; i <= kTabs; ++i) {
        clip(tabName(i))->stop();
        clip(tabName(i))->setMouseChildren(false);
    }
    for (const char* b : {"tekkyo_btn", "yameru_btn"}) clip(b)->setMouseChildren(false);

    // The confirmation is built by its own class; a plain editor placeholder is replaced in place.
    dest_pop = std::dynamic_pointer_cast<List_Dest_pop>(clip("dest_pop"));
    if (!dest_pop) {
        auto placeholder = clip("dest_pop");
        dest_pop = rt::ClipLibrary::current()->make<List_Dest_pop>(List_Dest_pop::ASSET);
        dest_pop->setName("dest_pop");
        // The index is read before the removal, so the confirmation takes over the placeholder's
        // depth among the children.
        const int at = getChildIndex(placeholder.get());
        if (at >= 0) {
            removeChild(placeholder.get());
            addChildAt(dest_pop, at);
        } else {
            addChild(dest_pop);
        }
    }

    // The extra height d is shared between the two ends: with d = 100 the tabs and the dialog go
    // up 50, the button row goes down 50, and the list area grows by the full 100.
    const double d = main && main->pro ? main->pro->displayDifferHeight : 0;
    if (d > 0) {
        for (int i = 1; i <= kTabs; ++i) clip(tabName(i))->setY(clip(tabName(i))->y() - d / 2);
        // The demolish, video and field buttons stand in one row under the list with its hint above
        // them, so the whole row goes down with the list's bottom edge.
        for (const char* up : {"midashiMC", "setsumei", "_dialog"}) clip(up)->setY(clip(up)->y() - d / 2);
        for (const char* down : {"field_btn", "nagaoshiMC", "douga_btn", "yameru_btn", "tekkyo_btn"})
            clip(down)->setY(clip(down)->y() + d / 2);
        for (const char* grow : {"moveArea", "_line"}) {
            auto g = menus_->clip(grow);
            const double h = g->height();
            // The height already includes the current scale, so the old scale is multiplied by the
            // growth: h = 500 and d = 100 give a factor of 1.2. The test on h avoids a division by
            // zero.
            if (h > 0) g->setScaleY(g->scaleY() * (h + d) / h);
        }
        const double mh = masker_->height();
        if (mh > 0) masker_->setScaleY(masker_->scaleY() * (mh + d) / mh);
        // Read after the scaling, so this is half of the grown height: 600 gives y 300.
        masker_->setY(masker_->height() / 2);
        container_->setY(container_->y() - d / 2);
    }
    // Taken after the layout shift; _categolyReload returns the container here when the category
    // changes.
    containerY_ = container_->y();
}

List_pop::~List_pop() = default;

void List_pop::_start() {
    to_start();
    addEvents();
    mode_ = MODE_NORMAL;
    // Must come before applyMode, which sets the look row by row and so needs the rows to exist.
    _categolyReload();
    applyMode();
    clip("field_btn")->setVisible(false);
}

void List_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    busy_ = listStep();
}

// Returns true while a tab switch or the confirmation is running, and also on the step that starts
// either one. Scrolling alone does not count as busy, though it does reset the rows.
bool List_pop::listStep() {
    bool moving = false;
    if (scroll_) {
        scroll_->play_loop();
        moving = scroll_->isMoving();
    }
    if (switchPhase_ != 0) {
        tabSwitch();
        return true;
    }
    dest_pop->play_loop();
    if (dest_pop->startFlg == 1) return true;
    // Reached only when the confirmation is no longer running, so destructFlg rises after its
    // closing animation. The target was stored when the row asked for the demolition.
    if (dest_pop->yesFlg == 1) {
        dest_pop->yesFlg = 0;
        destructFlg = 1;
    }
    SoundMaster* sm = main ? main->soundMaster.get() : nullptr;
    for (auto& row : rows_) {
        // Rows without cell data are spares left from a longer category.
        if (!row->getCellData()) continue;
        // The reset comes before the row's own step, so that a row is not stepped with a press
        // from before the drag or before the pointer left.
        if (moving || pointerLeft_) row->toDownReset();
        row->play_loop();
        CellData* cell = row->getCellData();
        if (row->upgradeFlg == 1) {
            row->upgradeFlg = 0;
            // Category 4 is checked against gems, the others against money. Having exactly the
            // cost is enough: 300 against a cost of 300 passes. Nothing is spent here; only the
            // request and its cell are passed on.
            const bool special = cell->categoly() == 4;
            const bool enough = savedata && (special ? savedata->gem() >= cell->getSpRankupCost()
                                                     : savedata->money() >= cell->getRankupCost());
            if (!enough) {
                if (sm) sm->playSE(SoundMaster::SE_CANCEL_SUB);
            } else {
                if (sm) sm->playSE(SoundMaster::SE_CLICK);
                rankupFlg = 1;
                targetX = cell->getCellX();
                targetY = cell->getCellY();
            }
            // At most one rank-up request is handled per step; the rows after this one are not
            // stepped this time.
            break;
        }
        if (row->destructFlg == 1) {
            if (sm) sm->playSE(SoundMaster::SE_CLICK);
            row->destructFlg = 0;
            targetX = cell->getCellX();
            targetY = cell->getCellY();
            dest_pop->_start();
            // This return skips the reset after the loop, so the flag is cleared here as well.
            pointerLeft_ = false;
            return true;
        }
    }
    pointerLeft_ = false;
    // The chosen tab is picked up after the rows have had their step. Returning true makes the
    // screen busy at once, one step before tabSwitch first runs.
    if (chosenTab_ != 0) {
        switchPhase_ = 1;
        return true;
    }
    return false;
}

// The frame at which tabSwitch may swap the rows. Without labels it is 1, so the swap comes on the
// step after the animation is started.
int List_pop::firstLabelFrame() const {
    const auto& labels = _dialog->currentLabels();
    return labels.empty() ? 1 : labels.front().frame;
}

// Advances at most one phase per step. With the first label at frame 10 and 20 frames in all,
// phase 1 starts the animation, phase 2 swaps the rows from frame 10 on, and phase 3 stops the
// dialog at frame 20.
void List_pop::tabSwitch() {
    if (switchPhase_ == 1) {
        // An animation still playing at or before the label is left to run on; otherwise it starts
        // again from frame 1.
        if (!_dialog->isPlaying() || _dialog->currentFrame() > firstLabelFrame()) _dialog->gotoAndPlay(1);
        switchPhase_ = 2;
    } else if (switchPhase_ == 2) {
        if (_dialog->currentFrame() >= firstLabelFrame()) {
            categoly_ = chosenTab_;
            chosenTab_ = 0;
            _categolyReload();
            applyMode();
            switchPhase_ = 3;
        }
    } else if (switchPhase_ == 3) {
        if (_dialog->currentFrame() >= _dialog->totalFrames()) {
            _dialog->stop();
            switchPhase_ = 0;
        }
    }
}

void List_pop::_categolyReload() {
    container_->setMask(nullptr);
    // Static, because list is a reference and needs an object that outlives this statement. It
    // stands in when there is no save data or the category is outside 1 to 4.
    static const std::vector<CellData*> kNone;
    const std::vector<CellData*>& list =
        savedata && categoly_ >= 1 && categoly_ <= 4 ? savedata->leadersList[categoly_] : kNone;
    MyClickManager* cm = main ? main->myClickManager.get() : nullptr;
    for (int i = 1; i <= kTabs; ++i) {
        auto tab = clip(tabName(i));
        const bool on = i == categoly_;
        tab->gotoAndStop(on ? 2 : 1);
        if (cm) {
            // Both values of the selected tab lie 0.3 below those of the other tabs, so the change
            // on a press is 0.3 for each.
            cm->setDefaultMeido(tab.get(), on ? -0.3 : 0);
            cm->setDownMeido(tab.get(), on ? -0.6 : -0.3);
        }
    }
    // Rows are pooled: the vector grows to the longest list loaded and shrinks only in _remove.
    // Going from 12 buildings to 5 attaches 5 rows and leaves 7 detached with null cell data,
    // which listStep and update skip.
    container_->removeChildren();
    while (rows_.size() < list.size()) rows_.push_back(ObjListMC::create());
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto& row = rows_[i];
        if (i < list.size()) {
            row->setVisible(true);
            // Places rows by their middle: 65, 195, 325 and so on.
            row->setY(static_cast<double>(i) * ROW_HEIGHT + ROW_HEIGHT / 2);
            container_->addChild(row);
            row->setCellData(list[i]);
        } else {
            row->setCellData(nullptr);
        }
    }
    container_->setMask(masker_);
    // Only a change of category goes back to the top; reloading the same one keeps the scroll
    // position. shownCategoly_ starts at 0, so the first load counts as a change.
    if (categoly_ != shownCategoly_) {
        container_->setY(containerY_);
        shownCategoly_ = categoly_;
    }
    // Created on the first load, when the rows are already in the container; later loads only call
    // checkMySize on the changed content.
    if (!scroll_) {
        scroll_ = std::make_unique<MyScroll>(container_);
        scroll_->MIN_HIT_SIZE = masker_->height();
        scroll_->toUseDepthMeter(menus_->clip("signMC"), menus_->clip("moveArea"));
        scroll_->checkMySize();
        scroll_->_start();
    } else {
        scroll_->checkMySize();
    }
    // The scroll marks show once the rows fill the mask: with a mask 780 high, 6 rows show them
    // and 5 rows (650) do not.
    menus_->setVisible(static_cast<double>(list.size()) * ROW_HEIGHT >= masker_->height());
}

void List_pop::update() {
    for (auto& row : rows_)
        if (row->getCellData()) row->update();
}

// Reloading does not set the look of the rows, so _start and tabSwitch call this afterwards. Spare
// rows are included.
void List_pop::applyMode() {
    for (auto& row : rows_) {
        if (mode_ == MODE_NORMAL)
            row->viewNormal();
        else
            row->viewCrush();
    }
    clip("tekkyo_btn")->setVisible(mode_ == MODE_NORMAL);
    clip("yameru_btn")->setVisible(mode_ != MODE_NORMAL);
}

void List_pop::addEvents() {
    // leaveOn_ keeps a repeated call from adding a second stage listener. The listener only sets a
    // flag, which listStep uses up on its next full pass over the rows.
    if (main && !leaveOn_) {
        leaveId_ = main->appStage().addEventListener(
            rt::MouseEvent::MOUSE_LEAVE, [this](rt::Event&) { pointerLeft_ = true; }, 0, false, life_.token());
        leaveOn_ = true;
    }
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    cm.addEventListener(
        clip("douga_btn")->clip("_btn"), [this](rt::MouseEvent&) { dougaTap(); }, token);
    cm.addEventListener(
        clip("tekkyo_btn"), [this](rt::MouseEvent&) { tekkyoTap(); }, token);
    cm.addEventListener(
        clip("yameru_btn"), [this](rt::MouseEvent&) { yameruTap(); }, token);
    cm.addEventListener(
        clip("field_btn"), [this](rt::MouseEvent&) { fieldTap(); }, token);
    for (int i = 1; i <= kTabs; ++i) {
        auto tab = clip(tabName(i));
        cm.addEventListener(
            tab, [this, &cm](rt::MouseEvent& e) { tabTap(cm.getKey(e)); }, token);
        // The key carries the tab number back to the handler through getKey.
        cm.setKey(tab, i);
    }
}

void List_pop::removeEvents() {
    if (main && leaveOn_) {
        main->appStage().removeEventListener(leaveId_);
        leaveOn_ = false;
    }
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    cm.removeEventListener(clip("douga_btn")->clip("_btn").get());
    for (const char* b : {"tekkyo_btn", "yameru_btn", "field_btn"}) cm.removeEventListener(clip(b).get());
    for (int i = 1; i <= kTabs; ++i) cm.removeEventListener(clip(tabName(i)).get());
}

void List_pop::tabTap(int tab) {
    // busy_ changes only with the next step, so the test on chosenTab_ is what refuses a second
    // tab tapped before then.
    if (busy_ || tab < 1 || tab > kTabs || tab == categoly_ || chosenTab_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    chosenTab_ = tab;
}

void List_pop::fieldTap() {
    if (busy_ || willCloseFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    willCloseFlg = 1;
}

void List_pop::dougaTap() {
    if (busy_ || douga_viewFlg != 0) return;
    douga_viewFlg = 1;
}

void List_pop::tekkyoTap() {
    if (busy_) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    // The mode outlasts a tab switch, since tabSwitch applies it to the new rows; _start sets it
    // back to normal.
    mode_ = MODE_DESTRUCT;
    applyMode();
}

void List_pop::yameruTap() {
    if (busy_) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    mode_ = MODE_NORMAL;
    applyMode();
}

void List_pop::_stop() {
    willCloseFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void List_pop::_remove() {
    for (auto& row : rows_) row->_remove();
    rows_.clear();
    _stop();
    if (scroll_) scroll_->_remove();
    scroll_.reset();
    if (dest_pop) dest_pop->_remove();
    removeEvents();
    // Last, because the steps above still use main and the child clips.
    Base_pop::_remove();
}

}  // namespace city
