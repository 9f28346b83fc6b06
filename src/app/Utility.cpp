/*
 * Helpers for delimited text, number text, integer grids, display trees and bitmaps. The two text
 * parsers share `trimView`, `split` and `parseRow`, which work on views of the input and copy only
 * the finished cells. The play, stop and goto functions differ just in the action they give to
 * `walkClips`, and the three sorts in the key and the `moveAll` flag they give to `depthSort`.
 * `mcSlicer` draws an object into a bitmap and leaves the cutting to `bitmapSlicer`.
 */
#include "app/Utility.h"

#include <algorithm>
#include <cmath>

#include "frameloft/utility/Str.h"
#include "runtime/Amf3.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/MovieClip.h"

namespace city {

namespace {

// A tab does not count, so it survives trimming and still works as a separator at the edge of a
// line.
bool isLineTrim(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}

// The parts are views into `s` and must not outlive its text. Empty parts are kept: "a,,b" gives
// three, and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> out;
    // An empty separator would be found at the same position for ever, so the text is returned
    // whole.
    if (sep.empty()) {
        out.push_back(s);
        return out;
    }
    size_t pos = 0;
    while (true) {
        const size_t hit = s.find(sep, pos);
        if (hit == std::string_view::npos) {
            out.push_back(s.substr(pos));
            return out;
        }
        out.push_back(s.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
}

std::string_view trimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isLineTrim(s[b])) ++b;
    while (e > b && isLineTrim(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Cells of one line from index `pos2` up to the first empty field.
std::vector<std::string> parseRow(std::string_view line, std::string_view kugiri, int pos2) {
    // The empty leading cells make the first field land at index `pos2`.
    std::vector<std::string> row(static_cast<size_t>(pos2 > 0 ? pos2 : 0));
    const std::string_view trimmed = trimView(line);
    if (trimmed.empty()) return row;
    for (std::string_view field : split(trimmed, kugiri)) {
        // Later fields are dropped too: "a,,b" with `pos2` 1 gives an empty cell and "a".
        if (field.empty()) break;
        row.emplace_back(field);
    }
    return row;
}

// Applies `act` to `mc`, then walks its children that are clips, in child order. The children are
// read after `act` (a goto may rebuild them) and held while walked (a frame script may remove them).
template <class F>
void walkClips(rt::MovieClip& mc, const F& act) {
    act(mc);
    const std::vector<std::shared_ptr<rt::DisplayObject>> kids = mc.children();
    for (const auto& kid : kids)
        if (auto* clip = dynamic_cast<rt::MovieClip*>(kid.get())) walkClips(*clip, act);
}

// The depth sort: notes the current positions of the listed children of `stage`, then gives them,
// in ascending key order, the noted positions in ascending order. With `moveAll` false an object
// that already stands at its target position is left where it is.
template <class Key>
void depthSort(const Utility::ObjectList& objList, rt::DisplayObjectContainer& stage, const Key& key, bool moveAll) {
    struct Entry {
        rt::DisplayObject* obj;
        double key;
    };
    std::vector<Entry> entries;
    std::vector<int> positions;
    for (const auto& obj : objList) {
        // Null entries and children of other containers are left out of both lists, which keeps
        // them equally long.
        if (!obj || obj->parent() != &stage) continue;
        positions.push_back(stage.getChildIndex(obj.get()));
        entries.push_back({obj.get(), key(*obj)});
    }
    std::sort(positions.begin(), positions.end());
    // The stable sort keeps objects with equal keys in the order of `objList`.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!moveAll && stage.getChildIndex(entries[i].obj) == positions[i]) continue;
        // Example: A at position 2 with key 30 and B at 5 with key 10. B is set to 2, which pushes
        // A to 3, and then A is set to 5.
        stage.setChildIndex(entries[i].obj, positions[i]);
    }
}

}  // namespace

TextTable Utility::getStringToArrayArray(std::string_view str, std::string_view kugiri, int pos1, int pos2) {
    TextTable table(static_cast<size_t>(pos1 > 0 ? pos1 : 0));
    const std::string_view text = trimView(str);
    if (text.empty()) return table;
    for (std::string_view line : split(text, "\n")) {
        // A line holding only a space or a carriage return is not empty here; it adds a row
        // without data and the table goes on.
        if (line.empty()) break;  // the first exactly empty line ends the table
        table.push_back(parseRow(line, kugiri, pos2));
    }
    return table;
}

std::vector<std::string> Utility::getStringToArray(std::string_view str, std::string_view kugiri, int pos) {
    // Position 0 keeps empty fields, unlike `parseRow`: "a,,b" gives three cells here, but with
    // position 1 only an empty cell and "a".
    if (pos == 0) {
        std::vector<std::string> all;
        for (std::string_view f : split(trimView(str), kugiri)) all.emplace_back(f);
        return all;
    }
    return parseRow(str, kugiri, pos);
}

std::string Utility::trim(std::string_view str) {
    return std::string(trimView(str));
}

std::string Utility::numberFormat_precise(double val) {
    // Integer part cut toward zero and wrapped to 32 bits, as an integer conversion does.
    double whole = std::isfinite(val) ? std::trunc(val) : 0.0;
    // Reducing first keeps the cast in range: 2147483648 comes out as -2147483648, and -1 passes
    // through 4294967295 back to -1.
    whole = std::fmod(whole, 4294967296.0);
    if (whole < 0) whole += 4294967296.0;
    const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(whole));
    std::string out = Str::numberFormat(static_cast<double>(wrapped));
    const std::string text = Str::numberText(val);
    const size_t dot = text.find('.');
    // The decimals are copied from the number's own text, so "1234.5" adds ".5" to the formatted
    // integer. In exponent form the digits after the point are not the fraction, so nothing is
    // added.
    if (dot != std::string::npos && text.find('e') == std::string::npos) out += text.substr(dot);
    return out;
}

// A quarter turn clockwise: rows 1 2 and 3 4 become 3 1 and 4 2. The last row sets the width;
// shorter rows are filled with 0 and longer ones cut.
std::vector<std::vector<int32_t>> Utility::around2dArray(const std::vector<std::vector<int32_t>>& data) {
    std::vector<std::vector<int32_t>> out;
    if (data.empty()) return out;
    const size_t rows = data.size();
    const size_t cols = data.back().size();
    out.assign(cols, std::vector<int32_t>(rows, 0));
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) {
            const auto& src = data[rows - 1 - r];
            out[c][r] = c < src.size() ? src[c] : 0;
        }
    return out;
}

