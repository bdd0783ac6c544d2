// The test driver's pointer moves: onto an object (roll-over), a drag from one
// object onto another, and instances found by their behaviour class.
#include "runtime/driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/movie.h"
#include "symbols.h"

namespace {

struct Board : ::testing::Test {
  rt::Driver d;
  std::vector<std::string> log;

  // A 50x50 box at (x, y) on the stage whose pointer events are logged.
  std::shared_ptr<rt::Clip> box(const std::string& name, double x, double y) {
    auto c = std::static_pointer_cast<rt::Clip>(rt::instantiate(testsym::box(1, 50, 50, name), nullptr));
    c->name = name;
    c->setX(x);
    c->setY(y);
    const std::pair<rt::EventType, const char*> kinds[] = {{rt::EventType::RollOver, "over"},
                                                           {rt::EventType::RollOut, "out"},
                                                           {rt::EventType::MouseDown, "down"},
                                                           {rt::EventType::MouseUp, "up"},
                                                           {rt::EventType::Click, "click"}};
    for (const auto& [type, word] : kinds) {
      std::string entry = std::string(word) + " " + name;
      c->addEventListener(type, "log", [this, entry](rt::Event&) { log.push_back(entry); });
    }
    d.stage().addChild(c);
    return c;
  }
};

using Log = std::vector<std::string>;

TEST_F(Board, MovingOntoObjectsRollsOutOfOneAndOverTheNextEachTime) {
  box("a", 0, 0);
  box("b", 100, 0);
  EXPECT_TRUE(d.moveOnto("a"));
  EXPECT_TRUE(d.moveOnto("a"));  // still over it: nothing new
  EXPECT_TRUE(d.moveOnto("b"));
  EXPECT_TRUE(d.moveOnto("a"));
  EXPECT_EQ(log, (Log{"over a", "out a", "over b", "out b", "over a"}));
}

TEST_F(Board, NoMoveOntoACoveredOrMissingObject) {
  box("under", 0, 0);
  box("cover", 0, 0);
  EXPECT_FALSE(d.moveOnto("under"));
  EXPECT_FALSE(d.moveOnto("nowhere"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(d.stage().pointerIsDown());
}

TEST_F(Board, ADraggedPieceFollowsThePointerOntoTheTargetAndTakesTheRelease) {
  auto piece = box("piece", 0, 0);
  auto target = box("target", 300, 200);
  d.stage().setChildIndex(piece.get(), d.stage().numChildren() - 1);  // the piece passes over the target
  int moves = 0;
  piece->addEventListener(rt::EventType::MouseDown, "drag", [&](rt::Event&) { d.stage().startDrag(*piece, false); });
  piece->addEventListener(rt::EventType::MouseUp, "drop", [&](rt::Event&) {
    d.stage().stopDrag();
    log.push_back(piece->hitTestObject(*target) ? "dropped on target" : "dropped off target");
  });
  d.stage().addEventListener(rt::EventType::MouseMove, "moves", [&](rt::Event&) { ++moves; });
  ASSERT_TRUE(d.drag("piece", "target", 5));
  EXPECT_EQ(moves, 6);  // onto the piece, then five steps
  // Pressed and released on the same object: that is also a click.
  EXPECT_EQ(log, (Log{"over piece", "down piece", "up piece", "dropped on target", "click piece"}));
  EXPECT_EQ(d.stage().dragged(), nullptr);
  // Pressed at its centre and let go at the target's: its origin moved by as much.
  EXPECT_DOUBLE_EQ(piece->x(), 300);
  EXPECT_DOUBLE_EQ(piece->y(), 200);
}

TEST_F(Board, AReleaseOverAnotherObjectReachesItButClicksNeither) {
  box("from", 0, 0);
  box("to", 200, 0);
  ASSERT_TRUE(d.drag("from", "to"));
  EXPECT_EQ(log, (Log{"over from", "down from", "out from", "over to", "up to"}));
}

TEST_F(Board, NoDragFromACoveredPieceOrOntoAMissingTarget) {
  box("piece", 0, 0);
  box("cover", 0, 0);
  box("target", 200, 0);
  EXPECT_FALSE(d.drag("piece", "target"));
  EXPECT_FALSE(d.drag("cover", "nowhere"));
  EXPECT_FALSE(d.drag("nowhere", "target"));
  EXPECT_TRUE(log.empty());
}

TEST(DriverFind, UnnamedInstancesAreFoundByTheirClassInDisplayOrder) {
  rt::Driver d;
  auto classed = [](const std::string& id, const std::string& cls) {
    auto s = testsym::box(1, 10, 10, id);
    s->className = cls;
    return s;
  };
  auto inner = testsym::clip(1, "inner");
  inner->placements.push_back(testsym::place(classed("deep", "pieza"), "", 1, 1, 1));
  auto page = testsym::clip(1, "page");
  page->placements.push_back(testsym::place(classed("first", "pieza"), "", 1, 1, 1));
  page->placements.push_back(testsym::place(inner, "holder", 1, 1, 2));
  page->placements.push_back(testsym::place(classed("check", "S_57"), "", 1, 1, 3));
  auto root = rt::instantiate(page, nullptr);
  d.stage().addChild(root);

  rt::DisplayObject* first = d.findByClass("pieza");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->symbol()->id, "first");
  auto all = d.allOfClass("pieza");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->symbol()->id, "deep");
  ASSERT_NE(d.findByClass("S_57"), nullptr);
  EXPECT_EQ(d.findByClass("S_57")->symbol()->id, "check");
  EXPECT_EQ(d.findByClass("S_58"), nullptr);
  EXPECT_EQ(d.findByClass(""), nullptr);  // objects without a class are not "of" the empty class
}

}  // namespace
