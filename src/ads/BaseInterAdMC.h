#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frameloft/core/BaseMovieClipClass.h"
#include "runtime/EventDispatcher.h"

namespace city {

class Main;

/// The static interstitial: a full-screen clip framing one rectangle ad, with the show and close
/// protocol, the idle timer and the resume switch. Hidden it lies at child index 0 of the application
/// root; shown it is visible, on top, with the sound muted through the system source and the other
/// ads hidden. `show` and `close` pair the facade's start and end callbacks.
class BaseInterAdMC : public BaseMovieClipClass {
public:
    /// A hidden clip stopped on its first frame.
    explicit BaseInterAdMC(const rt::ClipInit& init);
    ~BaseInterAdMC() override;

    /// Keeps the ad placeholder and the close button (its pointer release closes), sets the idle limit
    /// to defaultHouchiSec x fps frames and adds the clip at child index 0 of the application root.
    void setup(std::shared_ptr<rt::DisplayObject> adDummy, std::shared_ptr<rt::MovieClip> closeButton,
               int defaultHouchiSec = 60);
    /// True while on screen.
    bool isShown() const { return _isShown; }
    /// Shows the clip for `interAdType`; while already shown it only mutes the sound again.
    void show(const std::string& interAdType);
    /// Hides the clip and resets the interstitial conditions; nothing while hidden.
    void close();
    /// The idle-interstitial switch as last set.
    bool isEnabledHouchi() const { return _isEnabledHouchi; }
    /// Switches the idle timer; `sec` other than -1 replaces the limit. Always restarts the count.
    void setHouchi(bool on, int sec = -1);
    /// The resume-interstitial switch.
    bool isEnabledChudanFukki() const { return _isEnabledChudanFukki; }
    /// Stores the resume-interstitial switch.
    void setChudanFukki(bool on) { _isEnabledChudanFukki = on; }
    /// A rectangle ad is ready (the facade's `isReadyInterAdRectan`).
    bool isReadyAd() const;
    /// The idle count back to 0.
    void resetHouchiTime() { houchiFrameCount = 0; }
    /// Moves the clip to the top of the application root's children.
    void keepTop();
    /// Adds the clip at child index 0 of the application root (the factory's step after construction).
    void attachToRoot();

    /// Frames counted without input, and the limit (tests and diagnostics).
    int houchiCount() const { return houchiFrameCount; }
    int houchiLimit() const { return houchiFrameLimit; }
    /// One idle-timer step (the per-frame callback while the timer is on).
    void houchiCheckLoop();

protected:
    /// Runs before anything is displayed by `show`; empty here.
    virtual void changeDispType(const std::string& interAdType);
    /// The close button's release.
    void onCloseButton();

    Main* main = nullptr;
    std::shared_ptr<rt::DisplayObject> adDummy;
    std::shared_ptr<rt::MovieClip> closeButton;

private:
    void onTouch() { houchiFrameCount = 0; }
    void removeHouchiListeners();

    bool _isShown = false;
    bool _isEnabledHouchi = false;
    bool _isEnabledChudanFukki = false;
    int houchiFrameCount = 0;
    int houchiFrameLimit = 0;
    rt::EventDispatcher::ListenerId closeSub_ = 0;
    std::vector<rt::EventDispatcher::ListenerId> houchiSubs_;
    rt::Lifetime life_;
};

}  // namespace city
