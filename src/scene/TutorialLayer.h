#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class TutorialMovie;

/// The first-run tutorial over the game screen: plays the tutorial movie beat by beat, a tap at each
/// stop playing it on, sounds the cue each beat leaves, and closes itself at the movie's last frame.
/// The game scene steps it from its pop-up handling and, on `endFlg`, records the tutorial as done.
class TutorialLayer : public Base_pop {
public:
    /// The asset name of the layer's clip.
    static constexpr const char* ASSET = "TutorialLayer";

    /// Builds the layer from the current art library.
    static std::shared_ptr<TutorialLayer> create();
    /// A hidden layer over `init`: touch-swallowing area, the movie deaf to input in its parts.
    explicit TutorialLayer(const rt::ClipInit& init);
    ~TutorialLayer() override;

    /// Shows the layer, listens for taps on the movie and plays the tutorial music.
    void _start();
    /// One frame: the waiting cue, a tap at a stop, the end of the movie.
    void play_loop() override;
    /// Closes at once: `endFlg` 1, tap dropped, parked.
    void _stop();
    /// Tap handler of the movie.
    void _tap_movie();
    /// Registers the tap on the movie (which does not darken when pressed).
    void addEvents();
    /// Drops the movie's tap.
    void removeEvents();
    /// Stops, drops the tap, base teardown.
    void _remove() override;

    /// 1 once closed; the scene resets it.
    int endFlg = 0;
    /// 0 not started, 1 running, 2 closing.
    int statusFlg = 0;

    /// The tutorial movie.
    const std::shared_ptr<TutorialMovie>& movie() const { return inMovie; }

private:
    std::shared_ptr<TutorialMovie> inMovie;
    int closeFlg = 0;
    int touchFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
