#pragma once
#include <memory>

#include "field/FrameSequence.h"
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"

namespace city {

class Main;

/// Base of the frame-stepped bitmap players: shows one picture of a cached frame sequence through one
/// bitmap display and swaps it once per `play_loop`, which the owner calls once per frame. Never
/// releases the pictures: they belong to the bitmap cache.
class AnimationMC : public rt::Sprite {
public:
    /// A stopped player with an empty bitmap display and no sequence.
    AnimationMC();
    ~AnimationMC() override;

    /// Takes the sequence (or none) and shows its slot 1 at once.
    virtual void setBitmapData(FrameSequencePtr seq);
    /// Starts and shows the player; the counter is not rewound.
    void _start();
    /// Stops and hides the player; the counter stays.
    void _stop();
    /// Rewinds the counter; the shown picture stays.
    virtual void _reset();
    /// One step of the kind.
    virtual void play_loop() = 0;
    /// Shows slot n (nothing for an empty slot or without a sequence), smoothed, at the kind's anchor.
    void exchangeBmp(int n);
    /// Lets go of the picture and the sequence and leaves the parent.
    void _remove();

    /// 1 while started.
    int startFlg = 0;
    /// Set by the owner before each step; kinds that honour it do not step while it is true.
    bool isMoving = false;
    /// Picture pixels per unit of the sequence being played: pictures drawn finer than one pixel a
    /// unit are shown scaled down to their size, so they stay sharp when the field is zoomed in.
    double pictureScale = 1;

protected:
    /// Where the top-left corner of a w x h picture goes relative to the origin.
    virtual rt::Point anchor(double w, double h) const = 0;

    /// The application object (nullptr when none exists, e.g. in tests).
    Main* main;
    /// The sequence being played, or none.
    FrameSequencePtr useBmps;
    /// The step counter.
    int loop_cnt = 0;
    /// The one display of the current picture.
    std::shared_ptr<rt::Bitmap> bmp_;
};

}  // namespace city
