#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frameloft/utility/Random.h"
#include "runtime/Value.h"

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace rt

namespace city {

/// A parsed master text: rows of text cells. Positions below the first row or column index are
/// absent and hold an empty placeholder; real cells are never empty (an empty field ends its row).
using TextTable = std::vector<std::vector<std::string>>;

/// The game's static toolbox: the master-text parser, clip-tree walks, depth sorts, slicers and small
/// collection and number helpers.
class Utility {
public:
    /// A list of display objects to depth-sort.
    using ObjectList = std::vector<std::shared_ptr<rt::DisplayObject>>;
    /// Tiles cut from a picture, row by row and left to right.
    using Tiles = std::vector<std::shared_ptr<rt::Bitmap>>;

    /// Parses tab-separated (`kugiri`) text into rows from `pos1` and cells from `pos2`; the first empty
    /// line ends the table and the first empty field ends a row; cells keep their characters.
    static TextTable getStringToArrayArray(std::string_view str, std::string_view kugiri, int pos1 = 1, int pos2 = 1);
    /// One row of the parser: with `pos` 0 every field of the trimmed line from index 0 (empty ones
    /// included); otherwise the fields from index `pos` up to the first empty one.
    static std::vector<std::string> getStringToArray(std::string_view str, std::string_view kugiri, int pos = 1);
    /// Removes leading and trailing spaces, line feeds and carriage returns (tabs stay).
    static std::string trim(std::string_view str);
    /// A new vector holding the elements of `data` in random order; `data` is unchanged.
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& data) {
        std::vector<T> copy = data;
        std::vector<T> out;
        out.reserve(copy.size());
        while (!copy.empty()) {
            const auto i = static_cast<size_t>(Random::next() * static_cast<double>(copy.size()));
            out.push_back(std::move(copy[i]));
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }
    /// A new vector of the elements of `value`, in order.
    template <class C>
    static std::vector<typename C::value_type> toArray(const C& value) {
        return std::vector<typename C::value_type>(value.begin(), value.end());
    }
    /// A deep copy made by an AMF3 round trip (typed data comes back plain); a value too deep for
    /// the format is copied directly (deprecated 2023/08/22).
    static rt::Value clone(const rt::Value& source);

    // ---- clip trees: each walk handles the clip, then each child clip in child order, depth first;
    // children that are not timeline clips are passed over with everything inside them ----
    /// Plays every clip of the tree.
    static void toAllPlay(rt::MovieClip& obj);
    /// Stops every clip of the tree.
    static void toAllStop(rt::MovieClip& obj);
    /// Same as toAllStop.
    static void stopAll(rt::MovieClip& mc) { toAllStop(mc); }
    /// Moves every clip of the tree one frame on and stops it (the last frame stays).
    static void gotoNextAll(rt::MovieClip& obj);
    /// Sends every clip of the tree to `frame` and stops it.
    static void toAllFrameStop(rt::MovieClip& mc, int frame);
    /// Sends every clip of the tree to `frame` and plays on.
    static void toAllFramePlay(rt::MovieClip& mc, int frame);
    /// Removes the children one by one from position 0 until none is left.
    static void removeChildAll(rt::DisplayObjectContainer& mc);
    /// Makes the object and its children transparent to presses.
    static void toEnabled(rt::DisplayObject& mc);

    // ---- depth sorts: the listed children of `stage` take the positions they held, ascending, in key
    // order; listed objects that are not its children (off the display) are left alone ----
    /// Key `y` - height / 2.
    static void sortYEXCENTER(const ObjectList& objList, rt::DisplayObjectContainer& stage);
    /// Key `y`; an object already at its target position is not moved.
    static void sortY(const ObjectList& objList, rt::DisplayObjectContainer& stage);
    /// Key `y`; every object is moved.
    static void sortYEX(const ObjectList& objList, rt::DisplayObjectContainer& stage);

    // ---- slicers ----
    /// Cuts `bmd` into x_num x y_num tiles of (width / x_num) x (height / y_num) whole pixels, each a
    /// new transparent picture in a smoothed bitmap placed at its offset; none for a count below 1.
    static Tiles bitmapSlicer(const rt::BitmapData& bmd, int x_num = 4, int y_num = 4);
    /// Draws `mc` untransformed into a transparent _width x _height picture and cuts it as bitmapSlicer.
    static Tiles mcSlicer(rt::DisplayObject& mc, int _width, int _height, int x_num = 4, int y_num = 4);

    /// The 32-bit integer part with thousands commas, then "." and the printed fraction when there is one.
    static std::string numberFormat_precise(double val);
    /// A quarter turn clockwise: result[c][r] = data[rows - 1 - r][c]; columns from the last row.
    static std::vector<std::vector<int32_t>> around2dArray(const std::vector<std::vector<int32_t>>& data);
    /// A quarter turn anticlockwise: result[c][r] = data[r][columns - 1 - c]; columns from the first row.
    static std::vector<std::vector<int32_t>> around2dArrayReverse(const std::vector<std::vector<int32_t>>& data);
    /// Count of integer digits of |num| (1 for magnitudes below 10, including 0).
    static uint32_t getDigit(double num);
    /// |val1 - val2|.
    static double _abs2pt(double val1, double val2) { return std::fabs(val1 - val2); }
    /// Distance between two points (anything with x and y).
    template <class P>
    static double _absXY(const P& first, const P& second) {
        return std::hypot(second.x - first.x, second.y - first.y);
    }
};

}  // namespace city