// A quarter turn counterclockwise: rows 1 2 and 3 4 become 2 4 and 1 3. Here the first row sets
// the width.
std::vector<std::vector<int32_t>> Utility::around2dArrayReverse(const std::vector<std::vector<int32_t>>& data) {
    std::vector<std::vector<int32_t>> out;
    if (data.empty()) return out;
    const size_t rows = data.size();
    const size_t cols = data.front().size();
    out.assign(cols, std::vector<int32_t>(rows, 0));
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) {
            const auto& src = data[r];
            const size_t k = cols - 1 - c;
            out[c][r] = k < src.size() ? src[k] : 0;
        }
    return out;
}

rt::Value Utility::clone(const rt::Value& source) {
    const rt::Amf3::Encoded enc = rt::Amf3::encode(source);
    if (enc.ok()) {
        rt::Amf3::Decoded dec = rt::Amf3::decode(enc.bytes);
        if (dec.ok()) return std::move(dec.value);
    }
    return source;  // deeper than the format allows: a Value copy is deep as well
}

void Utility::toAllPlay(rt::MovieClip& obj) {
    walkClips(obj, [](rt::MovieClip& mc) { mc.play(); });
}

void Utility::toAllStop(rt::MovieClip& obj) {
    walkClips(obj, [](rt::MovieClip& mc) { mc.stop(); });
}

