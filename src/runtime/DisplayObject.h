#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "runtime/RenderContext.h"

namespace rt {

class DisplayObjectContainer;
class Stage;
struct BitmapCache;

/// A node of the display tree: transform, colour transform, visibility, mask and events.
///
/// Display objects are held by std::shared_ptr (create them with std::make_shared). A container
/// owns its children; `parent()` is a plain back link cleared when the child is removed.
/// The transform is kept as x, y, scale, rotation and skew; `matrix()` is derived from them and
/// `setMatrix` decomposes. `alpha` is the colour transform's alpha multiplier.
///
/// Subclasses draw through the extension points at the end (`renderSelf`, `selfBounds`,
/// `hitTestSelf`) and take part in the frame through `advanceTimeline` and `runFrameScripts`, while
/// they declare work with `setFrameWork(true)`. Every change of what an object draws is recorded
/// (`lastChange`), so the renderer can reuse cached pictures and skip unchanged frames; subclasses
/// with drawing state of their own call `contentChanged` when it changes.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // ---- transform ----
    double x() const { return matrix_.tx; }
    void setX(double v) {
        if (matrix_.tx == v) return;
        matrix_.tx = v;
        placementChanged();
    }
    double y() const { return matrix_.ty; }
    void setY(double v) {
        if (matrix_.ty == v) return;
        matrix_.ty = v;
        placementChanged();
    }
    double scaleX() const { return scaleX_; }
    void setScaleX(double v);
    double scaleY() const { return scaleY_; }
    void setScaleY(double v);
    /// Rotation in degrees, -180..180.
    double rotation() const;
    /// Sets the rotation in degrees (scale is kept).
    void setRotation(double degrees);
    /// The local transform (to the parent's space).
    const Matrix& matrix() const { return matrix_; }
    /// Replaces the local transform; x, y, scale and rotation are derived from it.
    void setMatrix(const Matrix& m);
    /// Transform from this object's space to the global space (the root of its tree: the stage when on it).
    Matrix concatenatedMatrix() const;

