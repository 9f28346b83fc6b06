#pragma once
#include <memory>

#include "frameloft/core/BaseMovieClipClass.h"

namespace city {

class Main;
class MissionData;
class TextReplace;

/// One row of the missions dialog (clip "MissionMC", named "mission1".."mission10" in the dialog):
/// the condition with its target, the progress gauge, the reward label of the claim button, the
/// achieved badge and the clear marker.
class MissionMC : public BaseMovieClipClass {
public:
    /// The asset name of the row clip.
    static constexpr const char* ASSET = "MissionMC";

    /// A row over `init`: gauge held, gauge template kept, icon bitmap inserted below the badge.
    explicit MissionMC(const rt::ClipInit& init);
    ~MissionMC() override;

    /// Attaches the row's mission (null for an empty row).
    void setMissionData(MissionData* mission) { mission_ = mission; }
    /// The row's mission, or null.
    MissionData* getMissionData() const { return mission_; }
    /// Refreshes texts, gauge, reward label, icon and badge from the mission; nothing without one.
    void _reload();
    /// Forgets the mission and the text replacers, detaches the icon bitmap.
    void _remove();

    /// The shown percent of the last refresh (1..100).
    int percent() const { return percent_; }
    /// The reward factor of the shown level: rounded ratio of consecutive bonuses, or the tickets.
    static double rewardFactor(const MissionData& m);
    /// The claim button's frame for a reward kind: 1 tap, 2 tickets, 3 tax or population.
    static int rewardFrame(const MissionData& m);

    /// Row number 1..10, also the click key of its claim button.
    int myID = 0;

private:
    Main* main = nullptr;
    MissionData* mission_ = nullptr;
    std::unique_ptr<TextReplace> jokenReplace_;
    std::unique_ptr<TextReplace> gaugeReplace_;
    std::shared_ptr<rt::DisplayObject> icon_;
    int percent_ = 1;
};

}  // namespace city
