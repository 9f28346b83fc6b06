#pragma once
#include "field/PreRenderEffectMC.h"

namespace city {

/// A festival balloon: loops the pictures of its kind while it rises, and plays one firework when it
/// is burst. The festival layer moves it and gives it a new kind each time it is placed again.
class ScoreBalloon : public PreRenderEffectMC {
public:
    /// Points and rise per frame (stage units) of a balloon kind.
    struct Kind {
        int score;
        double speed;
    };
    /// The kind's figures; any number but 1 to 9 rises 1 unit and scores 1.
    static Kind kindOf(int kind);

    /// A stopped balloon without pictures; its last picture is not held.
    ScoreBalloon();

    /// Rewinds and becomes a rising balloon of `kind` (looping pictures "Balloon_" + kind) that
    /// takes presses; a number outside 1 to 9 is kind 1 rising 1 unit a frame.
    void setBalloon(int kind);
    /// Rewinds and bursts: one firework of colour 1, then `completeFlg`; takes no more presses.
    void toTouch();

    /// The kind 1 to 9.
    int myBalloonNo = 0;
    /// Points a burst earns.
    int mySCORE = 0;
    /// Stage units it rises per frame.
    double mySPEED = 1;
    /// True once burst.
    bool isBreak = false;
};

}  // namespace city
