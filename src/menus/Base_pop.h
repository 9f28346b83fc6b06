#pragma once
#include <memory>
#include <string>

#include "frameloft/core/BaseMovieClipClass.h"

namespace city {

class DummySprite;
class Main;
class Savedata;

/// The base of every dialog and overlay layer of the game screen. A pop-up is created hidden, opened
/// with `to_start`, parked off-stage with `to_stop`, stepped by its owner once per frame through
/// `play_loop` and released with `_remove`. Pop-ups only raise integer flags; the owner polls
/// `startFlg` (1 = shown and modal) and the result flags every frame, acts on them and resets them.
class Base_pop : public BaseMovieClipClass {
public:
    /// x at which a stopped pop-up waits, to the right of the stage.
    static constexpr double PARK_X = 3000;

    /// A hidden, stopped clip of `init` named `name`, holding the application object and its game state.
    Base_pop(const rt::ClipInit& init, const std::string& name);
    ~Base_pop() override;

    /// Makes the given rectangle the pop-up's hit area (bottom child), so it swallows every touch in it.
    virtual void setDummySprite(double positionX = -100, double positionY = -100, double spriteWidth = 840,
                                double spriteHeight = 1160);
    /// `startFlg` 1, placed at (0, 0), shown, own timeline from frame 1; a synchronised background goes to alpha 0.
    virtual void to_start();
    /// `startFlg` 0, parked at x 3000 and hidden; stays in the display tree, the timeline is not stopped.
    virtual void to_stop();
    /// Darkens a synchronised background in step with its target clip; nothing else.
    virtual void play_loop();
    /// Takes the touch-swallowing area out and drops the background, target, application and game state.
    virtual void _remove();

    /// 1 from `to_start` until `to_stop`.
    int startFlg = 0;
    /// 1 while the pop-up holds the rectangle-ad slot.
    int adFlg = 0;

    /// The touch-swallowing area, or null (tests and owners).
    const std::shared_ptr<DummySprite>& dummySprite() const { return dumySp; }

protected:
    /// Records the background's current alpha as full and makes `target`'s playback drive it.
    virtual void setSynchroBgAlpha(std::shared_ptr<rt::MovieClip> bg, std::shared_ptr<rt::MovieClip> target);

    Main* main = nullptr;
    Savedata* savedata = nullptr;
    std::shared_ptr<DummySprite> dumySp;
    double bgAlpha = 0;
    std::shared_ptr<rt::MovieClip> bgMC;
    std::shared_ptr<rt::MovieClip> synchroMC;
};

}  // namespace city
