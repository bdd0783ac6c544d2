/*
 * Builds small display trees on an 800x600 stage and checks where things end up after offsets,
 * scale, rotation and skew. The bounds tests come first, since hitTestObject compares bounds in
 * stage space and the drop tests rely on that comparison. The drag tests feed pointer moves,
 * presses and releases straight into the stage and then read the piece's position in its parent's
 * coordinates. Expected numbers are worked out by hand from the offsets of the containers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/clip.h"
#include "runtime/display.h"
#include "runtime/stage.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The offset goes into the drawing; the shape's own x and y stay untouched, so bounds have to come
// from the drawn content.
std::shared_ptr<rt::Shape> boxShape(double x, double y, double w, double h) {
  auto s = std::make_shared<rt::Shape>();
  s->graphics.beginFill(0x336699);
  s->graphics.drawRect(x, y, w, h);
  s->graphics.endFill();
  return s;
}

// A clip (container) holding one filled box at its origin.
std::shared_ptr<rt::Clip> boxClip(double w, double h) {
  auto c = std::make_shared<rt::Clip>();
  c->addChild(boxShape(0, 0, w, h));
  return c;
}

// The sides go through sines, cosines and products, so they are compared with a small tolerance
// instead of exactly.
void expectRect(const rt::Rect& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.w, w, 1e-9);
  EXPECT_NEAR(r.h, h, 1e-9);
}

// The clock is declared before the stage because members are built in that order and the stage is
// constructed from it.
struct GeometryFixture : ::testing::Test {
  rt::TestClock clock;
  rt::Stage stage{clock, 800, 600};
};

TEST_F(GeometryFixture, BoundsGoThroughEveryAncestorIncludingSkew) {
  auto outer = std::make_shared<rt::Clip>();
  outer->setX(100);
  outer->setScaleX(2);
  stage.addChild(outer);
  auto inner = std::make_shared<rt::Clip>();
  inner->setY(10);
  inner->setSkewY(45);  // leans the x axis: a point (x, 0) moves down by x
  outer->addChild(inner);
  inner->addChild(boxShape(0, 0, 10, 20));
  // Inner corners (0,0) (10,0) (0,20) (10,20) -> skewY 45: (0,0) (7.07,7.07) (0,20) (7.07,27.07)
  // then y + 10, then x * 2 + 100.
  double c = std::cos(45 * kDeg) * 10, s = std::sin(45 * kDeg) * 10;
  // Without an argument the bounds are in stage space: x from 100 to 114.14, y from 10 to 37.07.
  // Measured in outer, its scale and offset drop out; measured in inner itself, the skew does too.
  expectRect(inner->getBounds(), 100, 10, 2 * c, 20 + s);
  expectRect(inner->getBounds(outer.get()), 0, 10, c, 20 + s);
  expectRect(inner->getBounds(inner.get()), 0, 0, 10, 20);
}

TEST_F(GeometryFixture, InvisibleAndTransparentChildrenStillCountInBounds) {
  auto parent = std::make_shared<rt::Clip>();
  stage.addChild(parent);
  parent->addChild(boxShape(0, 0, 10, 10));
  auto hidden = boxShape(50, 50, 10, 10);
  hidden->visible = false;
  parent->addChild(hidden);
  auto clear = boxShape(-20, 0, 5, 5);
  clear->alpha = 0;
  parent->addChild(clear);
  // The three boxes span x from -20 to 60 and y from 0 to 60, hence 80 by 60. Leaving out the
  // hidden one would give 30 by 10.
  expectRect(parent->getBounds(), -20, 0, 80, 60);
  // A hidden hit box still collides.
  auto other = boxShape(55, 55, 2, 2);
  stage.addChild(other);
  EXPECT_TRUE(hidden->hitTestObject(*other));
}

struct OverlapCase {
  const char* name;
  double bx, by;  // position of the second box (20x20) in its own, offset container
  bool overlap;
};

class HitTestObject : public GeometryFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(HitTestObject, ComparesStageBoundsAcrossContainers) {
  const auto& c = GetParam();
  auto left = std::make_shared<rt::Clip>();
  left->setX(100);
  stage.addChild(left);
  auto a = boxClip(20, 20);
  left->addChild(a);  // stage 100..120
  auto right = std::make_shared<rt::Clip>();
  right->setX(50);
  right->setScaleX(0.5);
  stage.addChild(right);
  auto b = boxClip(40, 20);  // 20 wide on stage
  // The container halves bx before adding its offset: 90 lands at 50 + 45 = 95. by is not scaled.
  b->setX(c.bx);
  b->setY(c.by);
  right->addChild(b);
  // Asked both ways round, because the answer must not depend on which box does the asking.
  EXPECT_EQ(a->hitTestObject(*b), c.overlap);
  EXPECT_EQ(b->hitTestObject(*a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTestObject,
                         ::testing::Values(OverlapCase{"apart", 0, 0, false},        // stage 50..70
                                           OverlapCase{"overlapping", 90, 5, true},  // stage 95..115
                                           OverlapCase{"touching_edge", 60, 0, true},
                                           OverlapCase{"below", 100, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryFixture, HitTestPointByShapeOrByBounds) {
  auto e = std::make_shared<rt::Shape>();
  e->graphics.beginFill(0xFF0000);
  e->graphics.drawEllipse(0, 0, 100, 100);
  e->graphics.endFill();
  e->setX(200);
  stage.addChild(e);
  EXPECT_TRUE(e->hitTestPoint(250, 50, true));
  // The centre is at (250, 50) with radius 50. This point is 47 away on both axes, about 66 in
  // all, so it is outside the ellipse but inside its box.
  EXPECT_FALSE(e->hitTestPoint(203, 3, true));  // the ellipse's empty corner
  EXPECT_TRUE(e->hitTestPoint(203, 3, false));
  EXPECT_FALSE(e->hitTestPoint(150, 50, false));
}

TEST_F(GeometryFixture, LocalAndGlobalPointsRoundTripThroughRotationAndSkew) {
  auto a = std::make_shared<rt::Clip>();
  a->setX(40);
  a->setY(-7);
  a->setRotation(30);
  a->setScaleY(1.5);
  stage.addChild(a);
  auto b = std::make_shared<rt::Clip>();
  b->setSkewX(20);
  b->setX(5);
  a->addChild(b);
  rt::Point p{12.5, -3};
  rt::Point g = b->localToGlobal(p);
  rt::Point back = b->globalToLocal(g);
  EXPECT_NEAR(back.x, p.x, 1e-9);
  EXPECT_NEAR(back.y, p.y, 1e-9);
  rt::Point origin = a->localToGlobal({0, 0});
  EXPECT_NEAR(origin.x, 40, 1e-12);
  EXPECT_NEAR(origin.y, -7, 1e-12);
  rt::Point unitX = a->localToGlobal({1, 0});
  // Scaling y leaves the x axis alone, so the unit step keeps length 1 and shows the rotation by
  // itself.
  EXPECT_NEAR(unitX.x - 40, std::cos(30 * kDeg), 1e-12);
  EXPECT_NEAR(unitX.y + 7, std::sin(30 * kDeg), 1e-12);
}

// A piece dragged with its origin on the pointer and let go over its target:
// the release reaches the piece under the pointer, which tests its bounds
// against the target's.
TEST_F(GeometryFixture, DragAndDropOntoATarget) {
  auto page = std::make_shared<rt::Clip>();
  page->setX(10);
  page->setY(10);
  stage.addChild(page);
  auto target = boxClip(40, 40);
  target->name = "btn1Target";
  target->setX(400);
  target->setY(300);
  page->addChild(target);
  auto piece = boxClip(40, 40);
  piece->name = "btn1";
  piece->setX(50);
  piece->setY(50);
  // Makes the piece itself the pointer's target instead of the box drawn inside it.
  piece->mouseChildren = false;
  page->addChild(piece);

  std::vector<std::string> log;
  bool landed = false;
  piece->addEventListener(rt::EventType::MouseDown, "startdrag", [&](rt::Event& e) {
    log.push_back("down " + e.currentTarget->name);
    stage.startDrag(*e.currentTarget, true);
  });
  piece->addEventListener(rt::EventType::MouseUp, "stopdrag", [&](rt::Event& e) {
    log.push_back("up " + e.currentTarget->name);
    stage.stopDrag();
    // The target is found by name, "btn1" plus "Target", among the page's children. landed is
    // assigned on every release, so the later miss turns it back to false.
    landed = e.currentTarget->hitTestObject(*page->getChildByName(e.currentTarget->name + "Target"));
  });

  stage.pointerMove(70, 70);
  stage.pointerDown(70, 70);
  ASSERT_EQ(stage.dragged(), piece.get());
  // Locking to the pointer makes the piece jump from 50 to 70 - 10 = 60, the 10 being the page's
  // own offset.
  EXPECT_NEAR(piece->x(), 60, 1e-9);  // its origin on the pointer, in the page's coordinates
  stage.pointerMove(300, 200);
  stage.pointerMove(415, 315);
  // 415 - 10 = 405, so the piece covers 405..445 and overlaps the target's 400..440; the same
  // holds in y.
  EXPECT_NEAR(piece->x(), 405, 1e-9);
  EXPECT_NEAR(piece->y(), 305, 1e-9);
  stage.pointerUp(415, 315);
  EXPECT_EQ(stage.dragged(), nullptr);
  EXPECT_TRUE(landed);
  EXPECT_EQ(log, (std::vector<std::string>{"down btn1", "up btn1"}));
  stage.pointerMove(600, 500);
  EXPECT_NEAR(piece->x(), 405, 1e-9);  // no longer follows

  // A second drop far from the target misses.
  stage.pointerMove(415, 315);
  // The piece stayed where it was dropped, with its corner on this point, so the press picks it up
  // again.
  stage.pointerDown(415, 315);
  stage.pointerMove(100, 100);
  stage.pointerUp(100, 100);
  EXPECT_FALSE(landed);
}

TEST_F(GeometryFixture, DragKeepsTheGrabOffsetAndHonoursBounds) {
  auto piece = boxClip(40, 40);
  piece->setX(100);
  piece->setY(100);
  stage.addChild(piece);
  stage.pointerMove(110, 120);
  // Without the lock the grab point is kept: the pointer is 10 right and 20 below the origin, so
  // moving to (210, 220) puts the piece at (200, 200).
  stage.startDrag(*piece, false);
  stage.pointerMove(210, 220);
  EXPECT_NEAR(piece->x(), 200, 1e-9);
  EXPECT_NEAR(piece->y(), 200, 1e-9);
  rt::Rect lane{0, 0, 300, 0};  // a horizontal lane at y 0
  // Starts a new drag while the first is still on, and the new settings take over. The pointer's
  // 500 is held to 300, and its 90 to 0 because the lane has no height.
  stage.startDrag(*piece, true, &lane);
  stage.pointerMove(500, 90);
  EXPECT_NEAR(piece->x(), 300, 1e-9);
  EXPECT_NEAR(piece->y(), 0, 1e-9);
  stage.stopDrag();
}

TEST_F(GeometryFixture, ReleaseGoesToTheObjectUnderThePointerNotThePressedOne) {
  auto a = boxClip(50, 50);
  auto b = boxClip(50, 50);
  b->setX(100);
  stage.addChild(a);
  stage.addChild(b);
  std::vector<std::string> log;
  for (auto* o : {a.get(), b.get()}) {
    std::string n = o == a.get() ? "a" : "b";
    // n is captured by value because it ends with each pass of the loop, while the log outlives
    // both listeners.
    o->addEventListener(rt::EventType::MouseUp, "up", [&log, n](rt::Event&) { log.push_back("up " + n); });
    o->addEventListener(rt::EventType::Click, "click", [&log, n](rt::Event&) { log.push_back("click " + n); });
  }
  stage.pointerDown(10, 10);
  stage.pointerUp(120, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"up b"}));
}

}  // namespace
