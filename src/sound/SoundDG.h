#pragma once
#include <string>

namespace city {

class Main;

/// Static shortcuts over the application's sound facade and its engine. `regist` binds them to the
/// application object; before that binding, after that object has ended, or without a sound facade
/// every shortcut does nothing.
class SoundDG {
public:
    /// Binds the shortcuts to the application object (`Main::getInstance`).
    static void regist();
    /// The bound application object (nullptr before `regist` and once it has ended).
    static Main* registered();

    /// Registers a music in the engine (volume 0.3 unless given).
    static void addBGM(const std::string& name, const std::string& asset, double startTime = 0, int loops = 1,
                       double volume = 0.3);
    /// Registers an effect in the engine (volume 0.8 unless given).
    static void addSE(const std::string& name, const std::string& asset, double startTime = 0, int loops = 1,
                      double volume = 0.8);
    /// Gives a music the envelope that fades each repetition in and out over `ms`.
    static void setLoopFade(const std::string& name, int ms = 1000);
    /// The sound facade's operations of the same names.
    static void playSE(const std::string& name);
    static void playBGM(const std::string& name);
    static void stopBGM();
    static void stopSE(const std::string& name);
    /// The facade's fades over 1000 ms.
    static void playFadeBGM(const std::string& name);
    static void stopFadeBGM();
};

}  // namespace city
