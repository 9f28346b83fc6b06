/*
 * Fills a sound engine from two constant tables and then sets its mute state from a stored
 * setting. The constructor for the application object only gathers what the engine needs (two
 * stores, a pause query and a frame rate) and hands it to the second constructor, which does the
 * work. That one creates the engine first, then registers effects and musics, and applies the mute
 * setting last. Playing by number goes straight to the engine under the names registered here.
 */
#include "sound/SoundMaster.h"

#include "app/Main.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
// One row of a sound table. The rows are filled by position and the fields stand in the argument
// order of `addSE` and `addBGM`, so reordering them means changing every row.
struct Entry {
    const char* name;
    const char* asset;
    double startTime;
    int loops;
    double volume;
};

using M = MySoundManager;
using S = SoundMaster;

// Plays per start of the musics and of the ring: endless in practice.
constexpr int kEndless = 100000;

// Every effect starts at offset 0.
const Entry kEffects[] = {
    {S::SE_CLICK, "ClickSound", 0, 1, M::VOLME_100},
    {S::SE_CLICK_SUB, "SubClickSound", 0, 1, M::VOLME_100},
    {S::SE_PAPER, "PaperSound", 0, 1, M::VOLME_100},
    {S::SE_STAMP, "StampSound", 0, 1, M::VOLME_100},
    {S::SE_CASHER, "CashSound", 0, 1, M::VOLME_100},
    {S::SE_COIN, "CoinSound", 0, 1, M::VOLME_100},
    {S::SE_CANCEL, "CancelSound", 0, 1, M::VOLME_100},
    {S::SE_CANCEL_SUB, "CancelSubSound", 0, 1, M::VOLME_100},
    {S::SE_BREAK_1, "Break1Sound", 0, 1, M::VOLME_100},
    {S::SE_BREAK_2, "Break2Sound", 0, 1, M::VOLME_100},
    {S::SE_CONSTRUCTING, "ConstructSound", 0, 1, M::VOLME_100},
    {S::SE_PUT_OBJECT, "PutObjSound", 0, 1, M::VOLME_100},
    {S::SE_PRESENT, "PresentSound", 0, 1, M::VOLME_100},
    {S::SE_NOTICE, "NoticeSound", 0, 1, M::VOLME_100},
    {S::SE_MOVE_ASSIST, "MoveSound", 0, 1, M::VOLME_100},
    {S::SE_TAB_CHANGE, "TabSound", 0, 1, M::VOLME_100},
    {S::SE_RECEIVE, "ReceiveSound", 0, 1, M::VOLME_100},
    {S::SE_CLAP, "ClapsSound", 0, 1, M::VOLME_100},
    {S::SE_KANSEI, "KanseiSound", 0, 1, M::VOLME_100},
    {S::SE_FIREWORK, "FireworkSound", 0, 1, M::VOLME_100},
    {S::SE_WARNING, "WarningSound", 0, 1, M::VOLME_100},
    {S::SE_JUMP, "JumpSound", 0, 1, M::VOLME_70},
    {S::SE_ONE_CALL, "CallSound", 0, 1, M::VOLME_100},
    {S::SE_NAVI, "NaviSound", 0, 1, M::VOLME_100},
    {S::SE_AIRSHIPTAP, "AirshipTapSound", 0, 1, M::VOLME_100},
    {S::SE_NEWS, "NewsSound", 0, 1, M::VOLME_100},
    {S::JINGLE_LEVELUP, "JingleLvupSound", 0, 1, M::VOLME_100},
    {S::SE_E2, "E2Sound", 0, 1, M::VOLME_100},
    {S::SE_E3, "E3Sound", 0, 1, M::VOLME_100},
    {S::SE_E4, "E4Sound", 0, 1, M::VOLME_100},
    {S::SE_E5, "E5Sound", 0, 1, M::VOLME_100},
    {S::SE_E6, "E6Sound", 0, 1, M::VOLME_100},
    {S::SE_E7, "E7Sound", 0, 1, M::VOLME_100},
    {S::SE_E8, "E8Sound", 0, 1, M::VOLME_100},
    {S::SE_E9, "E9Sound", 0, 1, M::VOLME_100},
    {S::SE_CALLING, "CallSound", 0, kEndless, M::VOLME_100},
};

// The tutorial music needs no row of its own: BGM_TUTORIAL and BGM_1 are both "bgm_1".
const Entry kMusics[] = {
    {S::BGM_TITLE, "TitleSound", 0, kEndless, M::VOLME_50},    {S::BGM_1, "Bgm1Sound", 90, kEndless, M::VOLME_50},
    {S::BGM_2, "Bgm2Sound", 0, kEndless, M::VOLME_80},         {S::BGM_3, "Bgm3Sound", 0, kEndless, M::VOLME_80},
    {S::BGM_4, "Bgm4Sound", 0, kEndless, M::VOLME_80},         {S::BGM_LVUP, "BgmLvupSound", 0, kEndless, M::VOLME_80},
    {S::BGM_FESTA, "BgmFestaSound", 0, kEndless, M::VOLME_80},
};
}  // namespace

namespace {
/// A store of `main`, or an empty one that keeps nothing when there is no application object.
std::shared_ptr<BaseSharedObject> storeOf(Main* main, std::shared_ptr<BaseSharedObject> Main::*store) {
    if (main && main->*store) return main->*store;
    auto none = std::make_shared<BaseSharedObject>();
    none->data = rt::Value::object();
    return none;
}
}  // namespace

// The pause query keeps the raw `main` and reads `chudanFlg` at each call, so a pause set later is
// seen, and the application object must outlive the engine's queries. Without one the query
// answers false and the rate is 20.
SoundMaster::SoundMaster(Main* main)
    : SoundMaster(
          storeOf(main, &Main::so), storeOf(main, &Main::system_so), [main] { return main && main->chudanFlg == 1; },
          main ? main->fps : 20) {}

// `system_so` must not be null, as `muteSet` dereferences it unchecked. It is kept as a member
// because later calls of `muteSet` read it again.
SoundMaster::SoundMaster(std::shared_ptr<BaseSharedObject> so, std::shared_ptr<BaseSharedObject> system_so,
                         MySoundManager::PausedQuery paused, int fps)
    : sm(std::make_unique<MySoundManager>(std::move(so), std::move(paused), fps)), system_so_(std::move(system_so)) {
    for (const Entry& e : kEffects) sm->addSE(e.name, e.asset, e.startTime, e.loops, e.volume);
    for (const Entry& e : kMusics) sm->addBGM(e.name, e.asset, e.startTime, e.loops, e.volume);
    muteSet();
}

void SoundMaster::muteSet() {
    // The setting is read at each call and not watched: after changing "soundNg", call this again
    // to make the change heard.
    if (system_so_->data.get("soundNg").toInt() == 1) {
        sm->volOffBGM();
        sm->volOffSE();
    } else {
        sm->volOnBGM();
        sm->volOnSE();
    }
}

void SoundMaster::playGameBGM(int bgmNo) {
    switch (bgmNo) {
        case 2:
            sm->playBGM(BGM_2);
            break;
        case 3:
            sm->playBGM(BGM_3);
            break;
        case 4:
            sm->playBGM(BGM_4);
            break;
        // Takes 1 as well as unknown numbers: `playGameBGM(7)` matches no case and starts "bgm_1".
        default:
            sm->playBGM(BGM_1);
            break;
    }
}

}  // namespace city
