// The click-count page of lesson 1, reached as a child reaches it from the
// unit menu, played through its five rounds to its report and hand-over.
#include <gtest/gtest.h>

#include <string>

#include "games/click_count/click_count_game.h"
#include "player/page_player.h"
#include "tests/app/course_flow.h"

namespace {

class ClickCountPageFlow : public flowtest::CourseFlow {
 protected:
  click_count::ClickCountGame* game() {
    rt::Movie* m = shownMovie();
    player::PagePlayer* p = m ? player::pagePlayerOf(*m) : nullptr;
    return p ? dynamic_cast<click_count::ClickCountGame*>(p->activity()) : nullptr;
  }
  int pageFrame() { return shownMovie() ? shownMovie()->root()->currentFrame() : 0; }
  rt::Clip* ofClass(const std::string& cls) {
    rt::DisplayObject* o = driver.findByClass(cls);
    return o ? o->asClip() : nullptr;
  }
  // Six clicks on the figure at the round's click stop, a wrong answer, the
  // question asked again, then the right one.
  void playRound(const click_count::Round& r, const std::string& question) {
    ASSERT_TRUE(stepUntil([&] { return pageFrame() == r.clickStop; }, 5000));
    for (int k = 0; k < 6; ++k) {
      ASSERT_TRUE(driver.click(ofClass("mono2copia3_78"))) << k;
      driver.step(3);
    }
    rt::Clip* q = ofClass(question);
    ASSERT_NE(q, nullptr);
    const int stop = *q->frameOfLabel("mal") - 1;
    auto asks = [&] { return q->currentFrame() == stop && !q->isPlaying(); };
    ASSERT_TRUE(stepUntil(asks, 300));
    ASSERT_TRUE(driver.click(ofClass("p1_opcion1_mccopia_128")));
    driver.step();
    ASSERT_TRUE(stepUntil(asks, 300));
    ASSERT_TRUE(driver.click(ofClass("p1_opcion1_mc_97")));
    ASSERT_TRUE(stepUntil([&] { return pageFrame() == r.wait + 1; }, 300));
  }
};

TEST_F(ClickCountPageFlow, LessonOnesTenthPageFromItsPageButtonToPageEleven) {
  start();
  login();
  toUnitMenu();
  openFromPageOne(1, 10);
  ASSERT_NE(game(), nullptr);
  const std::string questions[] = {"pregunta1_mccopia2_88", "pregunta2_mc_102", "pregunta3_mc_110", "pregunta4_mc_117",
                                   "pregunta5_mccopia_123"};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("round " + std::to_string(k + 1));
    playRound(game()->table().rounds[k], questions[k]);
  }
  ASSERT_TRUE(stepUntil([&] { return pageFrame() == 890; }, 5000)) << "the frame between the report and the next page";
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P11"; }, 5000));
  expectOneReportOf("10");
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "10");
}

}  // namespace
