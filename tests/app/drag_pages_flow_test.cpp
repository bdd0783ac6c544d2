// The drag-and-drop pages whose lessons' earlier pages are built, reached as a
// child reaches them from the unit menu and played to their hand-over.
#include <gtest/gtest.h>

#include <string>

#include "activities/drag/drag_activity.h"
#include "player/page_player.h"
#include "tests/app/course_flow.h"

namespace {

class DragPageFlow : public flowtest::CourseFlow {
 protected:
  // Waits for the shown page's wait on its stop frame, then drags every
  // piece of that stop onto its target with the pointer.
  void dropEveryPiece(int stopFrame) {
    ASSERT_TRUE(stepUntil([&] {
      rt::Movie* m = shownMovie();
      return m && m->root()->currentFrame() == stopFrame;
    }, 60000));
    rt::Clip* root = shownMovie()->root();
    auto* engine = dynamic_cast<drag::DragDropActivity*>(player::pagePlayerOf(*shownMovie())->activity());
    ASSERT_NE(engine, nullptr);
    rt::Stage& stage = driver.stage();
    EXPECT_EQ(stage.cursor(), "hand");
    for (const drag::DragPiece& p : engine->table().stops.at(0).pieces) {
      rt::Point from = root->getChildByName(p.piece)->localToGlobal({0, 0});
      rt::Point to = root->getChildByName(p.target)->localToGlobal({0, 0});
      stage.pointerMove(from.x, from.y);
      stage.pointerDown(from.x, from.y);
      EXPECT_EQ(stage.cursor(), "button") << p.piece;
      stage.pointerMove(to.x + 3, to.y + 3);
      stage.pointerUp(to.x + 3, to.y + 3);
      EXPECT_EQ(stage.cursor(), "auto") << p.piece;
    }
  }
};

TEST_F(DragPageFlow, LessonOnesFifthPageFromItsPageButtonToPageSix) {
  start();
  login();
  toUnitMenu();
  openFromPageOne(1, 5);
  dropEveryPiece(431);
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P6"; }, 60000));
  expectOneReportOf("5");
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "5");
  // The hand cursor the page set ended with it.
  EXPECT_EQ(driver.stage().cursor(), "auto");
}

TEST_F(DragPageFlow, LessonThreeOpensOnItsDragPageWhichHandsOverToPageTwo) {
  startWithLessonsOpen({3});
  ASSERT_TRUE(driver.click("shell.btn_leccion3"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L3P1"; }, 200));
  dropEveryPiece(1950);
  // Page 2 is shown when built, or its failed load shows the unit menu.
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L3P2" || (!shownMovie() && scene() == "unidad1"); }, 60000));
  expectOneReportOf("1");
  EXPECT_EQ(driver.stage().cursor(), "auto");
}

}  // namespace
