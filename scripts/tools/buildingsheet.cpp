// Contact sheets of the building art, drawn with the game's own art library and bitmap cache.
//   buildingsheet OUT.png
// writes OUT.png: 16 columns (patterns 1 to 16) by 4 rows (categories 1 to 4) of 200 x 200 cells, each
// holding the kind's first idle image (with its accessory) on its ground tile at 100 %, scaled down
// where it does not fit; and OUT_idle.png: one row per kind with every image of its idle clip, then
// one row per accessory clip with every image of it; and OUT_mayor.png: the mayor's house of every city
// rank, in rank order, one row of 300 x 300 cells, each on its 3 x 3 ground tile.
#include <algorithm>
#include <cstdio>
#include <string>

#include "field/BitmapDataMaster.h"
#include "field/FieldObjectArt.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Matrix.h"

namespace {

constexpr uint32_t kBackground = 0xFFEEF0F2;
constexpr double kFrontY = 42;           // the sprite's origin below the tile's origin
constexpr double kGround2x2Y = -42.833;  // a 2 x 2 ground picture's centre above the tile's origin
constexpr double kGround3x3Y = -85.666;  // a 3 x 3 ground picture's centre above the tile's origin

int lastPattern(int categoly) {
    return categoly == 4 ? 16 : 12;
}

std::string name(int c, int p) {
    return "AC_" + std::to_string(c) + "_" + std::to_string(p);
}

/// Draws `pic` with its top-left at (x, y) of the cell's own units, scaled by s about the cell's origin.
void put(rt::BitmapData& sheet, const rt::BitmapData& pic, double ox, double oy, double s, double x, double y) {
    rt::Matrix m;
    m.translate(x, y);
    m.scale(s, s);
    m.translate(ox, oy);
    sheet.draw(pic, m, {}, true);
}

/// A kind on its ground tile in the cell (cx, cy, size): image `image` of its idle clip, with its
/// accessory's first image when it has one.
void drawKind(rt::BitmapData& sheet, city::BitmapDataMaster& cache, int c, int p, int image, double cx, double cy,
              double cell, bool withAccessory) {
    auto seq = cache.getAccessary(name(c, p));
    if (!seq || image >= static_cast<int>(seq->size()) || !(*seq)[image]) return;
    const auto& pic = *(*seq)[image];
    const int size = p < 5 ? 1 : 2;
    auto ground = cache.getCellGrounds(size, size, 1);
    const double W = p < 5 ? 103 : 236, H = p < 5 ? 138 : 227;
    const double gy = size == 1 ? 0 : kGround2x2Y;
    const double gw = ground ? ground->width() : 0, gh = ground ? ground->height() : 0;
    // The tile's bounds in its own units, and the scale that fits them into the cell.
    const double left = -std::max(gw, W) / 2, right = std::max(gw, W) / 2;
    const double top = std::min(kFrontY - H, gy - gh / 2), bottom = std::max(kFrontY, gy + gh / 2);
    const double s = std::min(1.0, (cell - 10) / std::max(right - left, bottom - top));
    const double ox = cx - s * (left + right) / 2, oy = cy - s * (top + bottom) / 2;
    if (ground) put(sheet, *ground, ox, oy, s, -gw / 2, gy - gh / 2);
    put(sheet, pic, ox, oy, s, -W / 2, kFrontY - H);
    const auto* art = city::FieldObjectArt::of(c, p);
    if (withAccessory && art && art->accessory) {
        auto acc = cache.getAccessary(art->accessory);
        if (acc && acc->size() > 1 && (*acc)[1])
            put(sheet, *(*acc)[1], ox, oy, s, -W / 2 + art->accessoryX, kFrontY - H + art->accessoryY);
    }
}

bool contactSheet(city::BitmapDataMaster& cache, const std::string& out) {
    constexpr int kCell = 200;
    rt::BitmapData sheet(16 * kCell, 4 * kCell, true, kBackground);
    for (int c = 1; c <= 4; ++c)
        for (int p = 1; p <= lastPattern(c); ++p)
            drawKind(sheet, cache, c, p, 1, (p - 0.5) * kCell, (c - 0.5) * kCell, kCell, true);
    return sheet.savePng(out);
}

bool idleSheet(city::BitmapDataMaster& cache, const std::string& out) {
    constexpr int kCell = 150;
    constexpr const char* kAccessories[] = {"AC_1_7_SUB", "AC_1_12_SUB", "AC_2_11_SUB", "AC_4_8_SUB"};
    int columns = 1, rows = 0;
    for (int c = 1; c <= 4; ++c)
        for (int p = 1; p <= lastPattern(c); ++p, ++rows)
            if (auto seq = cache.getAccessary(name(c, p))) columns = std::max(columns, int(seq->size()) - 1);
    for (const char* a : kAccessories)
        if (auto seq = cache.getAccessary(a)) columns = std::max(columns, int(seq->size()) - 1), ++rows;
    rt::BitmapData sheet(columns * kCell, rows * kCell, true, kBackground);
    int row = 0;
    for (int c = 1; c <= 4; ++c)
        for (int p = 1; p <= lastPattern(c); ++p, ++row) {
            auto seq = cache.getAccessary(name(c, p));
            for (int i = 1; seq && i < static_cast<int>(seq->size()); ++i)
                drawKind(sheet, cache, c, p, i, (i - 0.5) * kCell, (row + 0.5) * kCell, kCell, false);
        }
    for (const char* a : kAccessories) {
        auto seq = cache.getAccessary(a);
        if (!seq) continue;
        for (int i = 1; i < static_cast<int>(seq->size()); ++i) {
            const auto& pic = *(*seq)[i];
            put(sheet, pic, (i - 0.5) * kCell - pic.width() / 2.0, (row + 0.5) * kCell - pic.height() / 2.0, 1, 0, 0);
        }
        ++row;
    }
    return sheet.savePng(out);
}

bool mayorSheet(city::BitmapDataMaster& cache, const std::string& out) {
    constexpr int kCell = 300;
    constexpr int kRanks = city::BitmapDataMaster::SHICHO_LV_MAX;
    rt::BitmapData sheet(kRanks * kCell, kCell, true, kBackground);
    auto ground = cache.getCellGrounds(3, 3, 1);
    const double gw = ground ? ground->width() : 0, gh = ground ? ground->height() : 0;
    for (int lv = 1; lv <= kRanks; ++lv) {
        auto seq = cache.getShichoHouseImage(lv, 2);
        if (!seq || seq->size() < 2 || !(*seq)[1]) return false;
        const auto& pic = *(*seq)[1];
        // The house's picture is drawn at 2 pixels a unit; its bottom centre stands on the front corner.
        const double W = pic.width() / 2.0, H = pic.height() / 2.0;
        const double left = -std::max(gw, W) / 2, right = -left;
        const double top = std::min(kFrontY - H, kGround3x3Y - gh / 2),
                     bottom = std::max(kFrontY, kGround3x3Y + gh / 2);
        const double s = std::min(1.0, (kCell - 10) / std::max(right - left, bottom - top));
        const double ox = (lv - 0.5) * kCell - s * (left + right) / 2, oy = kCell / 2.0 - s * (top + bottom) / 2;
        if (ground) put(sheet, *ground, ox, oy, s, -gw / 2, kGround3x3Y - gh / 2);
        put(sheet, pic, ox, oy, s / 2, -pic.width() / 2.0, 2 * kFrontY - pic.height());
    }
    return sheet.savePng(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    std::string stem = out;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    const std::string idle = stem + "_idle.png", mayor = stem + "_mayor.png";
    rt::ClipLibrary::setCurrent(rt::ClipLibrary::load());
    city::BitmapDataMaster cache(nullptr);
    if (!contactSheet(cache, out) || !idleSheet(cache, idle) || !mayorSheet(cache, mayor)) {
        std::fprintf(stderr, "could not write %s, %s or %s\n", out.c_str(), idle.c_str(), mayor.c_str());
        return 1;
    }
    std::printf("%s\n%s\n%s\n", out.c_str(), idle.c_str(), mayor.c_str());
    return 0;
}
