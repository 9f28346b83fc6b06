#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"

namespace city {

class Main;

/// The sound engine: a registry of named musics and one of named effects. At most one music is
/// current. Suspension has a game and a system source per category; a category resumes only when
/// both are clear. Playing, stopping and switching sound off or on are refused while the
/// application is paused (`chudanFlg` of the application object is 1).
class MySoundManager {
public:
    /// An engine of the application object (which may be absent in tests).
    explicit MySoundManager(Main* main);
    ~MySoundManager();
    MySoundManager(const MySoundManager&) = delete;
    MySoundManager& operator=(const MySoundManager&) = delete;

    /// Registers an effect: its asset, start offset in ms, plays per start and default volume.
    void addSE(const std::string& name, const std::string& asset, double startMs, int loops, double volume);
    /// Registers a music.
    void addBGM(const std::string& name, const std::string& asset, double startMs, int loops, double volume);

    /// Stops the current music and makes `name` current and playing; nothing when it is current already.
    void playBGM(const std::string& name);
    /// Stops the current music; afterwards there is none.
    void stopBGM();
    /// Sets a music suspend source: the playing music keeps its position, the others stop.
    void chudanBGM(bool fromSystem = false);
    /// Clears that source; with none left the current music plays on.
    void rePlayBGM(bool fromSystem = false);
    /// Starts the named effect.
    void playSE(const std::string& name);
    /// Stops every effect.
    void stopSEAll();
    /// Sets an effect suspend source: playing effects keep their positions, the others stop.
    void chudanSEAll(bool fromSystem = false);
    /// Clears that source; with none left (and not paused) every suspended effect plays on.
    void rePlaySEAll(bool fromSystem = false);
    /// Switches every music off or on.
    void volOffBGM();
    void volOnBGM();
    /// Switches every effect off or on.
    void volOffSE();
    void volOnSE();
    /// Applies the stored music and effect volumes ("bgmVol", "seVol" of the main store, 1 when absent).
    void changeMasterVol();
    /// Stops and releases every registered sound that is not playing.
    void no_play_del_all();

    /// The current music's name, empty for none.
    const std::string& currentBGM() const { return currentBGM_; }
    /// True while the named music or effect plays.
    bool isPlaying(const std::string& name) const;
    /// True when the named sound is registered (either registry).
    bool has(const std::string& name) const { return bgm_.count(name) || se_.count(name); }
    /// The level the named sound plays at (0 while switched off); 0 for an unknown name.
    double currentVolume(const std::string& name) const;

private:
    struct Record {
        explicit Record(const std::string& asset) : sound(asset) {}
        rt::Sound sound;
        double startTime = 0;
        int loops = 1;
        double defVol = 1;
        double masterVol = 1;
        std::shared_ptr<rt::SoundChannel> channel;
        bool suspended = false;
        double chudanPos = -1;
        bool volumeOff = false;
        double level() const { return volumeOff ? 0 : defVol * masterVol; }
        bool playing() const { return channel && channel->playing(); }
        void start(double fromMs);
        void stop();
        void applyLevel();
    };
    bool paused() const;
    static void add(std::map<std::string, std::unique_ptr<Record>>& reg, const std::string& name,
                    const std::string& asset, double startMs, int loops, double volume);

    Main* main_;
    std::map<std::string, std::unique_ptr<Record>> bgm_, se_;
    std::string currentBGM_;
    bool bgmGame_ = false, bgmSystem_ = false, seGame_ = false, seSystem_ = false;
};

}  // namespace city
