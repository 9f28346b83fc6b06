#pragma once

namespace rt {

/// Level and balance of one playing channel.
struct SoundTransform {
    /// Gain applied to the samples: 0 is silent, 1 plays them as decoded (values above 1 amplify).
    double volume = 1.0;
    /// Balance from -1 (left only) through 0 (centre) to 1 (right only).
    double pan = 0.0;
};

}  // namespace rt
