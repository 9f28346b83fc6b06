#pragma once
#include <memory>
#include <string>

#include "runtime/Sprite.h"
#include "runtime/Timers.h"

namespace city {

/// The placeholder banner ("Max_320x50"): a half-transparent area of 320 x 50 times the scale holding
/// the grey banner in one of three layouts; a repeating timer redraws the layout at random and a tap
/// on the banner steps to the next layout and stops the timer until the banner is shown again.
class MaxStubBannerAdView : public rt::Sprite {
public:
    static constexpr int BANNER_WIDTH = 320;
    static constexpr int BANNER_HEIGHT = 50;

    MaxStubBannerAdView(const std::string& name, const std::string& adUnitId, double scale,
                        double refreshIntervalSec = 15);
    ~MaxStubBannerAdView() override;

    /// Stage units per nominal unit.
    double adScale;
    /// The drawn size (640 x 100 at scale 2).
    int adWidth, adHeight;

    /// Starts the refresh timer.
    void startAutoRefresh();
    /// Stops the refresh timer.
    void stopAutoRefresh();
    /// Sets the refresh interval (applies to the timer at once).
    void setAutoRefreshInterval(double sec);
    /// The refresh interval in seconds.
    double getAutoRefreshInterval() const { return intervalSec_; }
    /// True while the refresh timer runs.
    bool isAutoRefreshing() const;
    /// The layout shown: 0 fills the area, 1 centred at the top, 2 centred at the bottom.
    int layout() const { return layout_; }
    /// Applies layout 0, 1 or 2.
    void setLayout(int layout);
    /// The banner inside the area (taps land on it).
    const std::shared_ptr<rt::Sprite>& banner() const { return banner_; }
    /// Stops and drops the timer, removes the tap handler, clears the drawing.
    void dispose();

private:
    void onTap();

    std::shared_ptr<rt::Sprite> banner_;
    std::unique_ptr<rt::Timer> timer_;
    double intervalSec_;
    int layout_ = 1;
    uint64_t tapSub_ = 0;
};

}  // namespace city
