/*
 * Edits an ordered child list and keeps the parent links, frame work counts, change marks and
 * events in step with it. Additions meet in addChildAt, which first takes the child from its old
 * parent; removals meet in detachAt. Listeners run in the middle of both and may edit the same
 * tree, so both look at the state again after an event instead of relying on earlier checks.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>
#include <string>

#include "runtime/RtLog.h"

namespace rt {

namespace {

// Sends a non-bubbling event to `o` and to every descendant, parents first.
void broadcastDown(DisplayObject& o, const char* type) {
    if (o.hasEventListener(type)) {
        Event e(type);
        // The qualified call skips DisplayObject's override, so the event reaches this object's
        // own listeners without a capture or bubble trip through the tree.
        o.EventDispatcher::dispatchEvent(e);
    }
    if (DisplayObjectContainer* c = o.asContainer()) {
        const auto kids = c->children();  // listeners may change the list
        for (const auto& k : kids) broadcastDown(*k, type);
    }
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    if (!child) return nullptr;
    // A child already here leaves no free slot past the end: with three children it moves to index
    // 2, while a new one goes in at 3.
    const int at = child->parent_ == this ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), at);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) {
        logError("addChildAt: no child");
        return nullptr;
    }
    if (child.get() == this || (child->asContainer() && child->asContainer()->contains(this))) {
        logError("addChildAt: a container cannot hold itself or an ancestor");
        return nullptr;
    }
    if (child->parent_ == this) {
        if (index < 0 || index >= numChildren()) {
            logError("addChildAt: index out of range");
            return nullptr;
        }
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren()) {
        logError("addChildAt: index out of range");
        return nullptr;
    }
    if (DisplayObjectContainer* old = child->parent_) old->removeChild(child.get());
    if (child->parent_) return nullptr;  // a REMOVED listener re-parented it
    // Listeners run by the removal may also have shortened this list, so an index checked above
    // can now lie past the end.
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Each ancestor counts the frame work of its whole subtree; detachAt subtracts the child's
    // share again.
    for (DisplayObject* o = this; o; o = o->parent_) o->frameWork_ += child->frameWork_;
    childrenChanged();
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // An ADDED listener may already have moved the child away, hence the second look at its
    // parent.
    if (stage() && child->parent_ == this) broadcastDown(*child, Event::ADDED_TO_STAGE);
    return child;
}

// Events go out while the child is still linked, so REMOVED can bubble through the old ancestors
// and listeners still find the parent.
void DisplayObjectContainer::detachAt(size_t index, bool notify) {
    std::shared_ptr<DisplayObject> child = children_[index];
    if (notify) {
        Event removed(Event::REMOVED, true);
        child->dispatchEvent(removed);
        if (stage()) broadcastDown(*child, Event::REMOVED_FROM_STAGE);
    }
    // Listeners may have moved the child meanwhile.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A nested removal has done the bookkeeping by now; going on would subtract the frame work
    // twice.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    for (DisplayObject* o = this; o; o = o->parent_) o->frameWork_ -= child->frameWork_;
    // What the child showed in the last frame is drawn over in the next.
    if (child->drawn_.valid) {
        leftDamage().push_back(child->drawn_.bounds);
        child->drawn_.valid = false;
    }
    noteDetached();
    childrenChanged();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    if (i < 0) {
        logError("removeChild: not a child of this container");
        return nullptr;
    }
    std::shared_ptr<DisplayObject> keep = children_[i];
    detachAt(static_cast<size_t>(i), true);
    return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        logError("removeChildAt: index out of range");
        return nullptr;
    }
    std::shared_ptr<DisplayObject> keep = children_[index];
    detachAt(static_cast<size_t>(index), true);
    return keep;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    beginIndex = std::max(beginIndex, 0);
    endIndex = std::min(endIndex, numChildren() - 1);
    if (beginIndex > endIndex) return;
    // The copy is needed because listeners may remove siblings and shift the indices; objects that
    // have left by their turn are skipped.
    std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + beginIndex,
                                                       children_.begin() + endIndex + 1);
    for (const auto& c : doomed) {
        if (c->parent_ == this) removeChild(c.get());
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0 || index < 0 || index >= numChildren()) {
        logError("setChildIndex: not a child or index out of range");
        return;
    }
    if (from == index) return;
    std::shared_ptr<DisplayObject> c = children_[from];
    children_.erase(children_.begin() + from);
    // `index` counts in the list without the child: moving A to 2 in A B C D gives B C D, then B C
    // A D.
    children_.insert(children_.begin() + index, c);
    contentChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int i, int j) {
    if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren()) {
        logError("swapChildren: not a child or index out of range");
        return;
    }
    if (i == j) return;
    std::swap(children_[i], children_[j]);
    contentChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    // Climbing from `obj` costs its depth, not the size of this subtree; nullptr answers false.
    for (const DisplayObject* o = obj; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

}  // namespace rt
