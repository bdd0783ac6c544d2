// The dodge-and-collect page L8P10 played through on the page test host: the
// introduction and demonstration to the start screen, a run the clock ends,
// the closing frames, the time report and the hand-over to L8P11.
#include "tests/games/dodge/dodge_world.h"

#include <gtest/gtest.h>

namespace {

using namespace dodgetest;

TEST(DodgeFlow, ARunEndedByTimeReportsPageTenAndHandsOverToPageEleven) {
  DataDir dir;
  World w(dir.path());
  ASSERT_TRUE(w.openGame()) << w.lastError;
  ASSERT_TRUE(w.stepTo(kStartScreen));
  w.step(48);
  EXPECT_EQ(w.frame(), kStartScreen) << "the start screen waits";
  w.pointerTo(700);  // low on the page, where the child keeps the hero
  ASSERT_TRUE(w.click("mess_mc.btn_start"));
  ASSERT_TRUE(w.stepTo(kTheEnd, 180 * 24 + 48));
  EXPECT_EQ(w.text("info_mc.txt"), "The End");
  ASSERT_TRUE(w.stepTo(kReport));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">10<"), std::string::npos);
  w.answer(0, playertest::timeAnswer("1,10"));
  w.driver.settle();
  w.step(2);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas L8P10");
  EXPECT_EQ(w.host.calls[1], "goMovie L8P11");
  EXPECT_EQ(w.tag(), "L8P11");
}

}  // namespace