    // ---- appearance ----
    /// Opacity 0..1 (the colour transform's alpha multiplier).
    double alpha() const { return colorTransform_.alphaMultiplier; }
    void setAlpha(double v) {
        if (colorTransform_.alphaMultiplier == v) return;
        colorTransform_.alphaMultiplier = v;
        markParents();
    }
    const ColorTransform& colorTransform() const { return colorTransform_; }
    /// Replaces the colour transform (including alpha).
    void setColorTransform(const ColorTransform& ct);
    /// The colour transform of this object combined with those of all its ancestors.
    ColorTransform concatenatedColorTransform() const;
    bool visible() const { return visible_; }
    void setVisible(bool v) {
        if (visible_ == v) return;
        visible_ = v;
        markParents();
    }
    /// When set, the renderer keeps this object and its descendants as one picture at the current
    /// device scale and redraws it only when something inside changes or the scale or rotation
    /// changes; moving the object or changing its alpha reuses the picture (placed to the nearest pixel).
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v);
    /// The object whose shape clips this one (nullptr for none). A mask is not drawn itself.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    /// True while this object serves as another object's mask.
    bool isMask() const { return maskUsers_ > 0; }

    // ---- identity and tree ----
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    /// The container holding this object, or nullptr.
    DisplayObjectContainer* parent() const { return parent_; }
    /// The stage when this object is on the display list, else nullptr.
    Stage* stage() const;
    /// The ancestor just below the stage (the application object), or the top-most ancestor off the list.
    DisplayObject* root() const;
    /// A shared pointer to this object (empty when it is not owned by a shared_ptr).
    std::shared_ptr<DisplayObject> sharedSelf() { return weak_from_this().lock(); }
    /// This object as a container, or nullptr.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

    // ---- geometry ----
    /// Bounds of this object and all its descendants (invisible ones included), strokes included,
    /// in the space of `targetSpace` (nullptr: the global space).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    /// As getBounds, without strokes.
    Rectangle getRect(const DisplayObject* targetSpace) const;
    /// Bounds of this object and its descendants mapped by `toTarget` (this object's space to the
    /// target's), strokes included; an empty (0,0,0,0) rectangle when there is no content.
    Rectangle transformedBounds(const Matrix& toTarget) const;
    /// Width of the bounds in the parent's space.
    double width() const;
    /// Scales horizontally so that the width in the parent's space becomes `v` (no effect on empty content).
    void setWidth(double v);
    double height() const;
    void setHeight(double v);
    /// A point of this object's space in global (stage) coordinates.
    Point localToGlobal(const Point& p) const;
    /// A global (stage) point in this object's space.
    Point globalToLocal(const Point& p) const;
    /// The pointer's position in this object's space (0, 0 off the stage).
    double mouseX() const;
    double mouseY() const;
    /// Whether the global point (x, y) lies on this object: on its bounds, or with `shapeFlag` on the
    /// actual shape of it or a descendant (masks respected, visibility not).
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    /// Whether the global bounds of the two objects overlap.
    bool hitTestObject(const DisplayObject& other) const;

    // ---- pointer ----
    /// Whether this object can be the target of pointer events (only interactive objects ever are).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    /// True for objects that can receive pointer events (containers, text fields); false for shapes and bitmaps.
    virtual bool isInteractive() const { return false; }

    // ---- events ----
    /// Sends `e` through the display tree: capture phase from the top ancestor down to the parent,
    /// target phase, then (for bubbling events) back up to the top. Answers whether any listener existed.
    bool dispatchEvent(Event& e) override;

    // ---- extension points for subclasses ----
    /// Draws the object's own content (not its children) in local space; see RenderContext.
    virtual void renderSelf(cairo_t* cr, const RenderContext& ctx);
    /// Bounds of the object's own content in local space, strokes included; empty by default.
    virtual Rectangle selfBounds() const { return {}; }
    /// As selfBounds without strokes; defaults to selfBounds.
    virtual Rectangle selfRect() const { return selfBounds(); }
    /// Whether the local point lies on the object's own content.
    virtual bool hitTestSelf(double localX, double localY) const;
    /// True when renderSelf applies `ctx.colorTransform` to its own colours, so that no group is needed.
    virtual bool appliesColorTransform() const { return false; }
    /// Tells the renderer that what this object draws itself changed (subclasses call it from their
    /// setters); its cached pictures and those of its ancestors are redrawn.
    void contentChanged();
    /// Serial of the last change drawn by this object or inside it (see `changeSerial`).
    uint64_t lastChange() const { return lastChange_; }
    /// Serial of the last change of what this object draws itself, its colours or the order of its
    /// children (not their placement or content, and not a child added or removed).
    uint64_t ownChange() const { return ownChange_; }
    /// The serial of the latest change of any display object; grows with every change.
    static uint64_t changeSerial();

    /// True when this object or a descendant has work in frame steps 3 or 5 (see `setFrameWork`);
    /// the frame walks skip subtrees without any.
    bool hasFrameWork() const { return frameWork_ > 0; }

    /// Frame step 3: move a playing timeline to its next frame (no-op by default).
    virtual void advanceTimeline() {}
    /// Frame step 5: run the scripts of frames entered in this frame (no-op by default).
    virtual void runFrameScripts() {}

    /// Number of display objects alive (diagnostics and leak tests).
    static size_t liveCount();
    /// Frame step 4: sends ENTER_FRAME to every live display object that listens for it, on the
    /// display list or not, in order of creation. Objects created during the broadcast wait for the
    /// next. Only the objects subscribed to it are visited.
    static void broadcastEnterFrame();

    /// The renderer's cached picture of this subtree (renderer use only; null until first drawn cached).
    std::unique_ptr<BitmapCache>& bitmapCache() { return cache_; }

    /// Where the stage's last frame drew this subtree (renderer use only). While `valid`, `bounds`
    /// holds every device pixel the subtree painted then; it is not valid for an object that was
    /// hidden or off the stage in that frame.
    struct Drawn {
        Rectangle bounds;       // device pixels, whole
        Matrix toDevice;        // this object's space to device pixels
        Matrix maskToDevice;    // the mask's space to device pixels (with a mask)
        ColorTransform colour;  // the object's own colour transform
        bool valid = false;
        // A container's children's areas, in their order (what draws nothing: empty), so that the
        // frame's drawing passes over children away from its damage without reading them.
        std::vector<Rectangle> children;
    };
    Drawn& drawn() { return drawn_; }
    /// Device rectangles the stage's last frame drew that objects taken off their parents since
    /// then covered (renderer use only: it repaints and clears them).
    static std::vector<Rectangle>& leftDamage();
    /// Objects that have a mask (renderer use only).
    static const std::vector<DisplayObject*>& maskedObjects();

    /// A weak reference that needs no shared_ptr: `fromHandle` answers the object while it lives.
    struct Handle {
        DisplayObject* obj = nullptr;
        size_t slot = 0;
        uint64_t serial = 0;
    };
    Handle handle() const { return {const_cast<DisplayObject*>(this), registrySlot_, serial_}; }
    static DisplayObject* fromHandle(const Handle& h);
    /// Grows whenever a display object leaves its parent or dies: while it stands still, pointers to
    /// the objects in a container's child list stay valid.
    static uint64_t detachSerial();
    /// Called by containers when a child leaves them.
    static void noteDetached();
    /// While a pin lives, handles stay resolvable (the registry is not compacted).
    struct RegistryPin {
        RegistryPin();
        ~RegistryPin();
        RegistryPin(const RegistryPin&) = delete;
        RegistryPin& operator=(const RegistryPin&) = delete;
    };

