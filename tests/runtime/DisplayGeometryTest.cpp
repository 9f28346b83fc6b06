/*
 * Checks the arithmetic and ownership rules of the display tree: matrices, positions and bounds
 * across nested objects, colour transforms, and child lists. Most expectations are worked out by
 * hand from small numbers and compared through the tolerant helpers below. Transforms compose from
 * the innermost object outwards, for points and colours alike. The container tests then cover how
 * children move, which requests are refused with null, and when stage events fire relative to
 * attaching and detaching.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {

// Compares with a tolerance because rotations go through sine and cosine: cos(M_PI / 2) is a tiny
// nonzero number in floating point, so exact equality would fail.
void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-6);
    EXPECT_NEAR(r.y, y, 1e-6);
    EXPECT_NEAR(r.width, w, 1e-6);
    EXPECT_NEAR(r.height, h, 1e-6);
}

// Sets a fill but no line style, so the bounds of the result are exactly the given rectangle, with
// no stroke margin.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

}  // namespace

TEST(MatrixTest, ConcatAppliesLeftFirstAndInvertUndoes) {
    Matrix m;
    m.scale(2, 3);       // first scale
    m.rotate(M_PI / 2);  // then rotate 90 degrees
    m.translate(10, 20);
    // (1, 1) scales to (2, 3), rotates to (-3, 2) and moves to (7, 22). Another order of the three
    // calls would give another point.
    expectPoint(m.transformPoint({1, 1}), 10 - 3, 20 + 2);
    const Matrix inv = m.inverted();
    expectPoint(inv.transformPoint(m.transformPoint({5, -7})), 5, -7);
    expectPoint(Matrix::multiply(m, inv).transformPoint({3, 4}), 3, 4);
    // The delta form leaves out the translation: (1, 0) scales to (2, 0) and rotates to (0, 2),
    // without the added (10, 20).
    expectPoint(m.deltaTransformPoint({1, 0}), 0, 2);
    // With all four linear terms zero, every point lands on (1, 1), so there is no way back.
    EXPECT_FALSE(Matrix(0, 0, 0, 0, 1, 1).invertible());
}

TEST(DisplayTransformTest, ComponentsAndMatrixAgree) {
    Shape s;
    s.setX(10);
    s.setY(5);
    s.setScaleX(2);
    s.setScaleY(0.5);
    s.setRotation(90);
    // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), (0, 2), then (10,
    // 7). Likewise (0, 2) becomes (0, 1), (-1, 0), then (9, 5).
    expectPoint(s.matrix().transformPoint({1, 0}), 10, 7);
    expectPoint(s.matrix().transformPoint({0, 2}), 9, 5);
    // Setting a matrix decomposes into the same components.
    Shape t;
    t.setMatrix(s.matrix());
    EXPECT_NEAR(t.scaleX(), 2, 1e-12);
    EXPECT_NEAR(t.scaleY(), 0.5, 1e-12);
    EXPECT_NEAR(t.rotation(), 90, 1e-9);
    EXPECT_NEAR(t.x(), 10, 1e-12);
    // Rotation keeps the scale, and wraps into -180..180.
    s.setRotation(270);
    EXPECT_NEAR(s.rotation(), -90, 1e-9);
    EXPECT_DOUBLE_EQ(s.scaleX(), 2);
    // A mirrored matrix keeps its mirroring through rotation changes.
    Shape m;
    m.setMatrix(Matrix(-1, 0, 0, 1, 0, 0));
    // Assigning the rotation its own value makes the setter run without asking for a change, so a
    // mirror sign lost on the way would show up as (1, 1) no longer mapping to (-1, 1).
    m.setRotation(m.rotation());
    expectPoint(m.matrix().transformPoint({1, 1}), -1, 1);
}

TEST(DisplayTransformTest, LocalGlobalRoundTripThroughNestedContainers) {
    auto stage = std::make_shared<Stage>();
    auto outer = stage->add(std::make_shared<Sprite>());
    outer->setX(100);
    outer->setScaleX(2);
    outer->setScaleY(2);
    auto inner = outer->add(std::make_shared<Sprite>());
    inner->setY(10);
    inner->setRotation(90);
    // From the inside out: (5, 0) rotates to (0, 5), moves to (0, 15), doubles to (0, 30) in the
    // outer sprite and shifts to (100, 30).
    expectPoint(inner->localToGlobal({5, 0}), 100, 20 + 10);
    expectPoint(inner->globalToLocal(inner->localToGlobal({3, -4})), 3, -4);
    EXPECT_EQ(inner->stage(), stage.get());
    // The root is the topmost object below the stage, not the stage itself.
    EXPECT_EQ(inner->root(), outer.get());
    outer->removeChild(inner);
    EXPECT_EQ(inner->stage(), nullptr);
    EXPECT_EQ(inner->parent(), nullptr);
}

TEST(DisplayBoundsTest, BoundsInAnySpaceCountInvisibleChildren) {
    auto root = std::make_shared<Sprite>();
    auto a = root->add(std::make_shared<Sprite>());
    a->setX(50);
    a->setY(50);
    a->setScaleX(2);
    a->addChild(box(0, 0, 10, 10));
    auto hidden = a->add(box(-20, 0, 5, 5));
    hidden->setVisible(false);
    // In its own space the sprite's scale does not count: the union of x 0..10 and the hidden
    // box's -20..-15 spans -20..10.
    expectRect(a->getBounds(a.get()), -20, 0, 30, 10);
    // The parent's space applies scale 2 and offset 50, so x -20..10 becomes 10..70.
    expectRect(a->getBounds(root.get()), 10, 50, 60, 10);
    // Bounds in a rotated sibling's space.
    auto b = root->add(std::make_shared<Sprite>());
    b->setRotation(90);
    // Undoing b's 90 degree turn maps (x, y) to (y, -x), so x 10..70 and y 50..60 become x 50..60
    // and y -70..-10.
    expectRect(a->getBounds(b.get()), 50, -70, 10, 60);
    EXPECT_NEAR(a->width(), 60, 1e-9);
    // Setting the width scales the object.
    a->setWidth(30);
    EXPECT_NEAR(a->scaleX(), 1, 1e-9);
    // An empty container reports its origin with no size.
    auto empty = root->add(std::make_shared<Sprite>());
    empty->setX(7);
    expectRect(empty->getBounds(root.get()), 7, 0, 0, 0);
}

TEST(DisplayBoundsTest, StrokesCountInBoundsNotInRect) {
    Shape s;
    s.graphics().lineStyle(4, 0);
    s.graphics().beginFill(0xFFFFFF);
    s.graphics().drawRect(0, 0, 100, 50);
    expectRect(s.getRect(&s), 0, 0, 100, 50);
    // A stroke of thickness 4 is centred on the outline, so it adds 2 on each side and 4 to each
    // dimension.
    expectRect(s.getBounds(&s), -2, -2, 104, 54);
    s.graphics().clear();
    EXPECT_TRUE(s.graphics().empty());
    expectRect(s.getBounds(&s), 0, 0, 0, 0);
}

TEST(ColorTransformTest, ConcatComposesInnerFirst) {
    // Parent halves red and adds 100 green; child adds 20 red and scales alpha.
    const ColorTransform parent(0.5, 1, 1, 1, 0, 100, 0, 0);
    const ColorTransform child(1, 1, 1, 0.5, 20, 0, 0, 0);
    const ColorTransform both = ColorTransform::combine(parent, child);
    const uint32_t px = 0xFF804020;
    EXPECT_EQ(both.apply(px), parent.apply(child.apply(px)));
    // The order matters for red: the child's offset of 20 is halved along with the colour. The
    // other way round, red would be 128/2 + 20 = 84. Blue stays at 32.
    EXPECT_EQ(both.apply(px), 0x7F4AA420u);  // red (128+20)/2 = 74, green 64+100, alpha 127
    // Channels clamp to 0..255.
    EXPECT_EQ(ColorTransform(2, 2, 2, 1, 0, 0, 0, 0).apply(0xFFC0C0C0), 0xFFFFFFFFu);
    // The mask isolates red, where 128 - 255 must stop at 0 and not wrap into a large value.
    EXPECT_EQ(ColorTransform(1, 1, 1, 1, -255, 0, 0, 0).apply(0xFF808080) & 0xFF0000, 0u);

    // Down the tree: the concatenated transform of a nested object.
    auto outer = std::make_shared<Sprite>();
    auto inner = outer->add(std::make_shared<Shape>());
    outer->setColorTransform(parent);
    inner->setColorTransform(child);
    EXPECT_EQ(inner->concatenatedColorTransform(), both);
    // Alpha is the alpha multiplier.
    inner->setAlpha(0.25);
    EXPECT_DOUBLE_EQ(inner->colorTransform().alphaMultiplier, 0.25);
}

TEST(ContainerTest, IndexOperationsAndRefusals) {
    auto c = std::make_shared<Sprite>();
    auto a = c->add(std::make_shared<Sprite>());
    auto b = c->add(std::make_shared<Shape>());
    auto d = c->add(std::make_shared<Shape>());
    a->setName("a");
    // The order goes from a, b, d to b, d, a: the others close the gap. The swap below then gives
    // d, b, a.
    c->setChildIndex(a.get(), 2);
    EXPECT_EQ(c->getChildIndex(a.get()), 2);
    EXPECT_EQ(c->getChildAt(0), b);
    c->swapChildren(b.get(), d.get());
    EXPECT_EQ(c->getChildAt(0), d);
    EXPECT_EQ(c->getChildByName("a"), a);
    EXPECT_TRUE(c->contains(a.get()));
    // Refused: a cycle, a bad index.
    EXPECT_EQ(a->addChild(c), nullptr);
    EXPECT_EQ(c->addChildAt(std::make_shared<Shape>(), 9), nullptr);
    EXPECT_EQ(c->removeChildAt(5), nullptr);
    // Adding a child to another container moves it.
    auto other = std::make_shared<Sprite>();
    other->addChild(b);
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(c->numChildren(), 2);
    c->removeChildren();
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(ContainerTest, StageEventsReachTheWholeSubtree) {
    auto stage = std::make_shared<Stage>();
    auto branch = std::make_shared<Sprite>();
    auto leaf = branch->add(std::make_shared<Shape>());
    std::vector<std::string> log;
    leaf->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log.push_back("leaf on stage"); });
    // The event must fire before the links are cut, so that a listener can still reach the stage
    // while cleaning up.
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        log.push_back(std::string("leaf off stage, still attached: ") + (leaf->stage() ? "yes" : "no"));
    });
    // The leaf was attached before this listener existed, so the only ADDED logged comes from
    // adding the branch itself.
    branch->addEventListener(Event::ADDED,
                             [&](Event& e) { log.push_back(e.target() == branch.get() ? "added" : "?"); });
    stage->addChild(branch);
    stage->removeChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"added", "leaf on stage", "leaf off stage, still attached: yes"}));
}
