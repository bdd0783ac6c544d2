// Pick-one pages reached as a child reaches them: lessons 2 and 4 open on
// theirs from the unit menu's lesson button, L2P9 and L4P6 through page 1's
// page buttons. The child touches a wrong option, then the right one at each
// wait; the page reports and hands over.
#include <gtest/gtest.h>

#include "tests/app/pick_one_flow.h"

namespace {

using flowtest::PickOnePageFlow;

TEST_F(PickOnePageFlow, LessonFourOpensOnItsLabelTablePageWhichTheChildAnswersToPageTwo) {
  startWithLessonsOpen({4});
  ASSERT_TRUE(opensOnItsFirstPage(4));
  EXPECT_EQ(shell().session().v_id_moduloApp, "904");
  answerWrongFirst(2257, "seleccionMal_btn_84", page()->frameOfLabel("p1").value_or(0));
  answerRight({2257, 2306, 2364, 2418, 2483, 2554, 2606, 2655, 2694, 2743}, {"seleccionBien_btn_86"});
  EXPECT_EQ(recorded("registraTiempo"), 0u);
  ASSERT_TRUE(playsOnTo("L4P2"));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1");
  ASSERT_FALSE(shell().avancePaginasTags.empty());
  EXPECT_EQ(shell().avancePaginasTags.back(), "L4P1");
}

TEST_F(PickOnePageFlow, LessonFoursPageButtonSixShowsTheOwnFeedbackPageWhichHandsOverToPageSeven) {
  startWithLessonsOpen({4});
  ASSERT_TRUE(opensOnItsFirstPage(4));
  ASSERT_TRUE(pageButtonShows(6, "L4P6"));
  answerWrongFirst(580, "S_109", page()->frameOfLabel("p1").value_or(0));
  answerRight({580, 688, 778, 896, 990, 1093}, {"S_113", "S_122", "S_129", "S_136", "S_144", "S_150"});
  ASSERT_TRUE(playsOnTo("L4P7"));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(shell().avancePaginasTags.back(), "L4P6");
}

TEST_F(PickOnePageFlow, LessonTwoOpensOnItsDirectJumpPageWhoseRightAnswersLeadToPageTwo) {
  startWithLessonsOpen({2});
  ASSERT_TRUE(opensOnItsFirstPage(2));
  EXPECT_EQ(shell().session().v_id_moduloApp, "902");
  // The wrong touch plays the question's wrong segment, which asks it again.
  answerWrongFirst(2226, "S_224", 2117);
  answerRight({2226, 2395, 2564, 2730, 2902, 3087}, {"S_233", "S_244", "S_246", "S_261", "S_265", "S_281"});
  ASSERT_TRUE(playsOnTo("L2P2"));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1");
  EXPECT_EQ(shell().avancePaginasTags.back(), "L2P1");
}

TEST_F(PickOnePageFlow, LessonTwosPageButtonNineShowsTheCatsPageWhichReportsAndHandsOver) {
  startWithLessonsOpen({2});
  ASSERT_TRUE(opensOnItsFirstPage(2));
  ASSERT_TRUE(pageButtonShows(9, "L2P9"));
  answerWrongFirst(437, "S_280", page()->frameOfLabel("p1P9").value_or(0));
  answerRight({437, 495, 587, 664, 727, 780, 848}, {"S_284", "S_297", "S_299", "S_307", "S_315", "S_323", "S_331"});
  ASSERT_TRUE(playsOnTo("L2P10"));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(shell().avancePaginasTags.back(), "L2P9");
}

}  // namespace
