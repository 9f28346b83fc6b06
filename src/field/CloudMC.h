#pragma once
#include <memory>

#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"

namespace city {

/// A sky cloud: one cached picture centred on the origin, drifting left by `SPEED` per call; once it is
/// 100 units past the left edge it comes back right of x = 840 with a new speed and scale.
class CloudMC : public rt::Sprite {
public:
    /// A cloud with a random speed (0.1 to 1 in steps of 0.05) and scale (0.8 to 1).
    CloudMC();
    /// Shows the picture, smoothed and centred, and records half the displayed width.
    void setBitmapData(std::shared_ptr<rt::BitmapData> bmd);
    /// Moves one step left, wrapping to the right as described above.
    void play_loop();
    /// Lets go of the picture and takes the bitmap display out (the owner removes the cloud).
    void _remove();

    /// Units moved left per call.
    double SPEED = 0;

private:
    void drawLook();
    std::shared_ptr<rt::Bitmap> bmp_;
    double halfWidth_ = 0;
};

}  // namespace city
