#include "field/BitmapDataMaster.h"

#include <cmath>
#include <string>

#include "runtime/ClipLibrary.h"

namespace city {

BitmapDataMaster::BitmapDataMaster(Main* main) : main_(main) {}

std::shared_ptr<rt::BitmapData> BitmapDataMaster::getMissionIcons(int id) {
    if (auto it = missionIcons_.find(id); it != missionIcons_.end()) return it->second;
    // The icon's vector art is drawn once into a transparent picture of its bounds.
    std::shared_ptr<rt::MovieClip> art = rt::ClipLibrary::current()->create("MissionIcon_" + std::to_string(id));
    const rt::Rectangle b = art->getBounds(art.get());
    const int w = std::max(1, static_cast<int>(std::ceil(b.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(b.height)));
    auto bmd = std::make_shared<rt::BitmapData>(w, h, true, 0x00FFFFFF);
    rt::Matrix m;
    m.tx = -b.x;
    m.ty = -b.y;
    bmd->draw(*art, m, {}, true);
    missionIcons_[id] = bmd;
    return bmd;
}

}  // namespace city
