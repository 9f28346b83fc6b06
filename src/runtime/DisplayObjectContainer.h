#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

/// A display object with an ordered list of children (index 0 is drawn first, at the bottom).
/// The container owns its children. Adding a child that has a parent moves it.
/// Structural errors (a bad index, adding an ancestor) are logged and change nothing.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    /// Adds `child` on top; answers it (nullptr when refused).
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    /// Adds `child` at `index` (0..numChildren); answers it (nullptr when refused).
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    /// Typed convenience: adds and answers the same typed pointer.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> child) {
        return addChild(child) ? child : nullptr;
    }
    /// Removes `child`; answers it (nullptr when it is not a child).
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
        return removeChild(child.get());
    }
    /// Removes the child at `index`; nullptr for a bad index.
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    /// Removes the children at indices beginIndex..endIndex (inclusive, clamped to the list).
    void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);
    /// The child at `index`, or nullptr.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    /// The first child named `name`, or nullptr.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    /// Index of `child`, or -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    /// Moves `child` to `index` (0..numChildren-1).
    void setChildIndex(const DisplayObject* child, int index);
    /// Exchanges the positions of two children.
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    /// Exchanges the children at two indices.
    void swapChildrenAt(int i, int j);
    int numChildren() const { return static_cast<int>(children_.size()); }
    /// True when `obj` is this container or one of its descendants.
    bool contains(const DisplayObject* obj) const;
    /// The children, bottom first.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    /// Whether the children can be pointer targets; when false, hits on them target this container.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }
    bool isInteractive() const override { return true; }

private:
    void detachAt(size_t index, bool notify);
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace rt
