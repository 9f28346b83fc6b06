#pragma once
#include <vector>

#include "rules/MissionData.h"

namespace city {

/// A ladder of the plain form: level, condition, reward (a real).
class BasicMission : public MissionData {
public:
    /// Column 3 of one level.
    struct OrigData {
        double bonus = 0;
    };

    /// Builds the ladder from a parsed mission file.
    explicit BasicMission(const TextTable& table);

    /// Reward of min(level, MAX_MISSIONLV); 0 below level 1.
    double getBonus(int level) const override;
    /// An empty text.
    std::string getMissionString() const override { return {}; }

private:
    std::vector<OrigData> origs_;  // index 0 unused
};

}  // namespace city
