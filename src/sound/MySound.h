#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"

namespace city {

/// One registered sound: its asset, start offset, plays per start and volumes, the playing channel,
/// a fade, a breakpoint volume envelope and the suspended, switched-off and muted states.
///
/// Time is counted in steps of 100 ms of the channel's position. The decoded sound is made on demand
/// (before a start or an envelope change) and released by every stop. Invariants: at most one channel;
/// only the present channel is listened to, so a stopped channel never reaches the record; every
/// operation that touches the channel skips a record that has none (a refused restart leaves the record
/// marked playing without one). Used only by MySoundManager; main thread only.
class MySound {
public:
    static constexpr int FADE_NONE = 0;
    static constexpr int FADE_OUT = 1;
    static constexpr int FADE_IN = 2;
    /// Recomputed volumes keep this many parts of 1 (three decimals, truncated toward zero).
    static constexpr int VOL_SIGNIFICANT_DIGIT = 1000;

    /// A record for `soundName` playing the asset `asset`; `loops` below 1 becomes 1. Nothing is decoded.
    MySound(std::string soundName, std::string asset, double startTime, int loops, double defVol);
    ~MySound();
    MySound(const MySound&) = delete;
    MySound& operator=(const MySound&) = delete;

    /// Starts (or restarts) the sound afresh: a leftover fade or suspension is dropped first;
    /// `ms` > 0 fades it in over `ms` unless it has an envelope.
    void _play(int ms = 0);
    /// Stops, records the position, releases the decoded sound and runs a stored fade completion.
    void _stop();
    /// Fades the level out over `ms`, then stops; `completion` runs once at that stop.
    void _stop_fade(int ms, std::function<void()> completion);
    /// Suspends a playing record, keeping its position and fade.
    void _chudan();
    /// Resumes a suspended record from its recorded position.
    void _rePlay();
    /// Sets the envelope's first breakpoint (step 0).
    void _start_vol(double level);
    /// Sets the envelope's last breakpoint (the last step).
    void _end_vol(double level);
    /// Sets a breakpoint at `ms` (at least 100; beyond the end it becomes the last breakpoint).
    void _insert_vol(int ms, double level);
    /// Removes the envelope and stops the channel without running a fade completion.
    void _reset_vol();
    /// Mutes (level 0 on the channel) or unmutes (the volume transform back on it).
    void mute(bool on);
    /// When decoded: stops and empties the level table (the breakpoints stay).
    void soundDelete();
    /// Replaces the default volume (no cap) and recomputes the current volume.
    void changeDefaultVol(double volume);
    /// Takes `volume` as the category volume and recomputes the current volume.
    void changeMasterVol(double volume);
    /// Switches the sound on; a playing one gets its level back at once.
    void volumeEnable();
    /// Switches the sound off; a playing one goes silent at once and keeps advancing.
    void volumeDisable();
    /// One step of a fade or a varying envelope, taken only when the position entered a new 100-ms step.
    void sound_loop();
    /// Makes the volume transform `level` and hands the record's transform to the channel.
    void changeSoundTranVol(double level);
    /// The envelope's level at the current step. Outside the breakpoints it holds the nearest
    /// breakpoint's level, so it is never −1 (0 for a record without breakpoints).
    double getCurrentVolumeArr() const;

    /// The registered name.
    const std::string& soundName() const { return soundName_; }
    /// Length in 100-ms steps after the start offset; 0 until decoded and after soundDelete.
    int soundLen() const { return soundLen_; }
    /// The playing channel, or null.
    rt::SoundChannel* soundChannel() const { return channel_.get(); }
    /// Default volume x category volume, truncated to three decimals.
    double currentVol() const { return currentVol_; }
    /// The registered default volume.
    double defVol() const { return defVol_; }
    /// The category volume last applied.
    double masterVol() const { return masterVol_; }
    /// Epoch milliseconds of the last successful start (0: never).
    double lastPlayTime() const { return lastPlayTime_; }
    /// Order of the last successful start among all records (0: never); breaks ties of lastPlayTime.
    uint64_t startOrder() const { return startOrder_; }
    /// True while playing (also when a refused restart left no channel).
    bool isPlay() const { return playFlg_ == 1; }
    /// True while suspended.
    bool isChudan() const { return chudanFlg_ == 1; }
    /// True while switched off.
    bool isVolumeOff() const { return volumeOffFlg_ == 1; }
    /// True once the record has an envelope.
    bool isName() const { return namiFlg_ == 1; }
    /// True when the envelope varies and is followed step by step.
    bool isLoop() const { return loopFlg_ == 1; }
    /// True while fading in or out.
    bool isFade() const { return fadeFlg_ > 0; }
    /// True while muted.
    bool isMuted() const { return muted_; }
    /// True while the decoded sound is held.
    bool isLoaded() const { return asset_.isLoaded(); }
    /// Plays per start (at least 1).
    int loops() const { return loops_; }
    /// Start offset in ms of every start that is not a resume.
    double startTime() const { return startTime_; }
    /// FADE_NONE, FADE_OUT or FADE_IN.
    int fadeFlg() const { return fadeFlg_; }
    /// Length of the fade in steps, and the steps taken.
    int fadeLen() const { return fadeLen_; }
    int fadeCnt() const { return fadeCnt_; }
    /// The step last taken.
    int currentPos() const { return currentPos_; }
    /// Position in ms where the last stop with a channel happened (−1: none yet).
    int chudanPosition() const { return chudan_position_; }
    /// The level most recently set (the volume transform), also while muted.
    double transformVol() const { return tranVol_; }
    /// The envelope's breakpoints (ascending steps) and its level table (−1: no level).
    const std::vector<int>& posArr() const { return posArr_; }
    const std::vector<double>& volumeArr() const { return volumeArr_; }

private:
    bool decode();
    void rebuildTable();
    void setBreakpoint(int step, double level);
    void setLevel(double level);
    void applyTransform();
    void dropChannel();
    void buildFade(int direction);
    void onComplete();

    std::string soundName_;
    rt::Sound asset_;
    double startTime_;
    int loops_;
    double defVol_;
    double masterVol_ = 1.0;
    double currentVol_;

    std::shared_ptr<rt::SoundChannel> channel_;
    rt::EventDispatcher::ListenerId completeId_ = 0;
    int soundLen_ = 0;
    int currentPos_ = 0;
    int playFlg_ = 0;
    int chudanFlg_ = 0;
    int chudan_position_ = -1;
    int rePlayFlg_ = 0;
    int loop_cnt_ = 0;
    int volumeOffFlg_ = 0;
    bool muted_ = false;

    int namiFlg_ = 0;
    int loopFlg_ = 0;
    std::vector<double> volumeArr_;
    std::vector<int> posArr_;
    std::vector<double> posLevel_;  // level of each breakpoint, parallel to posArr_

    int fadeFlg_ = FADE_NONE;
    double fadeVol_ = 0.0;
    int fadeLen_ = 0;
    int fadeCnt_ = 0;
    std::vector<double> fadeArray_;
    std::function<void()> fadeCompletion_;

    /// One start: a fresh one, a repetition (the fade carries on) or a resume (`rePlayFlg_`).
    void start(int ms);

    double lastPlayTime_ = 0.0;
    uint64_t startOrder_ = 0;
    double tranVol_ = 1.0;
    rt::Lifetime life_;
};

}  // namespace city
