#pragma once
#include <string>

#include "runtime/MovieClip.h"

namespace city {

/// The tutorial's movie: its art stops it at each beat and shows and hides its parts; its frame
/// scripts leave the number of the beat's sound cue in `seFlg` for the tutorial layer to play.
class TutorialMovie : public rt::MovieClip {
public:
    /// The asset (and class) name of the movie's clip.
    static constexpr const char* ASSET = "TutorialMovie";
    /// The frame at which the movie ends.
    static constexpr int LAST_FRAME = 145;

    /// The movie over `init`, with the cue scripts on their frames.
    explicit TutorialMovie(const rt::ClipInit& init);

    /// The sound of cue 1 ("call", looping) to 9 ("e9"); "" for any other number.
    static std::string soundOf(int cue);

    /// The sound cue waiting to be played (0 none).
    int seFlg = 0;
    /// Half the extra visible height of a tall screen: the status bar stands that much higher and the
    /// footer that much lower, and the finger that points at them follows.
    double hudShift = 0;

private:
    /// Moves the finger along with the bar it points at on `frame`.
    void followHud(int frame);
};

}  // namespace city
