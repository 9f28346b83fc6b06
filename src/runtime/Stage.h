#pragma once
#include <cstdint>
#include <memory>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Rectangle.h"
#include "runtime/StageQuality.h"

namespace rt {

/// How the logical stage is fitted into the window.
enum class StageScaleMode {
    ShowAll,  ///< uniform scale to fit, centred; the margin beyond the stage stays visible
    NoScale   ///< one stage unit per pixel; the stage reports the window size
};

/// The root of the display list: a 640 x 960 logical stage shown in a window of any size.
/// Holds the frame rate, scale mode, quality, background colour and the pointer position.
class Stage : public DisplayObjectContainer {
public:
    /// Logical size of the stage.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 960;

    Stage();
    ~Stage() override;

    /// Logical width (640) under show-all; the window width in pixels under no-scale.
    int stageWidth() const;
    /// Logical height (960) under show-all; the window height in pixels under no-scale.
    int stageHeight() const;
    /// Nominal frames per second; 0 pauses frames (events and timers still run).
    double frameRate() const { return frameRate_; }
    /// Sets the frame rate, clamped to 0..1000.
    void setFrameRate(double fps);
    StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode m) {
        scaleMode_ = m;
        contentChanged();
    }
    StageQuality quality() const { return quality_; }
    void setQuality(StageQuality q) {
        quality_ = q;
        contentChanged();
    }
    /// Background colour 0xRRGGBB, painted over the whole window.
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) {
        color_ = rgb & 0xFFFFFF;
        contentChanged();
    }

    /// Window (or screen) size in device pixels.
    int fullScreenWidth() const { return windowWidth_; }
    int fullScreenHeight() const { return windowHeight_; }
    /// Set by the back-end when the window changes size.
    void setWindowSize(int w, int h);
    /// Device pixels per stage unit.
    double deviceScale() const;
    /// Transform from stage units to window pixels.
    Matrix stageToWindow() const;
    /// The part of the stage space that the window shows (wider or taller than 640 x 960 when the
    /// window's aspect differs; the margin is drawn).
    Rectangle visibleRect() const;

    /// The pointer's position in stage units.
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    /// Set by the pointer input.
    void setMousePosition(double x, double y) {
        mouseX_ = x;
        mouseY_ = y;
    }

    /// The object that has the focus (typing goes to it when it is an input text field), or nothing.
    /// An object loses the focus when it leaves the stage.
    std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
    /// Gives the focus to `o` (nothing: no object has it).
    void setFocus(const std::shared_ptr<DisplayObject>& o);

    /// Frame step 3 over the whole display list: `advanceTimeline` of each object, parents before
    /// children, children in index order. Children added during their parent's call wait for the next frame.
    void advanceAllTimelines();
    /// Frame step 5 over the whole display list, in the same order and with the same rule.
    void runAllFrameScripts();

private:
    double frameRate_ = 20;
    StageScaleMode scaleMode_ = StageScaleMode::ShowAll;
    StageQuality quality_ = StageQuality::High;
    uint32_t color_ = 0xFFFFFF;
    int windowWidth_ = kWidth;
    int windowHeight_ = kHeight;
    double mouseX_ = 0, mouseY_ = 0;
    std::weak_ptr<DisplayObject> focus_;
    ListenerId focusLeaves_ = 0;  // the focused object's REMOVED_FROM_STAGE listener
};

}  // namespace rt
