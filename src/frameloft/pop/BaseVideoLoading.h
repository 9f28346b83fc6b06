#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "frameloft/core/BaseMovieClipClass.h"
#include "frameloft/core/IFDisposable.h"
#include "runtime/EventDispatcher.h"

namespace city {

/// The reusable video-loading overlay: a hidden clip placed at (x, y) that plays while shown and
/// raises `isCancel` when its cancel button is released. The flag is cleared only by `show`.
class BaseVideoLoading : public BaseMovieClipClass, public IFDisposable {
public:
    static constexpr const char* VERSION = "1.1.0";

    /// A hidden overlay at (x, y) in its parent's units, for the art language `lang`.
    BaseVideoLoading(const rt::ClipInit& init, double x = 320, double y = 560, const std::string& lang = "ja");
    ~BaseVideoLoading() override;

    /// Moves to the top of its parent (if any), becomes visible, clears `isCancel` and plays.
    void show();
    /// Hides, rewinds to frame 1 and stops.
    void close();
    /// Draws the background in the single colour 0xRRGGBB at opacity `alpha`.
    void setBgColor(uint32_t color, double alpha = 0.3);
    /// The art language.
    const std::string& lang() const { return _lang; }
    /// True once the cancel button was released since the last `show`.
    bool isCancel() const { return _isCancel; }
    /// `close`, then the cancel button no longer reacts.
    void dispose() override;

protected:
    /// Keeps the background that `setBgColor` tints.
    void setBackground(std::shared_ptr<rt::DisplayObject> bg) { _bg = std::move(bg); }
    /// Keeps the cancel button and listens to its pointer release.
    void setCancelButton(std::shared_ptr<rt::DisplayObject> cancelBtn);

private:
    void onCancel() { _isCancel = true; }

    bool _isCancel = false;
    std::shared_ptr<rt::DisplayObject> _cancelButton;
    std::shared_ptr<rt::DisplayObject> _bg;
    std::string _lang;
    rt::EventDispatcher::ListenerId cancelSub_ = 0;
};

}  // namespace city