void Utility::gotoNextAll(rt::MovieClip& obj) {
    walkClips(obj, [](rt::MovieClip& mc) { mc.nextFrame(); });
}

void Utility::toAllFrameStop(rt::MovieClip& mc, int frame) {
    walkClips(mc, [frame](rt::MovieClip& m) { m.gotoAndStop(frame); });
}

void Utility::toAllFramePlay(rt::MovieClip& mc, int frame) {
    walkClips(mc, [frame](rt::MovieClip& m) { m.gotoAndPlay(frame); });
}

void Utility::removeChildAll(rt::DisplayObjectContainer& mc) {
    while (mc.numChildren() > 0) mc.removeChildAt(0);
}

// Turns mouse input off for the object and, if it is a container, for its children.
void Utility::toEnabled(rt::DisplayObject& mc) {
    mc.setMouseEnabled(false);
    if (rt::DisplayObjectContainer* c = mc.asContainer()) c->setMouseChildren(false);
}

// The key is `y` less half the height: 100 with a height of 40 sorts as 80.
void Utility::sortYEXCENTER(const ObjectList& objList, rt::DisplayObjectContainer& stage) {
    depthSort(
        objList, stage, [](const rt::DisplayObject& o) { return o.y() - o.height() / 2; }, true);
}

// Objects already at their target position are not touched, whereas `sortYEX` sets every one
// again.
void Utility::sortY(const ObjectList& objList, rt::DisplayObjectContainer& stage) {
    depthSort(
        objList, stage, [](const rt::DisplayObject& o) { return o.y(); }, false);
}

void Utility::sortYEX(const ObjectList& objList, rt::DisplayObjectContainer& stage) {
    depthSort(
        objList, stage, [](const rt::DisplayObject& o) { return o.y(); }, true);
}

Utility::Tiles Utility::bitmapSlicer(const rt::BitmapData& bmd, int x_num, int y_num) {
    Tiles tiles;
    // Also keeps the divisions below from dividing by zero.
    if (x_num < 1 || y_num < 1) return tiles;
    // Integer division drops the remainder: a width of 100 in 3 columns gives tiles of 33, and the
    // last pixel column is lost. Tiles are listed row by row, so one is found at row * `x_num` +
    // column.
    const int w = bmd.width() / x_num, h = bmd.height() / y_num;
    tiles.reserve(static_cast<size_t>(x_num) * static_cast<size_t>(y_num));
    for (int row = 0; row < y_num; ++row)
        for (int col = 0; col < x_num; ++col) {
            auto tile = std::make_shared<rt::BitmapData>(w, h, true, 0x00000000);
            tile->copyPixels(bmd, rt::Rectangle{double(col * w), double(row * h), double(w), double(h)}, {0, 0});
            auto bm = std::make_shared<rt::Bitmap>(tile, true);
            bm->setX(col * w);
            bm->setY(row * h);
            tiles.push_back(std::move(bm));
        }
    return tiles;
}

Utility::Tiles Utility::mcSlicer(rt::DisplayObject& mc, int _width, int _height, int x_num, int y_num) {
    rt::BitmapData bmd(_width, _height, true, 0x00000000);
    bmd.draw(mc);
    // The tiles hold copied pixels, so the local bitmap may end with this call.
    return bitmapSlicer(bmd, x_num, y_num);
}

// Counts the digits of the integer part without the sign: 0.5 gives 1, 999 gives 3 and -1000 gives
// 4.
uint32_t Utility::getDigit(double num) {
    const double a = std::fabs(num);
    // Written as a negation so that NaN, which fails every comparison, also returns 1; zero must
    // not reach the logarithm.
    if (!(a >= 1) || !std::isfinite(a)) return 1;
    return static_cast<uint32_t>(std::floor(std::log10(a))) + 1;
}

}  // namespace city
