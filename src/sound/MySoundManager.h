#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sound/MySound.h"

namespace rt {
class DisplayObject;
}

namespace city {

class BaseSharedObject;

/// The sound engine: the music and effect registries, the current music, the cache of recently
/// started effects, suspend and mute sources, the switched-off states and the two persisted category
/// volumes ("bgmVol", "seVol" in the main store).
///
/// While the application is paused (the paused query answers true) every operation that would play,
/// stop, switch or release a sound is refused without a message; suspending, resuming music, muting
/// and the volumes still act. A per-frame callback on a private, never displayed object counts the
/// delayed save of the volumes (also while paused) and, while not paused, steps the records that fade
/// or follow a varying envelope. Every operation taking a name ignores a name its registry lacks.
class MySoundManager {
public:
    /// Answers true while the application is paused.
    using PausedQuery = std::function<bool()>;

    /// Volume constants n / 100 for n = 0, 10, ... 250; VOLME_250 caps a registered default volume.
    static constexpr double VOLME_0 = 0.0, VOLME_10 = 0.1, VOLME_20 = 0.2, VOLME_30 = 0.3, VOLME_40 = 0.4,
                            VOLME_50 = 0.5, VOLME_60 = 0.6, VOLME_70 = 0.7, VOLME_80 = 0.8, VOLME_90 = 0.9,
                            VOLME_100 = 1.0, VOLME_110 = 1.1, VOLME_120 = 1.2, VOLME_130 = 1.3, VOLME_140 = 1.4,
                            VOLME_150 = 1.5, VOLME_160 = 1.6, VOLME_170 = 1.7, VOLME_180 = 1.8, VOLME_190 = 1.9,
                            VOLME_200 = 2.0, VOLME_210 = 2.1, VOLME_220 = 2.2, VOLME_230 = 2.3, VOLME_240 = 2.4,
                            VOLME_250 = 2.5;

    /// Reads (on the first run initialises and flushes) the volume keys of the main store `so` (not
    /// null); `saveDelayFrames` frames pass between the last volume write and the flush.
    MySoundManager(std::shared_ptr<BaseSharedObject> so, PausedQuery paused, int saveDelayFrames);
    ~MySoundManager();
    MySoundManager(const MySoundManager&) = delete;
    MySoundManager& operator=(const MySoundManager&) = delete;

    /// Registers an effect; an empty or already registered name is ignored; `defVol` is capped at 2.5.
    void addSE(const std::string& name, const std::string& asset, double startTime = 0, int loops = 1,
               double defVol = VOLME_100);
    /// Registers a music, as addSE.
    void addBGM(const std::string& name, const std::string& asset, double startTime = 0, int loops = 1,
                double defVol = VOLME_100);

    /// Makes the named music current and starts it. Nothing when it is current and playing or
    /// suspended; a current music that is neither (it ended, was released or never got a channel) restarts.
    void playBGM(const std::string& name);
    /// As playBGM, fading the music in over `ms`.
    void playFadeBGM(const std::string& name, int ms);
    /// Stops the current music; afterwards there is none.
    void stopBGM();
    /// Fades the current music out over `ms`; when it stops there is no current music.
    void stopFadeBGM(int ms);
    /// Sets a music suspend source; suspends the music that plays and stops the rest.
    void chudanBGM(bool fromSystem = false);
    /// Clears that source; when neither remains, resumes the current music.
    void rePlayBGM(bool fromSystem = false);

    /// Starts the effect and keeps it in the cache, evicting the least recently started one when full.
    void playSE(const std::string& name);
    /// Stops the effect; it leaves the cache.
    void stopSE(const std::string& name);
    /// Stops every effect; the cache becomes empty.
    void stopSEAll();
    /// Sets an effect suspend source; suspends the effects that play, stops the rest; the cache empties.
    void chudanSEAll(bool fromSystem = false);
    /// Clears that source; when neither remains and not paused, resumes every suspended effect.
    void rePlaySEAll(bool fromSystem = false);

