#pragma once

namespace city {

class Main;

/// Static shortcuts over the application's sound facade.
class SoundDG {
public:
    /// Keeps the application object for the shortcuts.
    static void regist();
    /// The application object kept by `regist` (nullptr before).
    static Main* registered();
};

}  // namespace city