protected:
    /// Marks a change of placement (transform): the ancestors' drawing changed, not this object's
    /// own cached picture.
    void placementChanged();
    /// Subclasses with frame steps tell whether the next steps have anything to do.
    void setFrameWork(bool work);
    /// Marks `start` and its ancestors changed, up to the first hidden one.
    static void markFrom(DisplayObject* start);
    /// Marks a child added or removed: the ancestors' drawing changed, not this object's own.
    void childrenChanged() { markFrom(this); }
    void listenersChanged(const std::string& type) override;
    /// markFrom(parent) whether or not this object is hidden (its visibility or alpha changed).
    void markParents();
    /// Invisible or fully transparent, and no mask: nothing inside it is drawn.
    bool hidden() const;

private:
    friend class DisplayObjectContainer;
    friend class Renderer;
    void updateMatrix();
    Rectangle boundsIn(const DisplayObject* targetSpace, bool strokes) const;
    bool hitShapeAt(const Point& global, const Point& local) const;
    void accumulateBounds(const Matrix& toTarget, bool strokes, bool& any, double& l, double& t, double& r,
                          double& b) const;

    double scaleX_ = 1, scaleY_ = 1;
    double skewX_ = 0, skewY_ = 0;  // radians; rotation is skewY
    ColorTransform colorTransform_;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool cacheAsBitmap_ = false;
    int maskUsers_ = 0;
    std::shared_ptr<DisplayObject> mask_;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    Matrix matrix_;
    size_t registrySlot_ = 0;
    uint64_t serial_ = 0;
    uint64_t lastChange_ = 0;
    uint64_t ownChange_ = 0;
    Drawn drawn_;
    bool listensForFrames_ = false;
    bool ownFrameWork_ = false;
    uint32_t frameWork_ = 0;              // objects with frame work in this subtree, this one included
    std::unique_ptr<BitmapCache> cache_;  // the renderer's picture while cacheAsBitmap is set
};

}  // namespace rt
