/*
 * Runs the missions dialog: it lists the missions, takes a claim, shows the reward dialog and pays
 * out when that closes. Tap handlers only note a wish, in `pending_` or `closeState_`, and the
 * per-frame `dialogStep` carries it out. Its result is kept in `busy_`, which blocks further taps
 * until a later step finds the dialog idle. After a payout the rows are reloaded and the dialog
 * stands still until the owner clears `rewardFlg`.
 */
#include "menus/Mission_pop.h"

#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyScroll.h"
#include "menus/GetReward_pop.h"
#include "menus/MissionMC.h"
#include "rules/MissionData.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Builds the named child by class `T`, replacing a plain editor placeholder in place.
template <class T>
std::shared_ptr<T> adopt(rt::MovieClip& parent, const std::string& name, const char* asset) {
    // The child must exist under this name, since its position is read below. One that already has
    // the right class is returned untouched; otherwise the new clip takes over name, x, y and
    // stacking index, but no scale or other property.
    auto existing = parent.clip(name);
    if (auto typed = std::dynamic_pointer_cast<T>(existing)) return typed;
    auto made = rt::ClipLibrary::current()->make<T>(asset);
    made->setName(name);
    made->setX(existing->x());
    made->setY(existing->y());
    const int at = parent.getChildIndex(existing.get());
    if (at >= 0) {
        parent.removeChild(existing.get());
        parent.addChildAt(made, at);
    } else {
        // Reached when the placeholder is not a direct child of `parent`; the new clip is then
        // added on top.
        parent.addChild(made);
    }
    return made;
}
}  // namespace

std::shared_ptr<Mission_pop> Mission_pop::create() {
    return rt::ClipLibrary::current()->make<Mission_pop>(ASSET);
}

Mission_pop::Mission_pop(const rt::ClipInit& init) : Base_pop(init, "Mission_pop") {
    stop();
    _dialog = clip("_dialog");
    _dialog->stop();
    container_ = _dialog->clip("_container");
    masker_ = _dialog->clip("masker");
    masker_->setMouseEnabled(false);
    _dialog->clip("signMC")->setMouseEnabled(false);
    _dialog->clip("no_btn")->setMouseChildren(false);
    reward_pop = adopt<GetReward_pop>(*this, "reward_pop", GetReward_pop::ASSET);
    // The list is taken once, at construction, and holds plain pointers: the missions must outlive
    // the dialog, and entries added to the rules object later do not appear.
    if (main && main->pro) missions_ = main->pro->missionList;
    for (int n = 1; n <= ROWS; ++n) {
        rows_[n - 1] = adopt<MissionMC>(*container_, "mission" + std::to_string(n), MissionMC::ASSET);
        rows_[n - 1]->myID = n;
    }
    // The container's resting height, to which `reload` returns the list before building a new
    // scroller.
    containerY_ = container_->y();
}

Mission_pop::~Mission_pop() = default;

void Mission_pop::_start() {
    to_start();
    closeState_ = 0;
    pending_ = nullptr;
    gotoAndPlay("openFrame");
    addEvents();
    reload();
}

void Mission_pop::reload() {
    // Called before the rows read their missions, so that they show the state it leaves behind.
    if (savedata) savedata->calcMissionCheck();
    container_->setMask(nullptr);
    MyClickManager* cm = main ? main->myClickManager.get() : nullptr;
    for (int i = 0; i < ROWS; ++i) {
        auto& row = rows_[i];
        // Missions beyond the tenth are not shown, and rows beyond the end of the list get null,
        // which `getTap` ignores.
        MissionData* m = i < static_cast<int>(missions_.size()) ? missions_[i] : nullptr;
        row->setMissionData(m);
        if (!m) continue;
        row->_reload();
        auto btn = row->clip("get_btn");
        // The same test as in `getTap`; the two must agree, or a button would look claimable and
        // ignore the tap.
        const bool claimable = m->MISSION_STATUS == MissionData::Status_CLEARED;
        if (cm) {
            cm->setDefaultMeido(btn.get(), claimable ? 0 : -0.5);
            cm->setDownMeido(btn.get(), claimable ? -0.3 : -0.8);
        }
    }
    // The scroller is rebuilt rather than reused: the old one is released, the container put back
    // to its top position and masked again, and only then is the new one created. A payout
    // therefore also returns the list to its top.
    if (scroll_) scroll_->_remove();
    scroll_.reset();
    container_->setY(containerY_);
    container_->setMask(masker_);
    scroll_ = std::make_unique<MyScroll>(container_);
    scroll_->toUseDepthMeter(_dialog->clip("signMC"), _dialog->clip("depthArea"));
    scroll_->_start();
}

