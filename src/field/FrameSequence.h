#pragma once
#include <memory>
#include <vector>

#include "runtime/BitmapData.h"

namespace city {

/// Pictures of an animated art clip of N frames: N + 1 slots, slot 0 empty, slot i the picture of frame
/// i. Its size counts slot 0. Owned by the bitmap cache for the run; users only show its pictures.
using FrameSequence = std::vector<std::shared_ptr<rt::BitmapData>>;
/// How the cache hands out a frame sequence (never null for a sequence it built).
using FrameSequencePtr = std::shared_ptr<const FrameSequence>;

}  // namespace city
