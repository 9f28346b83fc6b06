#pragma once
#include <memory>
#include <string>

#include "sound/MySoundManager.h"

namespace city {

class BaseSharedObject;
class Main;

/// The game's table of sounds and its flat sound interface: creates the engine `sm`, registers the 36
/// effects and 7 musics under the names below, applies the player's sound-off setting ("soundNg" of the
/// system store) and forwards the rest to `sm`, whose refusals while paused and for unknown names apply.
class SoundMaster {
public:
    // Effects, in the order of registration.
    static constexpr const char* SE_CLICK = "click";
    static constexpr const char* SE_CLICK_SUB = "sub_click";
    static constexpr const char* SE_PAPER = "paper";
    static constexpr const char* SE_STAMP = "stamp";
    static constexpr const char* SE_CASHER = "casher";
    static constexpr const char* SE_COIN = "coin";
    static constexpr const char* SE_CANCEL = "cancel";
    static constexpr const char* SE_CANCEL_SUB = "sub_cancel";
    static constexpr const char* SE_BREAK_1 = "break1";
    static constexpr const char* SE_BREAK_2 = "break2";
    static constexpr const char* SE_CONSTRUCTING = "constructing";
    static constexpr const char* SE_PUT_OBJECT = "putobject";
    static constexpr const char* SE_PRESENT = "present";
    static constexpr const char* SE_NOTICE = "notice";
    static constexpr const char* SE_MOVE_ASSIST = "moveAssist";
    static constexpr const char* SE_TAB_CHANGE = "tab";
    static constexpr const char* SE_RECEIVE = "receive";
    static constexpr const char* SE_CLAP = "clap";
    static constexpr const char* SE_KANSEI = "kansei";
    static constexpr const char* SE_FIREWORK = "firework";
    static constexpr const char* SE_WARNING = "warning";
    static constexpr const char* SE_JUMP = "jump";
    static constexpr const char* SE_ONE_CALL = "onecall";
    static constexpr const char* SE_NAVI = "navi";
    static constexpr const char* SE_AIRSHIPTAP = "airship";
    static constexpr const char* SE_NEWS = "news";
    static constexpr const char* JINGLE_LEVELUP = "jingle_levelup";
    static constexpr const char* SE_E2 = "e2";
    static constexpr const char* SE_E3 = "e3";
    static constexpr const char* SE_E4 = "e4";
    static constexpr const char* SE_E5 = "e5";
    static constexpr const char* SE_E6 = "e6";
    static constexpr const char* SE_E7 = "e7";
    static constexpr const char* SE_E8 = "e8";
    static constexpr const char* SE_E9 = "e9";
    /// The endless telephone ring of the tutorial (same asset as "onecall").
    static constexpr const char* SE_CALLING = "call";
    // Musics, in the order of registration.
    static constexpr const char* BGM_TITLE = "bgm_title";
    static constexpr const char* BGM_1 = "bgm_1";
    static constexpr const char* BGM_TUTORIAL = "bgm_1";
    static constexpr const char* BGM_2 = "bgm_2";
    static constexpr const char* BGM_3 = "bgm_3";
    static constexpr const char* BGM_4 = "bgm_4";
    static constexpr const char* BGM_LVUP = "bgm_lvup";
    static constexpr const char* BGM_FESTA = "bgm_festa";

    /// The application's sound table: volumes in `so` of `main`, the sound-off setting in its
    /// `system_so`, refusals while its `chudanFlg` is 1 and the save delay of its `fps`.
    explicit SoundMaster(Main* main);
    /// Creates `sm` over the main store `so` (volumes; flushed `fps` frames after the last change),
    /// registers every sound and applies "soundNg" of `system_so`; `paused` tells when to refuse.
    SoundMaster(std::shared_ptr<BaseSharedObject> so, std::shared_ptr<BaseSharedObject> system_so,
                MySoundManager::PausedQuery paused, int fps);

    /// The sound engine.
    std::unique_ptr<MySoundManager> sm;

    /// Applies the sound-off setting again: "soundNg" 1 switches music and effects off, anything else on.
    void muteSet();
    /// Gives every record its stored category volume.
    void initMasterVolume() { sm->changeMasterVol(); }
    /// Plays the game music of number 1 to 4; any other number plays "bgm_1".
    void playGameBGM(int bgmNo);
    /// Stops the tutorial's ring "call".
    void stopLoopSE() { sm->stopSE(SE_CALLING); }

    // Forwarders: the operations of `sm` of the same names, with their refusals.
    void playBGM(const std::string& name) { sm->playBGM(name); }
    void playFadeBGM(const std::string& name, int ms = 1000) { sm->playFadeBGM(name, ms); }
    void stopBGM() { sm->stopBGM(); }
    void stopFadeBGM(int ms = 1000) { sm->stopFadeBGM(ms); }
    void chudanBGM(bool fromSystem = false) { sm->chudanBGM(fromSystem); }
    void rePlayBGM(bool fromSystem = false) { sm->rePlayBGM(fromSystem); }
    void volOffBGM() { sm->volOffBGM(); }
    void volOnBGM() { sm->volOnBGM(); }
    void resetBGM(const std::string& name) { sm->resetBGM(name); }
    void clearBGM(const std::string& name) { sm->clearBGM(name); }
    void clearBGMAll() { sm->clearBGMAll(); }
    void playSE(const std::string& name) { sm->playSE(name); }
    void stopSE(const std::string& name) { sm->stopSE(name); }
    void stopSEAll() { sm->stopSEAll(); }
    void chudanSEAll(bool fromSystem = false) { sm->chudanSEAll(fromSystem); }
    void rePlaySEAll(bool fromSystem = false) { sm->rePlaySEAll(fromSystem); }
    void volOffSE() { sm->volOffSE(); }
    void volOnSE() { sm->volOnSE(); }
    void resetSE(const std::string& name) { sm->resetSE(name); }
    void clearSE(const std::string& name) { sm->clearSE(name); }
    void clearSEAll() { sm->clearSEAll(); }
    void changeDefaultBgmVol(const std::string& name, double volume) { sm->changeDefaultBgmVol(name, volume); }
    void changeDefaultSeVol(const std::string& name, double volume) { sm->changeDefaultSeVol(name, volume); }
    double getBgmDefaultVolPer(const std::string& name) const { return sm->getBgmDefaultVolPer(name); }
    double getSeDefaultVolPer(const std::string& name) const { return sm->getSeDefaultVolPer(name); }
    double getBgmCurrentVolPer(const std::string& name) const { return sm->getBgmCurrentVolPer(name); }
    double getSeCurrentVolPer(const std::string& name) const { return sm->getSeCurrentVolPer(name); }
    double bgmVol() const { return sm->bgmVol(); }
    void setBgmVol(double v) { sm->setBgmVol(v); }
    double seVol() const { return sm->seVol(); }
    void setSeVol(double v) { sm->setSeVol(v); }
    double masterVol() { return sm->masterVol(); }
    void setMasterVol(double v) { sm->setMasterVol(v); }

private:
    std::shared_ptr<BaseSharedObject> system_so_;
};

}  // namespace city
