#pragma once

namespace city {

/// Ad formats; the mediation adapter records with the two video values which video is playing.
struct AdType {
    static constexpr const char* FOOTER = "footer";
    static constexpr const char* RECTANGLE = "mrec";
    static constexpr const char* INTER_AD = "inter_ad";
    static constexpr const char* INTERSTITIAL_VIDEO = "interstitial_video";
    static constexpr const char* REWORDED_VIDEO = "rewarded_video";
};

}  // namespace city
