#pragma once
#include <memory>
#include <string>

#include "sound/MySoundManager.h"

namespace city {

class Main;

/// The game's sound registry and facade: registers every effect and music under its name, applies
/// the player's sound-off setting and forwards to the sound engine `sm`.
class SoundMaster {
public:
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
    static constexpr const char* SE_CALLING = "call";
    static constexpr const char* BGM_TITLE = "bgm_title";
    static constexpr const char* BGM_1 = "bgm_1";
    static constexpr const char* BGM_TUTORIAL = "bgm_1";
    static constexpr const char* BGM_2 = "bgm_2";
    static constexpr const char* BGM_3 = "bgm_3";
    static constexpr const char* BGM_4 = "bgm_4";
    static constexpr const char* BGM_LVUP = "bgm_lvup";
    static constexpr const char* BGM_FESTA = "bgm_festa";

    /// Registers every sound, then switches music and effects off when the system store's "soundNg" is 1.
    explicit SoundMaster(Main* main);

    /// Applies the system store's "soundNg" again (1: off; otherwise on).
    void muteSet();
    /// Applies the stored master music and effect volumes to every sound.
    void initMasterVolume();
    /// Stops the current music and plays the named one (not while paused, nor when it is current).
    void playBGM(const std::string& name) { sm->playBGM(name); }
    /// Plays the game music of a number: "bgm_1" to "bgm_4" for 1 to 4, "bgm_1" for any other.
    void playGameBGM(int bgmNo);
    /// Stops the current music (not while paused).
    void stopBGM() { sm->stopBGM(); }
    /// Plays the named effect (not while paused).
    void playSE(const std::string& name) { sm->playSE(name); }
    /// Stops every effect (not while paused).
    void stopSEAll() { sm->stopSEAll(); }
    /// Suspends the music; `fromSystem` records the suspension as the system's.
    void chudanBGM(bool fromSystem = false) { sm->chudanBGM(fromSystem); }
    /// Suspends every effect.
    void chudanSEAll(bool fromSystem = false) { sm->chudanSEAll(fromSystem); }
    /// Clears a music suspension; with none left the current music plays on.
    void rePlayBGM(bool fromSystem = false) { sm->rePlayBGM(fromSystem); }
    /// Clears an effect suspension; with none left every suspended effect plays on.
    void rePlaySEAll(bool fromSystem = false) { sm->rePlaySEAll(fromSystem); }

    /// The sound engine.
    std::unique_ptr<MySoundManager> sm;

private:
    Main* main_;
};

}  // namespace city
