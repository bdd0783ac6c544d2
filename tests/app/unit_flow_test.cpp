// Each lesson whose pages are all built, played through by the scripted
// child from its menu button, then its quiz.
#include <gtest/gtest.h>

#include "tests/app/unit_flow.h"

namespace {

class LessonFlow : public flowtest::UnitFlow {};

TEST_F(LessonFlow, LessonTwoFromItsButtonThroughEveryPageToItsQuiz) {
  startWithLessonsOpen({2});
  playLesson(2);
  if (HasFatalFailure()) return;
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2,3,4,5,6,7,8,9,10,11,12");
  EXPECT_GT(kid.wrongAnswers(), 0);
  playQuiz(2);
}

}  // namespace
