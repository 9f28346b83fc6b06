#pragma once

namespace city {

/// The scene contract. A scene is a display object that implements it and is built without
/// arguments by the scene controller; its per-frame step is its own ENTER_FRAME registration.
class IFScene {
public:
    virtual ~IFScene() = default;
    /// Once, when the overlay starts to fade in after the scene was built: loop, buttons, music.
    virtual void _start() = 0;
    /// The scene's frame step.
    virtual void play_loop() = 0;
    /// At once when a change away from the scene is requested: stop loop, buttons, ads, music.
    virtual void _remove() = 0;
    /// When the overlay has covered the screen, before the scene leaves the display tree.
    virtual void _delete() = 0;
    /// Another scene is pushed over this one: stop the loop, keep the state.
    virtual void _taiki() = 0;
    /// This waiting scene becomes current again (in place of `_start`).
    virtual void _fukki() = 0;
    /// The application is paused.
    virtual void _chudan() = 0;
    /// The application resumes.
    virtual void _active() = 0;
};

}  // namespace city
