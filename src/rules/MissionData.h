#pragma once
#include <string>
#include <vector>

#include "app/Utility.h"

namespace city {

/// A mission ladder read from one master file: per level a condition (column 2) and a reward read by
/// the subclass. The display fields are rewritten by every mission check of the game state.
class MissionData {
public:
    /// Meaning of the reward column: city level, tax, tickets, tap, population (multipliers cumulative).
    static constexpr int RewardType_CityLv = 1;
    static constexpr int RewardType_ZeishuBonus = 2;
    static constexpr int RewardType_Ticket = 3;
    static constexpr int RewardType_TapBonus = 4;
    static constexpr int RewardType_JinkouBonus = 5;
    /// Status of the shown level: claimable, record below its condition, every level claimed.
    static constexpr int Status_CLEARED = 1;
    static constexpr int Status_NOTENOUGH = 2;
    static constexpr int Status_ALLCOMPLETE = 3;

    /// Columns 1 and 2 of one level.
    struct Mission {
        int idx = 0;
        double joken = 0;
    };

    /// One Mission per parsed row from 1.
    explicit MissionData(const TextTable& table);
    virtual ~MissionData() = default;

    /// Number of levels.
    int MAX_MISSIONLV = 0;
    /// Per level, index 0 unused.
    std::vector<Mission> myMissions;
    /// The subclasses read their own columns from USED_DATA_INDEX + 1 on.
    int USED_DATA_INDEX = 2;
    /// One of the RewardType constants (set by the parse).
    int RewardType = 0;
    /// Level shown and claimable next.
    int VIEW_MISSIONLV = 0;
    /// One of the Status constants.
    int MISSION_STATUS = 0;
    /// Condition of the shown level.
    double BUNBO = 0;
    /// The player's record compared with it.
    double BUNSHI = 0;
    /// Icon number of the ladder.
    int GENRE = 0;
    /// Save index: position 0..9 in missionList, 10 for the population ladder.
    int ACCESS_SAVEDATA_LV_ARRAY_INDEX = 0;
    /// Condition text with the slot "NN".
    std::string jokenString;
    /// City-history text with the slot "NN".
    std::string historyString;
    /// Position in missionList plus 1.
    int MISSION_INDEX = 0;

    /// Condition of `level`; 0 outside 1..MAX_MISSIONLV.
    virtual double getJoken(int level) const;
    /// Reward of `level`.
    virtual double getBonus(int level) const = 0;
    /// An empty text in both ladder kinds.
    virtual std::string getMissionString() const = 0;
};

}  // namespace city
