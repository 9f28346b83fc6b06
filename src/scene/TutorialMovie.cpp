#include "scene/TutorialMovie.h"

#include <utility>

#include "sound/SoundMaster.h"

namespace city {

namespace {
// (frame, cue) of the movie's frame scripts; frame 1 clears the cue left from an earlier run.
constexpr std::pair<int, int> kCues[] = {
    {1, 0},  {30, 1}, {31, 2}, {38, 3}, {40, 3}, {45, 4}, {51, 5}, {56, 4},  {67, 3},  {69, 3},  {71, 3},
    {74, 3}, {76, 3}, {77, 6}, {87, 3}, {88, 7}, {98, 3}, {99, 8}, {109, 3}, {110, 9}, {120, 3}, {122, 3},
};
// The beats at which the finger points at the status bar and at the footer.
constexpr int kFingerOnStatusBar = 69, kFingerOnFooter = 71;
}  // namespace

TutorialMovie::TutorialMovie(const rt::ClipInit& init) : rt::MovieClip(init) {
    for (const auto& [frame, cue] : kCues)
        addFrameScript(frame, [this, frame = frame, cue = cue] {
            seFlg = cue;
            followHud(frame);
        });
}

void TutorialMovie::followHud(int frame) {
    const double dy = frame == kFingerOnStatusBar ? -hudShift : frame == kFingerOnFooter ? hudShift : 0;
    if (dy == 0) return;
    if (auto finger = child("yubi1")) finger->setY(finger->y() + dy);
}

std::string TutorialMovie::soundOf(int cue) {
    switch (cue) {
        case 1:
            return SoundMaster::SE_CALLING;
        case 2:
            return SoundMaster::SE_E2;
        case 3:
            return SoundMaster::SE_E3;
        case 4:
            return SoundMaster::SE_E4;
        case 5:
            return SoundMaster::SE_E5;
        case 6:
            return SoundMaster::SE_E6;
        case 7:
            return SoundMaster::SE_E7;
        case 8:
            return SoundMaster::SE_E8;
        case 9:
            return SoundMaster::SE_E9;
        default:
            return "";
    }
}

}  // namespace city
