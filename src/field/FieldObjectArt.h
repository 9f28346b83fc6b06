#pragma once
#include <utility>
#include <vector>

namespace city {

/// What one building sprite class carries: its kind, its key frames (tick, image number) in
/// registration order (none: every-frame mode) and its optional accessory clip with the position of
/// the accessory's top-left corner relative to the main image's, before alignment.
struct FieldObjectArt {
    int categoly = 0;
    int pattern = 0;
    std::vector<std::pair<int, int>> keyFrames;
    const char* accessory = nullptr;
    double accessoryX = 0;
    double accessoryY = 0;

    /// The row of a kind; nullptr for a kind without a sprite class.
    static const FieldObjectArt* of(int categoly, int pattern);
};

}  // namespace city
