#pragma once
#include <memory>

#include "field/FrameSequence.h"
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"

namespace city {

class Main;

/// Frame-stepped player of a building sprite's images and accessories (and of the reward dialog's
/// shower): its first pass starts at a random offset of 0 to 20 images. New players are hidden and
/// stopped. Never copies or releases the cached images.
class AccessaryMC : public rt::Sprite {
public:
    /// A hidden, stopped player with an empty bitmap; draws the start offset.
    AccessaryMC();

    /// Takes a 1-based image array (or none), shows image 1 and records the length; flags stay.
    void setBitmapData(FrameSequencePtr useBmps);
    /// Starts and shows the player.
    void _start();
    /// Stops and hides the player.
    void _stop();
    /// Count and `completeFlg` back to 0; the offset is not drawn again.
    void _reset();
    /// One tick.
    void play_loop();
    /// Shows image `bmpNo` (nothing for a number without an image), smoothed.
    void exchangeBmp(int bmpNo);
    /// Empties the bitmap, takes it out and drops the array; the player stays in its parent.
    void _remove();

    /// 1 while started.
    int startFlg = 0;
    /// The child bitmap that shows the current image.
    std::shared_ptr<rt::Bitmap> consBmp;
    /// 1 once a one-shot pass has ended.
    int completeFlg = 0;
    /// True plays one pass; false loops.
    bool stopOnComplete = true;
    /// Extra ticks the last image is held before a pass ends.
    int COMPLETE_WAIT_FRAME = 0;

    /// The start offset (0 once the first pass has ended).
    int firstDelay() const { return firstDelay_; }
    /// Replaces the start offset (tests and callers that want a fixed phase).
    void setFirstDelay(int d) { firstDelay_ = d; }

private:
    [[maybe_unused]] Main* main;
    int len = 0;
    int loop_cnt = 0;
    FrameSequencePtr useBmps_;
    int firstDelay_ = 0;
};

}  // namespace city
