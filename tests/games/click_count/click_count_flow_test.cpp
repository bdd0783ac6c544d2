// L7P8 and L3P8 played through on the page test host as a child plays them:
// five rounds of six clicks, a wrong and then a right answer each, the report
// and the hand-over. (L1P10 is reached from the unit menu in the app's flows.)
#include <gtest/gtest.h>

#include "tests/games/click_count/click_count_world.h"

namespace {

using namespace clickcounttest;

class ClickCountFlow : public ::testing::TestWithParam<PageClasses> {};

TEST_P(ClickCountFlow, FiveRoundsAWrongThenARightAnswerEachOneReportAndTheHandOver) {
  const PageClasses& p = GetParam();
  World w;
  ASSERT_TRUE(w.openPage(p)) << w.lastError;
  for (int k = 1; k <= 5; ++k) ASSERT_TRUE(w.playRound(k)) << "round " << k;
  EXPECT_EQ(w.frameOf("premio_estrella_mc"), 6);
  ASSERT_TRUE(w.stepTo(p.report));
  w.step(30);
  EXPECT_EQ(w.frame(), p.report) << "the report frame waits for the platform";
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">" + p.nombrePaso + "<"), std::string::npos);
  w.answer(0, playertest::timeAnswer(p.nombrePaso.c_str()));
  w.driver.settle();
  w.step(3);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas " + p.tag);
  EXPECT_EQ(w.host.calls[1], "goMovie " + p.next);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, p.nombrePaso);
  EXPECT_EQ(w.http.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pages, ClickCountFlow, ::testing::Values(kL7P8, kL3P8),
                         [](const auto& info) { return info.param.tag; });

}  // namespace
