#pragma once

namespace city {

/// Why an interstitial is shown.
struct InterAdType {
    static constexpr const char* HOUCHI = "Houchi";
    static constexpr const char* CHUDAN = "Chudan";
    static constexpr const char* SCENE_CHANGE = "SceneChange";
    static constexpr const char* ANY = "Any";
};

}  // namespace city
