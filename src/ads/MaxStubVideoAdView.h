#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Sprite.h"

namespace rt {
class TextField;
}

namespace city {

/// The full-screen placeholder of a video ad ("Max_VIDEO_AD"): a title, the unit id and buttons that
/// stand for the possible outcomes. A press on a control calls the stored one-shot callback with
/// (rewarded, failed) and forgets it.
class MaxStubVideoAdView : public rt::Sprite {
public:
    /// Receives (rewarded, failed).
    using CloseCallback = std::function<void(bool rewarded, bool failed)>;

    /// A view of `width` x `height` stage units.
    MaxStubVideoAdView(double width, double height);
    ~MaxStubVideoAdView() override;

    /// Shows the close button; hides the reward and stop buttons.
    void setUseCloseButton();
    /// Shows the reward and stop buttons; hides the close button.
    void setUseRewardAndCancelButton();
    /// The title becomes name + " (VideoAd)".
    void setTitle(const std::string& name);
    /// The unit label becomes "AdUnitId: " + id.
    void setAdUnitId(const std::string& id);
    /// Stores the one-shot callback.
    void setCloseEventCallback(CloseCallback callback) { callback_ = std::move(callback); }
    /// Clears the drawing and drops the texts and controls.
    void dispose();

    /// The controls, by their names "close", "reward", "stop", "failed" and "closeMark" (tests).
    std::shared_ptr<rt::Sprite> control(const std::string& name) const;
    /// The title and unit labels' texts (tests).
    std::string titleText() const;
    std::string unitText() const;

private:
    std::shared_ptr<rt::Sprite> makeButton(const std::string& name, const std::string& caption, double x, double y,
                                           bool rewarded, bool failed);
    void press(bool rewarded, bool failed);

    CloseCallback callback_;
    std::shared_ptr<rt::TextField> title_, unit_;
    std::vector<std::shared_ptr<rt::Sprite>> controls_;
};

}  // namespace city
