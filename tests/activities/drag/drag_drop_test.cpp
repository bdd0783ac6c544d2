// The drag-and-drop engine on its small test page (three pieces wired on
// frame 4, the end action to "fin"), driven by the pointer through the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/activities/drag/drag_world.h"

namespace {

using dragtest::DragWorld;

class DragPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.open("U1/L7P3")) << w.lastError;
    ASSERT_TRUE(w.stepTo(4));
    ASSERT_NE(w.engine(), nullptr);
  }
  std::vector<std::string> slots() { return w.fields().list("suma_arr"); }
  double suma() { return w.fields().number("suma"); }
  rt::Point home(int k) {
    std::string n = std::to_string(k);
    return {w.fields().number("pos" + n + "X"), w.fields().number("pos" + n + "Y")};
  }
  void expectHome(const std::string& piece, int k) {
    EXPECT_EQ(w.obj(piece)->x(), home(k).x) << piece;
    EXPECT_EQ(w.obj(piece)->y(), home(k).y) << piece;
  }
  void expectOn(const std::string& piece) {
    EXPECT_EQ(w.obj(piece)->x(), w.obj(piece + "Target")->x()) << piece;
    EXPECT_EQ(w.obj(piece)->y(), w.obj(piece + "Target")->y()) << piece;
  }
  DragWorld w;
};