    /// Envelope breakpoints: first, last and at `ms`, of a music or an effect.
    void startVolBGM(const std::string& name, double level);
    void endVolBGM(const std::string& name, double level);
    void insertVolBGM(const std::string& name, int ms, double level);
    void startVolSE(const std::string& name, double level);
    void endVolSE(const std::string& name, double level);
    void insertVolSE(const std::string& name, int ms, double level);
    /// Gives a music an envelope that rises over the first `ms` of every repetition and falls over its last.
    void setLoopFedeBGM(const std::string& name, int ms = 1000);

    /// Switches every music (effect) off or on.
    void volOffBGM();
    void volOffSE();
    void volOnBGM();
    void volOnSE();

    /// Replaces a record's default volume (no cap).
    void changeDefaultBgmVol(const std::string& name, double volume);
    void changeDefaultSeVol(const std::string& name, double volume);
    /// Apply bgmVol to every music, seVol to every effect, or both; nothing is stored.
    void changeBgmVol();
    void changeSeVol();
    void changeMasterVol();

    /// Sets (clears) a mute source and mutes (unmutes) every record.
    void mute(bool fromSystem = false);
    void unMute(bool fromSystem = false);

    /// Removes the record's envelope and stops it.
    void resetBGM(const std::string& name);
    void resetSE(const std::string& name);
    /// Stops the record and releases its data (the current music is stopped first).
    void clearBGM(const std::string& name);
    void clearSE(const std::string& name);
    void clearBGMAll();
    void clearSEAll();
    /// Releases every sound that is not playing.
    void no_play_del_all();

    /// The record's default and current volumes (0 for an unknown name).
    double getBgmDefaultVolPer(const std::string& name) const;
    double getSeDefaultVolPer(const std::string& name) const;
    double getBgmCurrentVolPer(const std::string& name) const;
    double getSeCurrentVolPer(const std::string& name) const;

    /// The music volume 0..1.
    double bgmVol() const { return bgmVol_; }
    /// Truncates to two decimals, clamps to 0..1, stores, schedules the save and applies it to every music.
    void setBgmVol(double v);
    /// The effect volume 0..1.
    double seVol() const { return seVol_; }
    /// As setBgmVol, for the effects.
    void setSeVol(double v);
    /// Makes the two category volumes equal (their mean) when they differ, then answers the music volume.
    double masterVol();
    /// Writes both category volumes.
    void setMasterVol(double v);
    /// Capacity of the effect cache (5).
    int cacheSEMax() const { return cacheSEMax_; }
    /// Changes the capacity; nothing is evicted at once.
    void setCacheSEMax(int n) { cacheSEMax_ = n; }
    /// Either mute source is set.
    bool isMuted() const { return muteGame_ || muteSystem_; }
    /// The system mute source is set.
    bool isMutedFromSystem() const { return muteSystem_; }

    /// The current music's name (empty: none).
    const std::string& currentBGM() const { return currentBGM_; }
    /// The registered music or effect of that name, or null.
    MySound* bgm(const std::string& name) const;
    MySound* se(const std::string& name) const;
    /// True while the effect is in the cache.
    bool inCache(const std::string& name) const { return cache_.count(name) != 0; }
    /// Number of effects in the cache.
    size_t cacheSize() const { return cache_.size(); }
    /// True while volume writes wait for their flush.
    bool savePending() const { return savePending_; }

private:
    using Registry = std::map<std::string, std::unique_ptr<MySound>>;
    static void add(Registry& reg, const std::string& name, const std::string& asset, double startTime, int loops,
                    double defVol);
    static MySound* find(const Registry& reg, const std::string& name);
    bool paused() const { return paused_ && paused_(); }
    void startBGM(const std::string& name, int ms);
    void scheduleSave();
    void onFrame();

    std::shared_ptr<BaseSharedObject> so_;
    PausedQuery paused_;
    int saveDelay_;
    Registry bgms_;
    Registry ses_;
    std::map<std::string, MySound*> cache_;
    std::string currentBGM_;
    int cacheSEMax_ = 5;
    bool bgmGame_ = false, bgmSystem_ = false, seGame_ = false, seSystem_ = false;
    bool muteGame_ = false, muteSystem_ = false;
    double bgmVol_ = 1.0;
    double seVol_ = 1.0;
    bool savePending_ = false;
    int saveCnt_ = 0;
    std::shared_ptr<rt::DisplayObject> frameDriver_;
};

}  // namespace city
