#pragma once
#include <map>
#include <memory>

#include "runtime/BitmapData.h"

namespace city {

class Main;

/// The bitmap cache: builds bitmaps from art on first request and keeps them for the run.
class BitmapDataMaster {
public:
    /// Mission-icon ids (the game state keeps one in each mission's genre).
    static constexpr int MISSION_ICON_BUILD = 1;
    static constexpr int MISSION_ICON_LOGIN = 2;
    static constexpr int MISSION_ICON_VIDEO = 3;
    static constexpr int MISSION_ICON_JINKOU = 4;
    static constexpr int MISSION_ICON_HYOUBAN = 5;
    static constexpr int MISSION_ICON_SHOJIKIN = 6;
    static constexpr int MISSION_ICON_ZEISHU = 7;
    static constexpr int MISSION_ICON_TAP = 8;
    static constexpr int MISSION_ICON_FESTA = 9;
    static constexpr int MISSION_ICON_AIRSHIP_ONE = 10;
    static constexpr int MISSION_ICON_AIRSHIP_TWO = 11;

    /// An empty cache of the application object; nothing is drawn yet.
    explicit BitmapDataMaster(Main* main);

    /// The picture of the art named "MissionIcon_" + id, drawn on first request and kept.
    std::shared_ptr<rt::BitmapData> getMissionIcons(int id);

private:
    Main* main_;
    std::map<int, std::shared_ptr<rt::BitmapData>> missionIcons_;
};

}  // namespace city
