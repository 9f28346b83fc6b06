#pragma once
#include <functional>
#include <memory>

#include "runtime/MovieClip.h"

namespace city {

/// The loading overlay's behaviour over an editor-made clip of 18 frames: 1 at rest (stopped,
/// hidden, parked off-stage), 2 to 9 fading out (covering the screen), 10 covered, 11 hold,
/// 12 to 17 fading in, 18 finished (stops and leaves the display tree). Its inner picture `_in`
/// shows the loading picture (frame 1) or the advertisement announcement (frame 2, animated `cm_inter`).
class BaseLoading : public rt::MovieClip {
public:
    /// The overlay over its art; frame scripts are attached here.
    explicit BaseLoading(const rt::ClipInit& init);
    ~BaseLoading() override;

    /// Keeps the inner picture.
    void setup(std::shared_ptr<rt::MovieClip> innerMc);
    /// True while the overlay is on the display tree.
    bool isShown() const { return parent() != nullptr; }
    /// Registers the overlay's own per-frame check, then plays from frame 2.
    void startFadeOut();
    /// The overlay is still covering the screen (frame below 10).
    bool isFadingOut() const { return currentFrame() < 10; }
    /// The screen has just been covered (frame 10).
    bool isFinishedFadeOut() const { return currentFrame() == 10; }
    /// Holds the covered screen (frame 11, stopped).
    void keepFadeOut() { gotoAndStop(11); }
    /// Keeps `callback` and plays from frame 11; the callback runs once when frame 18 is reached.
    void startFadeIn(std::function<void()> callback = nullptr);
    /// The overlay is revealing the screen (frames 13 to 16).
    bool isFadingIn() const { return currentFrame() >= 13 && currentFrame() <= 16; }
    /// The fade-in has ended (frame 18).
    bool isFinishedFadeIn() const { return currentFrame() == 18; }
    /// The inner picture shows the loading picture.
    void changeToLoading();
    /// The inner picture shows the advertisement announcement.
    void changeToPreInter();
    /// The inner picture shows the advertisement announcement.
    void changeToShowInterNow();

protected:
    /// The inner picture, or nullptr.
    std::shared_ptr<rt::MovieClip> inner() const { return inner_; }

private:
    void check();
    void startCm(bool play);

    std::shared_ptr<rt::MovieClip> inner_;
    std::function<void()> fadeInCallback_;
    rt::EventDispatcher::ListenerId checkId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