void Mission_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // Taps arriving between two steps are judged by the result of the step before.
    busy_ = dialogStep();
}

bool Mission_pop::dialogStep() {
    // The order of the tests matters: an uncleared payout comes first, then an open reward dialog,
    // its closing, a new claim and last the close request. A claim and a close tapped between the
    // same two steps are thus both honoured, the claim first.
    if (rewardFlg == 1) return true;
    reward_pop->play_loop();
    if (reward_pop->startFlg == 1) return true;
    if (reward_pop->endFlg == 1) {
        reward_pop->endFlg = 0;
        if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_PRESENT);
        if (pending_ && savedata) {
            // Index and level are read once, before anything is written, so the claimed level, the
            // tickets and the history entry all refer to the same level.
            const int index = pending_->ACCESS_SAVEDATA_LV_ARRAY_INDEX;
            const int level = pending_->VIEW_MISSIONLV;
            savedata->setGotMissionRewardLv(index, level);
            if (pending_->RewardType == MissionData::RewardType_Ticket)
                savedata->gem(savedata->gem() + pending_->getBonus(level));
            savedata->addHistoryMission(index, level);
            savedata->_save("ミッション報酬ゲット");
        }
        reload();
        rewardFlg = 1;
        // Cleared only after the payout. Until then it blocks a second claim; left set, it would
        // open the reward dialog again.
        pending_ = nullptr;
        return true;
    }
    if (scroll_) scroll_->play_loop();
    if (pending_) {
        reward_pop->_start(pending_);
        return true;
    }
    if (closeState_ == 1) {
        removeEvents();
        gotoAndPlay("closeFrame");
        closeState_ = 2;
        return true;
    }
    // Closing takes at least two steps: one sends the clip to "closeFrame", a later one finds it
    // on its last frame and stops.
    if (closeState_ == 2 && currentFrame() >= totalFrames()) {
        stop();
        _stop();
    }
    return false;
}

void Mission_pop::getTap(int id) {
    // The range check must come before the row lookup, because the id is used as an array index.
    if (busy_ || pending_ || id < 1 || id > ROWS) return;
    MissionData* m = rows_[id - 1]->getMissionData();
    if (!m || m->MISSION_STATUS != MissionData::Status_CLEARED) return;
    pending_ = m;
}

void Mission_pop::closeTap() {
    if (busy_ || closeState_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    closeState_ = 1;
}

void Mission_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    cm.addEventListener(
        _dialog->clip("no_btn"), [this](rt::MouseEvent&) { closeTap(); }, token);
    for (auto& row : rows_) {
        auto btn = row->clip("get_btn");
        btn->setMouseChildren(false);
        // The handler is the same for all rows and tells them apart by the key set below. It holds
        // the click manager by reference, so the manager must outlive the registration.
        cm.addEventListener(
            btn, [this, &cm](rt::MouseEvent& e) { getTap(cm.getKey(e)); }, token);
        cm.setKey(btn, row->myID);
    }
}

void Mission_pop::removeEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    // Runs twice in a normal closing, once when the closing animation starts and again in `_stop`.
    cm.removeEventListener(_dialog->clip("no_btn").get());
    for (auto& row : rows_) cm.removeEventListener(row->clip("get_btn").get());
}

void Mission_pop::_stop() {
    closeState_ = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Mission_pop::_remove() {
    // Comes first, while the rows and their buttons, from which the listeners are removed, are
    // still intact.
    _stop();
    if (scroll_) scroll_->_remove();
    scroll_.reset();
    for (auto& row : rows_) row->_remove();
    if (reward_pop) reward_pop->_remove();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
