#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "field/FrameSequence.h"
#include "runtime/Bitmap.h"
#include "runtime/ColorTransform.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"
#include "runtime/Tween.h"

namespace city {

class FieldObject;
class PreRenderMC;

/// The base of the three ground tiles (art clips "FieldTile1x1", "FieldTile2x2", "FieldTile3x3"): the
/// ground picture of a footprint, the building standing on it (a sprite, or the mayor's house frames
/// on a looping player), the touch area that makes the cell pressable, the red pulse, the hop of a
/// selected building and the press bounce of the mayor's house. The tile takes presses only through
/// its touch area; its children never do.
class FieldTile : public rt::MovieClip {
public:
    /// Frame sequence of the bitmap cache (slot 0 empty).
    using Frames = FrameSequencePtr;

    /// A tile over its clip, stopped on its first frame; the subclass calls `_init`.
    explicit FieldTile(const rt::ClipInit& init);
    ~FieldTile() override;

    /// Set-up with the clip's ground container, building container, line and touch area (any may be null).
    void _init(std::shared_ptr<rt::DisplayObjectContainer> groundC, std::shared_ptr<rt::DisplayObjectContainer> buildC,
               std::shared_ptr<rt::DisplayObject> lineC, std::shared_ptr<rt::DisplayObject> touchA);
    /// One step: the house player, the due jump sound, the sprite (unless `isMoving`), the red pulse.
    void play_loop(bool isMoving);
    /// Starts the red pulse (continues from the current step).
    virtual void playRED();
    /// Stops the red pulse and shows the tile untinted.
    void stopRED();
    /// Starts the endless hop of the `buildAnimation` holder (nothing on a tile without one).
    virtual void playSelectTween();
    /// Stops the hop; the holder rests at y 42, scale 1 (nothing on a tile without one).
    virtual void stopSelectTween();
    /// Restarts the press tween when the tile has one.
    void playTouchTween();
    /// Jumps a running press tween to its end.
    void stopTouchTween();
    /// Shows ground picture `no` of the tile's size.
    void setTileImgNo(int no);
    /// Gives the player a frame sequence (its pictures drawn at `pictureScale` pixels a unit) and
    /// starts it; null stops it.
    void setBuildBitmapData(const Frames& bmpds, double pictureScale = 1);
    /// Shows the building sprite of the kind; 0 in either only removes the current one.
    void setBuildImage(int categoly, int pattern);
    /// The tile's rows.
    int getSize() const { return Y_SIZE; }
    /// Releases the tile's contents and tweens.
    void _remove();

    /// The ground container, the building container and the hit area (named children of the clip).
    std::shared_ptr<rt::DisplayObjectContainer> groundContainer, buildContainer;
    std::shared_ptr<rt::DisplayObject> touchArea;
    /// 1 while the cell is selected (its building menu is open).
    int selectingFlg = 0;
    /// The red pulse's 30 colour transforms.
    std::array<rt::ColorTransform, 30> transArray;
    /// The building sprite shown, or null.
    const std::shared_ptr<FieldObject>& fieldObject() const { return fieldObject_; }
    /// The looping player of the mayor's house frames.
    const std::shared_ptr<PreRenderMC>& renderMC() const { return renderMC_; }
    /// True while the red pulse runs.
    bool isPulsing() const { return transFlg != 0; }
    /// The running press tween, or null.
    const rt::Tween::Ptr& touchTween() const { return touchTween_; }

protected:
    /// Marks the jump sound due (the next step plays it while selected).
    void playJumpSE() { seFlg = 1; }
    /// Takes the building sprite out and releases it.
    void removeFieldObject();
    /// A named child of the clip as a container (null when missing or not one).
    std::shared_ptr<rt::DisplayObjectContainer> containerChild(const std::string& name) const;
    /// The endless hop of `holder` (1 x 1 and 2 x 2 tiles): two hops of 0.8 s, then 0.1 s and 0.9 s.
    void startHop(const std::shared_ptr<rt::DisplayObject>& holder);
    /// Stops the hop and puts `holder` back at rest: y 42, scale 1.
    void stopHop(const std::shared_ptr<rt::DisplayObject>& holder);
    /// Set-up of a `size` x `size` tile whose building stands in the hopping child `buildAnimation` (with
    /// `imgc`); the other children are `ground`, `_line` and `_touchArea`.
    void initHoppingTile(int size);

    int Y_SIZE = 1, X_SIZE = 1;
    rt::Tween::Ptr selectTween;
    rt::Tween::Ptr touchTween_;
    /// Maker of the press tween (only the 3 x 3 tile has one).
    std::function<rt::Tween::Ptr()> touchTweenFunc;
    /// Guards the tweens' callbacks.
    rt::Lifetime life_;

private:
    std::shared_ptr<rt::Bitmap> groundBmp_;
    // The outline drawn into the ground's picture (taken out of the tile), and where it lay over the ground.
    std::shared_ptr<rt::DisplayObject> line_;
    rt::Matrix lineInGround_;
    std::shared_ptr<PreRenderMC> renderMC_;
    std::shared_ptr<FieldObject> fieldObject_;
    int seFlg = 0;
    int loop_c = 0;
    int transFlg = 0;
    rt::ColorTransform defaultTrans_;
    /// The holder that hops while selected (set by `initHoppingTile`), or null.
    std::shared_ptr<rt::DisplayObject> buildAnimation_;
};

}  // namespace city
