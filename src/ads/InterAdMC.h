#pragma once
#include <memory>

#include "ads/BaseInterAdMC.h"

namespace city {

/// The game's static interstitial (art "InterAdMC": `_logo`, `_window`, `ad_dummy`, `close_btn`),
/// laid out for the visible height and cached as a bitmap; it looks the same for every kind.
class InterAdMC : public BaseInterAdMC {
public:
    static constexpr const char* ASSET = "InterAdMC";

    /// Builds the clip, sets it up with the default 60 s idle limit and lays it out.
    explicit InterAdMC(const rt::ClipInit& init);
    /// A new clip from the current art library.
    static std::shared_ptr<InterAdMC> create();

    /// Moves the four parts down by half the visible height beyond the stage's.
    void containerInit();
    /// A hook that does nothing.
    void container_reload() {}

protected:
    void changeDispType(const std::string& interAdType) override;
};

}  // namespace city
