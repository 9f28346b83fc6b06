#pragma once

namespace city {

/// The icon ids of the missions: the game state keeps one in each mission's `GENRE` and the
/// missions dialog shows the icon of that id ("MissionIcon_" + id).
struct MissionIcon {
    static constexpr int BUILD = 1;         ///< kinds of building built
    static constexpr int LOGIN = 2;         ///< login days
    static constexpr int VIDEO = 3;         ///< rewarded videos watched
    static constexpr int JINKOU = 4;        ///< population (no listed mission)
    static constexpr int HYOUBAN = 5;       ///< best reputation
    static constexpr int SHOJIKIN = 6;      ///< best money held
    static constexpr int ZEISHU = 7;        ///< best tax per person
    static constexpr int TAP = 8;           ///< taps on the mayor's house
    static constexpr int FESTA = 9;         ///< festivals held
    static constexpr int AIRSHIP_ONE = 10;  ///< taps on the first airship
    static constexpr int AIRSHIP_TWO = 11;  ///< taps on the second airship
};

}  // namespace city
