#include "sound/SoundMaster.h"

#include "app/Main.h"
#include "storage/BaseSharedObject.h"

namespace city {
namespace {
struct Entry {
    const char* name;
    const char* asset;
    double startMs;
    int loops;
    double volume;
};

constexpr Entry kEffects[] = {
    {"click", "ClickSound", 0, 1, 1},
    {"sub_click", "SubClickSound", 0, 1, 1},
    {"paper", "PaperSound", 0, 1, 1},
    {"stamp", "StampSound", 0, 1, 1},
    {"casher", "CashSound", 0, 1, 1},
    {"coin", "CoinSound", 0, 1, 1},
    {"cancel", "CancelSound", 0, 1, 1},
    {"sub_cancel", "CancelSubSound", 0, 1, 1},
    {"break1", "Break1Sound", 0, 1, 1},
    {"break2", "Break2Sound", 0, 1, 1},
    {"constructing", "ConstructSound", 0, 1, 1},
    {"putobject", "PutObjSound", 0, 1, 1},
    {"present", "PresentSound", 0, 1, 1},
    {"notice", "NoticeSound", 0, 1, 1},
    {"moveAssist", "MoveSound", 0, 1, 1},
    {"tab", "TabSound", 0, 1, 1},
    {"receive", "ReceiveSound", 0, 1, 1},
    {"clap", "ClapsSound", 0, 1, 1},
    {"kansei", "KanseiSound", 0, 1, 1},
    {"firework", "FireworkSound", 0, 1, 1},
    {"warning", "WarningSound", 0, 1, 1},
    {"jump", "JumpSound", 0, 1, 0.7},
    {"onecall", "CallSound", 0, 1, 1},
    {"navi", "NaviSound", 0, 1, 1},
    {"airship", "AirshipTapSound", 0, 1, 1},
    {"news", "NewsSound", 0, 1, 1},
    {"jingle_levelup", "JingleLvupSound", 0, 1, 1},
    {"e2", "E2Sound", 0, 1, 1},
    {"e3", "E3Sound", 0, 1, 1},
    {"e4", "E4Sound", 0, 1, 1},
    {"e5", "E5Sound", 0, 1, 1},
    {"e6", "E6Sound", 0, 1, 1},
    {"e7", "E7Sound", 0, 1, 1},
    {"e8", "E8Sound", 0, 1, 1},
    {"e9", "E9Sound", 0, 1, 1},
    {"call", "CallSound", 0, 100000, 1},
};

constexpr Entry kMusics[] = {
    {"bgm_title", "TitleSound", 0, 100000, 0.5},    {"bgm_1", "Bgm1Sound", 90, 100000, 0.5},
    {"bgm_2", "Bgm2Sound", 0, 100000, 0.8},         {"bgm_3", "Bgm3Sound", 0, 100000, 0.8},
    {"bgm_4", "Bgm4Sound", 0, 100000, 0.8},         {"bgm_lvup", "BgmLvupSound", 0, 100000, 0.8},
    {"bgm_festa", "BgmFestaSound", 0, 100000, 0.8},
};

}  // namespace

SoundMaster::SoundMaster(Main* main) : sm(std::make_unique<MySoundManager>(main)), main_(main) {
    for (const Entry& e : kEffects) sm->addSE(e.name, e.asset, e.startMs, e.loops, e.volume);
    for (const Entry& e : kMusics) sm->addBGM(e.name, e.asset, e.startMs, e.loops, e.volume);
    muteSet();
}

void SoundMaster::muteSet() {
    const bool off = main_ && main_->system_so && main_->system_so->data.get("soundNg").toInt() == 1;
    if (off) {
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
            playBGM(BGM_2);
            break;
        case 3:
            playBGM(BGM_3);
            break;
        case 4:
            playBGM(BGM_4);
            break;
        default:
            playBGM(BGM_1);
            break;
    }
}

void SoundMaster::initMasterVolume() {
    sm->changeMasterVol();
}

}  // namespace city