TEST_F(DragPage, TheInitFrameStopsRecordsTheHomesAsPlacedAndClearsTheSlots) {
  EXPECT_EQ(w.frame(), 4);
  EXPECT_FALSE(w.root()->isPlaying());
  EXPECT_EQ(home(1).x, 150.25);
  EXPECT_EQ(home(1).y, 200.75);
  EXPECT_EQ(home(3).x, 300.5);
  EXPECT_EQ(slots(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(suma(), 0);
  EXPECT_EQ(w.stage().cursor(), "hand");
  w.step(20);
  EXPECT_EQ(w.frame(), 4);  // it waits for the end action
}

// Where btn1 is let go, by its origin relative to a target's origin: k times
// the reach (the distance at which the two boxes touch) plus e.
struct DropCase {
  const char* what;
  const char* target;
  double kx, ky, ex, ey;
  bool lands;
};

class DropCases : public DragPage, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCases, LandsOrGoesHome) {
  const DropCase& c = GetParam();
  rt::Rect piece = w.obj("btn1")->getBounds(), target = w.obj(c.target)->getBounds();
  double reachX = (piece.w + target.w) / 2, reachY = (piece.h + target.h) / 2;
  w.dropNear("btn1", c.target, c.kx * reachX + c.ex, c.ky * reachY + c.ey);
  EXPECT_EQ(w.stage().cursor(), "auto");
  EXPECT_EQ(w.engine()->dragging(), "");
  if (c.lands) {
    expectOn("btn1");  // snapped fully, not where it was let go
    EXPECT_EQ(w.frameOf("btn1"), 2);
    EXPECT_EQ(w.frameOf("btn1Target"), 2);
    EXPECT_EQ(w.frameOf("audio1"), 2);
    EXPECT_TRUE(w.playing("audio1"));
    EXPECT_EQ(w.label("okk1_mc"), "in");
    EXPECT_EQ(w.label("ok1_mc"), "in");
    EXPECT_EQ(slots(), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(suma(), 1);
    EXPECT_EQ(w.frameOf("audio_nok_mc"), 1);
  } else {
    expectHome("btn1", 1);
    EXPECT_EQ(w.label("audio_nok_mc"), "in");
    EXPECT_TRUE(w.playing("audio_nok_mc"));
    EXPECT_EQ(w.frameOf("btn1"), 1);
    EXPECT_EQ(w.frameOf("btn1Target"), 1);
    EXPECT_EQ(w.frameOf("btn2Target"), 1);
    EXPECT_EQ(w.frameOf("audio1"), 1);
    EXPECT_EQ(suma(), 0);
  }
  EXPECT_EQ(w.frame(), 4);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropCases,
                         ::testing::Values(DropCase{"centre", "btn1Target", 0, 0, 0, 0, true},
                                           DropCase{"corner", "btn1Target", 1, 1, -1, -1, true},
                                           DropCase{"oppositeCorner", "btn1Target", -1, -1, 1, 1, true},
                                           DropCase{"justOutside", "btn1Target", 1, 0, 1, 0, false},
                                           DropCase{"justBelow", "btn1Target", 0, 1, 0, 1, false},
                                           DropCase{"otherTarget", "btn2Target", 0, 0, 0, 0, false},
                                           DropCase{"nowhere", "btn3Target", -3, 2, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DragPage, APressAndReleaseAtHomeIsAMiss) {
  rt::Point p = w.at("btn1");
  w.press("btn1");
  EXPECT_EQ(w.stage().cursor(), "button");
  EXPECT_EQ(w.engine()->dragging(), "btn1");
  w.releaseAt(p.x, p.y);
  expectHome("btn1", 1);
  EXPECT_EQ(w.label("audio_nok_mc"), "in");
  EXPECT_EQ(w.stage().cursor(), "auto");
}

TEST_F(DragPage, ALandedPieceLandsAgainWithoutCountingAndGoesHomeKeepingItsLook) {
  w.dropNear("btn1", "btn1Target");
  w.step(6);
  ASSERT_GT(w.frameOf("audio1"), 2);
  ASSERT_GT(w.frameOf("okk1_mc"), 2);
  // Pressed and let go where it lies: it lands again.
  rt::Point t = w.at("btn1Target");
  w.dragTo("btn1", t.x + 10, t.y - 10);
  expectOn("btn1");
  EXPECT_EQ(w.frameOf("audio1"), 2);
  EXPECT_EQ(w.label("okk1_mc"), "in");
  EXPECT_EQ(w.label("ok1_mc"), "in");
  EXPECT_EQ(suma(), 1);
  EXPECT_EQ(slots(), (std::vector<std::string>{"0", "1", "0"}));
  // Let go elsewhere: home, not the target, placed look and slot kept.
  w.dragTo("btn1", 400, 650);
  expectHome("btn1", 1);
  EXPECT_EQ(w.frameOf("btn1"), 2);
  EXPECT_EQ(w.frameOf("btn1Target"), 2);
  EXPECT_EQ(suma(), 1);
  EXPECT_EQ(w.frame(), 4);
}

TEST_F(DragPage, AReleaseOverAPieceNotPressedRunsThatPiecesDropRule) {
  rt::Point p3 = w.at("btn3");
  w.stage().pointerMove(480, 700);
  w.stage().pointerDown(480, 700);  // on nothing of the activity
  w.moveTo(p3.x, p3.y);
  w.releaseAt(p3.x, p3.y);
  EXPECT_EQ(w.label("audio_nok_mc"), "in");
  expectHome("btn3", 3);
  EXPECT_EQ(suma(), 0);
}

TEST_F(DragPage, TheDraggedPieceGetsItsReleaseWhereverThePointerLetsGo) {
  // Pressed on btn1, let go over btn2 (drawn above it): btn2 runs its drop
  // rule, and btn1 is not left where it was let go.
  rt::Point p2 = w.at("btn2");
  w.press("btn1");
  w.moveTo(p2.x, p2.y);
  w.releaseAt(p2.x, p2.y);
  expectHome("btn1", 1);
  expectHome("btn2", 2);
  EXPECT_EQ(w.engine()->dragging(), "");
  EXPECT_EQ(w.stage().dragged(), nullptr);
  // Let go off the stage: the piece goes home all the same.
  w.press("btn3");
  w.moveTo(2000, -50);
  w.releaseAt(2000, -50);
  expectHome("btn3", 3);
  EXPECT_EQ(w.stage().cursor(), "auto");
}

TEST_F(DragPage, TheEndActionRunsInTheLastDistinctLandingAfterItsSoundAndMarks) {
  w.dropNear("btn1", "btn1Target");
  w.dragTo("btn1", 400, 650);  // back home: its slot stays
  w.dropNear("btn3", "btn3Target");
  EXPECT_EQ(w.frame(), 4);
  w.dropNear("btn2", "btn2Target");
  // Within the handler: the page is on its end label before any frame.
  EXPECT_EQ(w.frame(), 6);
  EXPECT_TRUE(w.root()->isPlaying());
  EXPECT_EQ(w.label("audio2"), "5");  // audio2 starts from its label "5"
  EXPECT_EQ(w.frameOf("audio2"), 5);
  EXPECT_EQ(w.label("okk2_mc"), "in");
  EXPECT_EQ(w.label("ok2_mc"), "in");
  EXPECT_EQ(suma(), 3);
  w.step();
  EXPECT_EQ(w.frame(), 7);
  EXPECT_EQ(w.label("audio_final_mc"), "in");
}

TEST_F(DragPage, PiecesTakeNoDragOnceThePageMovedOn) {
  w.dropNear("btn1", "btn1Target");
  w.dropNear("btn2", "btn2Target");
  w.dropNear("btn3", "btn3Target");
  ASSERT_EQ(w.frame(), 6);
  rt::Point before = w.at("btn1");
  w.dragTo("btn1", 100, 650);
  EXPECT_EQ(w.at("btn1").x, before.x);
  EXPECT_EQ(w.at("btn1").y, before.y);
  EXPECT_EQ(w.frameOf("audio_nok_mc"), 1);
  EXPECT_EQ(w.engine()->dragging(), "");
  // On the report frame a landing sends no second report.
  ASSERT_TRUE(w.stepTo(10));
  ASSERT_EQ(w.reports(), 1u);
  w.dropNear("btn1", "btn1Target", 0, 0);
  w.dragTo("btn2", 100, 650);
  w.dropNear("btn2", "btn2Target");
  w.step(30);
  EXPECT_EQ(w.frame(), 10);
  EXPECT_EQ(w.reports(), 1u);
}

TEST_F(DragPage, PlayMovesThePageOnAndThePiecesStopTakingDrags) {
  w.click("pause_btn");
  w.click("play_btn");
  w.step();
  EXPECT_EQ(w.frame(), 5);
  rt::Point before = w.at("btn1");
  w.dragTo("btn1", 600, 200);
  EXPECT_EQ(w.at("btn1").x, before.x);
  EXPECT_EQ(w.frameOf("btn1Target"), 1);
  // Resting clips stayed at rest.
  EXPECT_EQ(w.frameOf("audio1"), 1);
  EXPECT_EQ(w.frameOf("okk1_mc"), 1);
  EXPECT_FALSE(w.playing("audio_nok_mc"));
}

TEST_F(DragPage, ADragHeldWhenThePageIsPausedGoesHome) {
  w.press("btn1");
  w.moveTo(500, 500);
  w.page()->pausa();
  expectHome("btn1", 1);
  EXPECT_EQ(w.stage().dragged(), nullptr);
  EXPECT_EQ(w.stage().cursor(), "auto");
  w.releaseAt(500, 500);
  expectHome("btn1", 1);
  EXPECT_EQ(w.frameOf("audio_nok_mc"), 1);
}

TEST_F(DragPage, TheDragStartIsCutTowardZero) {
  struct { double x, y, cutX, cutY; } cases[] = {{-12.7, 12.7, -12, 12}, {0.9, -0.9, 0, 0}, {300.5, -300.5, 300, -300}};
  for (const auto& c : cases) {
    w.obj("btn1")->setX(c.x);
    w.obj("btn1")->setY(c.y);
    ASSERT_TRUE(w.root()->callMethod("getPos", "btn1"));
    EXPECT_EQ(w.fields().number("xpos"), c.cutX) << c.x;
    EXPECT_EQ(w.fields().number("ypos"), c.cutY) << c.y;
  }
}

TEST_F(DragPage, TheOperationsKeepThePagesNames) {
  // The release operation called by name runs the drop rule for that piece.
  w.obj("btn3")->setX(w.obj("btn3Target")->x() + 30);
  w.obj("btn3")->setY(w.obj("btn3Target")->y());
  ASSERT_TRUE(w.root()->callMethod("stopdrag", "btn3"));
  expectOn("btn3");
  EXPECT_EQ(slots(), (std::vector<std::string>{"1", "0", "0"}));
  EXPECT_TRUE(w.root()->hasMethod("dragObjek"));
  EXPECT_TRUE(w.root()->hasMethod("startdrag"));
}

TEST_F(DragPage, TheCursorEndsWithThePage) {
  ASSERT_EQ(w.stage().cursor(), "hand");
  ASSERT_TRUE(w.click("btnUnload"));
  w.step(3);
  EXPECT_EQ(w.movie(), nullptr);
  EXPECT_EQ(w.stage().cursor(), "auto");
}

}  // namespace
