// A contact sheet of the game's face pictures (the generated symbols "Face_*" of data/clips and the
// clips that show them), drawn with the game's own art library:
//   facesheet OUT.png [SYMBOL...]
// One row per symbol (default: every "Face_*" symbol), one cell per image (at most 8, spread over
// its timeline), each cell scaled down to fit its 240 x 240 px.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Utility.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Matrix.h"
#include "runtime/MovieClip.h"

namespace {
constexpr uint32_t kBackground = 0xFFEEF0F2;
constexpr int kCell = 240, kColumns = 8;
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SYMBOL...]\n", argv[0]);
        return 2;
    }
    auto lib = rt::ClipLibrary::load();
    rt::ClipLibrary::setCurrent(lib);
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty())
        for (const auto& n : lib->symbolNames())
            if (n.rfind("Face_", 0) == 0) names.push_back(n);
    rt::BitmapData sheet(kColumns * kCell, std::max<int>(1, names.size()) * kCell, true, kBackground);
    for (size_t row = 0; row < names.size(); ++row) {
        auto clip = lib->create(names[row]);
        const int frames = std::max(1, clip->totalFrames());
        const int shown = std::min(kColumns, frames);
        for (int k = 0, frame = 1; k < shown; ++k) {
            const int want = 1 + k * frames / shown;
            while (frame < want) {
                city::Utility::gotoNextAll(*clip);
                ++frame;
            }
            const rt::Rectangle b = clip->getBounds(clip.get());
            if (b.width <= 0 || b.height <= 0) continue;
            const double s = std::min(1.0, (kCell - 8) / std::max(b.width, b.height));
            rt::Matrix m;
            m.translate(-b.x - b.width / 2, -b.y - b.height / 2);
            m.scale(s, s);
            m.translate((k + 0.5) * kCell, (row + 0.5) * kCell);
            sheet.draw(*clip, m, {}, true);
        }
    }
    if (!sheet.savePng(argv[1])) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    for (const auto& n : names) std::printf("%s\n", n.c_str());
    return 0;
}
