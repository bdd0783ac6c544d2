// The whole course headless: the real shell, player and quiz packages on one
// stage, talking to the stand-in platform in process through the scripted
// transport, driven by clicks and frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <cairo.h>

#include "runtime/backends/cairo_renderer.h"
#include "tests/app/course_flow.h"
#include "tests/app/screens.h"
#include "tests/font_caches.h"

namespace {

using flowtest::CourseFlow;
using flowtest::Screens;
namespace fs = std::filesystem;

TEST_F(CourseFlow, ALessonFromItsMenuButtonReportsEachPageAndHandsOver) {
  start();
  course->context().random->seed(4);
  login();
  toUnitMenu();
  ASSERT_TRUE(driver.click("shell.btn_leccion1"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P1"; }, 200));
  EXPECT_EQ(scene(), "LOAD");
  // The load scene's caption does not show through the page.
  ASSERT_NE(driver.find("shell.load_texto"), nullptr);
  EXPECT_FALSE(driver.find("shell.load_texto")->visible);
  EXPECT_EQ(shell().session().idUsuarioApp, "501");
  EXPECT_EQ(shell().session().v_id_moduloApp, "901");
  // Page 1 plays to its report; the platform records it and page 2 follows.
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P2"; }, 40000));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1");
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P3"; }, 40000));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2");
  // Page 3 hands over to page 4, the mouse chase: in each of its nine rounds
  // the child hits the mice as they come up, four times, and touches the
  // question's right picture.
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P4"; }, 40000));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2,3");
  rt::Movie* chase = shownMovie();
  rt::Clip* page = chase->root();
  auto mouseUp = [&]() -> rt::DisplayObject* {
    for (int k = 1; k <= 4; ++k)
      if (rt::DisplayObject* m = page->find("raton" + std::to_string(k)); m && m->asClip()->currentFrame() >= 11) return m;
    return nullptr;
  };
  const int chaseFrames[] = {506, 521, 536, 551, 566, 581, 597, 612, 628};
  const int stopFrames[] = {516, 531, 546, 561, 576, 592, 607, 623, 638};
  for (int k = 0; k < 9; ++k) {
    ASSERT_TRUE(stepUntil([&] { return page->currentFrame() == chaseFrames[k]; }, 2000)) << k + 1;
    for (int hits = 0; hits < 4; ++hits) {
      ASSERT_TRUE(stepUntil([&] { return mouseUp() != nullptr; }, 400)) << k + 1;
      ASSERT_TRUE(driver.click(mouseUp())) << k + 1;
    }
    ASSERT_TRUE(stepUntil([&] { return page->currentFrame() == stopFrames[k]; }, 200)) << k + 1;
    std::string question = "p" + std::to_string(k + 1);
    rt::DisplayObject* right = page->find(question + "a");
    if (right->className() == "pregunta1b_mc_96") right = page->find(question + "b");
    ASSERT_TRUE(driver.click(right)) << k + 1;
  }
  ASSERT_TRUE(stepUntil([&] { return page->currentFrame() > stopFrames[8]; }, 200));
  EXPECT_EQ(chase->fields().number("puntaje"), 900);
  // Its report carries page number 4, and page 5 follows.
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P5"; }, 2000));
  EXPECT_EQ(recorded("registraTiempo"), 4u);
  const auto& reports = platform->requests();
  auto last = std::find_if(reports.rbegin(), reports.rend(), [](const auto& r) { return r.operation == "registraTiempo"; });
  ASSERT_NE(last, reports.rend());
  EXPECT_NE(last->body.find("<nombre_paso xsi:type=\"xsd:string\">4</nombre_paso>"), std::string::npos);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2,3,4");
  EXPECT_EQ(shell().avancePaginasTags.back(), "L1P4");
  // Back from page 5: the unit menu shows again, asking the platform anew.
  driver.step(24);
  std::size_t before = recorded("obtieneDatosModulo");
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btnUnload")));
  ASSERT_TRUE(stepUntil([&] { return scene() == "unidad1"; }, 200));
  EXPECT_EQ(shownMovie(), nullptr);
  ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameUnitMedal; }));
  EXPECT_EQ(recorded("obtieneDatosModulo"), before + 1);
  EXPECT_EQ(recorded("registraTiempo"), 4u);
  EXPECT_EQ(driver.stage().frameRate(), 24);
}

TEST_F(CourseFlow, TheBackButtonOfAPageReturnsToTheUnitMenuWhichAsksAgain) {
  start();
  login();
  toUnitMenu();
  ASSERT_TRUE(driver.click("shell.btn_leccion1"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P1"; }, 200));
  driver.step(48);
  std::size_t before = recorded("obtieneDatosModulo");
  rt::DisplayObject* back = shownMovie()->root()->find("btnUnload");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(driver.click(back));
  EXPECT_EQ(shownMovie(), nullptr);
  EXPECT_EQ(scene(), "unidad1");
  ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameUnitMedal; }));
  EXPECT_EQ(recorded("obtieneDatosModulo"), before + 1);
  EXPECT_EQ(recorded("registraTiempo"), 0u);
}

TEST_F(CourseFlow, QuizOneFromItsMenuButtonSendsBothReportsAndTheMenuShowsItTaken) {
  startQuizOne();
  // Touch the first picture of every question as it waits.
  for (int q = 0; q < 7 && shownPath() == "U1/evaluacion1"; ++q) {
    ASSERT_TRUE(stepUntil([&] {
      rt::Movie* m = shownMovie();
      return !m || driver.click(m->root()->find("imagen1"));
    }, 5000)) << "question " << q + 1;
    driver.step(1);
  }
  std::size_t menuAsks = recorded("obtieneDatosModulo");
  ASSERT_TRUE(stepUntil([&] { return scene() == "unidad1"; }, 20000));
  EXPECT_EQ(recorded("registraEvaluacion"), 1u);
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameUnitMedal; }));
  EXPECT_EQ(recorded("obtieneDatosModulo"), menuAsks + 1);
  // The double marks the quiz taken: its button no longer rests on "closed" or "to take".
  EXPECT_GE(driver.frameOf("shell.btn_quiz1"), 5);
}

TEST_F(CourseFlow, ThePretestLeftByItsBackButtonReturnsToTheMainMenuWhichAsksAgain) {
  start();
  login();
  std::size_t before = recorded("obtieneDatosModulo");
  ASSERT_TRUE(stepUntil([&] { return driver.click("shell.btn_pretest1"); }, 200));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "PRETEST/first_evaluation_1"; }, 200));
  driver.step(100);
  rt::DisplayObject* back = shownMovie()->root()->find("btnUnload");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(driver.click(back));
  EXPECT_EQ(shownMovie(), nullptr);
  EXPECT_EQ(scene(), "main");
  ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameMainRest; }));
  EXPECT_EQ(recorded("obtieneDatosModulo"), before + 1);
  EXPECT_EQ(recorded("registraEvaluacion"), 0u);
}

// Lessons whose first page this build does not carry: the lesson button sets
// the lesson's ids, the load of page 1 fails back to the unit menu, and the
// test asks the shell for the page that page 1 would hand over to.
class LaterLessonFlow : public CourseFlow {
 protected:
  // The lesson button enters the load scene for page 1, which this build does
  // not carry; at once, as page 1 would, the test hands over to `tag`.
  void pressLessonAndGoTo(int lesson, const std::string& tag) {
    std::string button = "shell.btn_leccion" + std::to_string(lesson);
    ASSERT_GE(driver.frameOf(button), 2) << "lesson " << lesson << " is not open";
    ASSERT_TRUE(driver.click(button));
    ASSERT_EQ(scene(), "LOAD");
    EXPECT_EQ(shell().session().v_id_moduloApp, std::to_string(900 + lesson));
    shell().goMovie(tag);
  }
  // Plays the shown page to its report and the platform's answer; true when `next` shows after it.
  bool playsOnTo(const std::string& next) {
    return stepUntil([&] { return shownPath() == "U1/" + next; }, 60000);
  }
  bool backOnTheUnitMenu() {
    return stepUntil([&] { return !shownMovie() && scene() == "unidad1" && frame() == shell::kFrameUnitMedal; }, 60000);
  }
  // Waits for a closing page to come to rest on its rest frame.
  bool restsOn(int rest) {
    return stepUntil([&] {
      rt::Movie* m = shownMovie();
      return m && m->root()->currentFrame() == rest && !m->root()->isPlaying();
    }, 60000);
  }
};

// Lesson 4 carries all its pages now: its narrated pages hand over to the runner
// page (a page the lesson does not carry is met in lesson 7's flow below).
TEST_F(LaterLessonFlow, LessonFourPlaysItsNarratedPagesOnToItsRunnerPage) {
  startWithLessonsOpen({4});
  pressLessonAndGoTo(4, "L4P2");
  ASSERT_TRUE(playsOnTo("L4P2"));
  ASSERT_TRUE(playsOnTo("L4P3"));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
  ASSERT_TRUE(playsOnTo("L4P4"));
  EXPECT_EQ(recorded("registraTiempo"), 2u);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "2,3");
  const auto& tags = shell().avancePaginasTags;
  ASSERT_GE(tags.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(tags.end() - 2, tags.end()), (std::vector<std::string>{"L4P2", "L4P3"}));
}

TEST_F(LaterLessonFlow, LessonFiveEndsOnItsClosingPageWhichRestsUntilBack) {
  startWithLessonsOpen({5});
  pressLessonAndGoTo(5, "L5P11");
  ASSERT_TRUE(playsOnTo("L5P11"));
  ASSERT_TRUE(playsOnTo("L5P12"));
  ASSERT_TRUE(restsOn(1805));
  EXPECT_EQ(recorded("registraTiempo"), 2u);
  driver.step(48);
  EXPECT_EQ(shownPath(), "U1/L5P12");  // it waits for the child
  std::size_t asks = recorded("obtieneDatosModulo");
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btnUnload")));
  EXPECT_EQ(shownMovie(), nullptr);
  EXPECT_EQ(scene(), "unidad1");
  ASSERT_TRUE(backOnTheUnitMenu());
  EXPECT_EQ(recorded("obtieneDatosModulo"), asks + 1);
  EXPECT_EQ(recorded("registraTiempo"), 2u);
  EXPECT_EQ(shell().avancePaginasTags.back(), "L5P12");
}

TEST_F(LaterLessonFlow, LessonEightOpensOnItsFirstPageAndPlaysToTheActivityPage) {
  startWithLessonsOpen({8});
  ASSERT_TRUE(driver.click("shell.btn_leccion8"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L8P1"; }, 200));
  EXPECT_EQ(shell().session().v_id_moduloApp, "908");
  ASSERT_TRUE(playsOnTo("L8P2"));
  ASSERT_TRUE(playsOnTo("L8P3"));
  ASSERT_TRUE(playsOnTo("L8P4"));
  // The activity page waits at its first question for the child.
  rt::Clip* page = shownMovie()->root();
  ASSERT_TRUE(stepUntil([&] { return page->currentFrame() == 544 && !page->isPlaying(); }, 1000));
  EXPECT_EQ(recorded("registraTiempo"), 3u);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "1,2,3");
}

TEST_F(LaterLessonFlow, LessonEightEndsOnItsEleventhPageThroughTheFailedLoadOfTheTwelfth) {
  startWithLessonsOpen({8});
  ASSERT_TRUE(driver.click("shell.btn_leccion8"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L8P1"; }, 200));
  driver.step(24);
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p11")));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L8P11"; }, 200));
  std::size_t checks = recorded("verificaConexion");
  std::size_t asks = recorded("obtieneDatosModulo");
  ASSERT_TRUE(stepUntil([&] { return recorded("registraTiempo") == 1; }, 60000));
  ASSERT_TRUE(backOnTheUnitMenu());
  EXPECT_EQ(shell().avancePaginasTags.back(), "L8P11");
  EXPECT_EQ(shell().rutaSWF, std::string("U1/L8P12") + rt::kPackageExtension);
  EXPECT_EQ(recorded("verificaConexion"), checks + 1);  // the connection check before the load that fails
  EXPECT_EQ(recorded("obtieneDatosModulo"), asks + 1);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "11");
}

TEST_F(LaterLessonFlow, TheTwelfthPageButtonOfLessonEightLeavesMidSceneForTheUnitMenu) {
  startWithLessonsOpen({8});
  ASSERT_TRUE(driver.click("shell.btn_leccion8"));
  ASSERT_TRUE(playsOnTo("L8P1"));
  ASSERT_TRUE(playsOnTo("L8P2"));
  driver.step(600);
  ASSERT_EQ(shownPath(), "U1/L8P2");
  std::size_t asks = recorded("obtieneDatosModulo");
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p12")));
  ASSERT_TRUE(backOnTheUnitMenu());
  EXPECT_EQ(recorded("registraTiempo"), 1u);  // L8P1's only
  EXPECT_EQ(recorded("obtieneDatosModulo"), asks + 1);
}

TEST_F(LaterLessonFlow, LessonsSixAndSevenEndOnClosingPagesThatRestAndLeaveByPlay) {
  startWithLessonsOpen({6, 7});
  for (int lesson : {6, 7}) {
    SCOPED_TRACE(lesson);
    std::string tag = "L" + std::to_string(lesson) + "P12";
    pressLessonAndGoTo(lesson, tag);
    ASSERT_TRUE(playsOnTo(tag));
    ASSERT_TRUE(restsOn(1806));
    driver.step(24);
    ASSERT_EQ(shownPath(), "U1/" + tag);
    ASSERT_TRUE(driver.click(shownMovie()->root()->find("play_btn")));
    ASSERT_TRUE(backOnTheUnitMenu());
    EXPECT_EQ(shell().avancePaginasTags.back(), tag);
  }
  EXPECT_EQ(recorded("registraTiempo"), 2u);
}

TEST_F(LaterLessonFlow, LessonSevenPlaysItsNarratorAndPlainPagesToTheActivityPage) {
  startWithLessonsOpen({7});
  pressLessonAndGoTo(7, "L7P6");
  ASSERT_TRUE(playsOnTo("L7P6"));
  ASSERT_TRUE(playsOnTo("L7P7"));
  ASSERT_TRUE(playsOnTo("L7P8"));
  EXPECT_EQ(recorded("registraTiempo"), 2u);
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "6,7");
}

// Lesson 4's teacher page and closing page, reached as a child reaches them:
// the lesson button opens page 1, whose page button 11 opens the teacher page;
// it reports, hands over to page 12, which reports early and rests until back.
TEST_F(LaterLessonFlow, LessonFoursTeacherAndClosingPagesFromPageOnesButton) {
  startWithLessonsOpen({4});
  ASSERT_TRUE(driver.click("shell.btn_leccion4"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L4P1"; }, 200));
  driver.step(24);
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p11")));
  ASSERT_TRUE(playsOnTo("L4P11"));
  ASSERT_TRUE(playsOnTo("L4P12"));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "11");
  ASSERT_TRUE(restsOn(1805));
  std::vector<std::string> steps;
  for (const auto& r : platform->requests())
    if (r.operation == "registraTiempo") {
      auto at = r.body.find("<nombre_paso xsi:type=\"xsd:string\">");
      steps.push_back(r.body.substr(at + 35, r.body.find('<', at + 35) - at - 35));
    }
  EXPECT_EQ(steps, (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "11,12");
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btnUnload")));
  ASSERT_TRUE(backOnTheUnitMenu());
  EXPECT_EQ(shell().avancePaginasTags.back(), "L4P12");
}

// Each narrated page of lesson 1, reached as a child reaches it: the unit
// menu's lesson button opens page 1, whose page button opens the page; the page
// then plays to its report and hands over (page 12 returns to the menu itself).
class NarratedPageFlow : public CourseFlow, public ::testing::WithParamInterface<int> {};

TEST_P(NarratedPageFlow, PlaysFromTheMenuToItsHandOver) {
  const int page = GetParam();
  const std::string tag = "L1P" + std::to_string(page);
  start();
  login();
  toUnitMenu();
  ASSERT_TRUE(driver.click("shell.btn_leccion1"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P1"; }, 200));
  if (page != 1) {
    driver.step(24);  // the page buttons answer from the page's setup frame on
    ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p" + std::to_string(page))));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/" + tag; }, 200));
  }
  std::string next = "U1/L1P" + std::to_string(page + 1);
  ASSERT_TRUE(stepUntil([&] { return shownPath() == next || scene() == "unidad1"; }, 60000));
  ASSERT_EQ(recorded("registraTiempo"), 1u);
  // The report carried the page's number, and the platform's answer became the step list.
  for (const auto& r : platform->requests())
    if (r.operation == "registraTiempo") {
      EXPECT_NE(r.body.find("<nombre_paso xsi:type=\"xsd:string\">" + std::to_string(page) + "</nombre_paso>"),
                std::string::npos);
    }
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, std::to_string(page));
  if (page == 12) {
    EXPECT_EQ(shownMovie(), nullptr);
    EXPECT_EQ(scene(), "unidad1");
  } else {
    // The next page was asked for: shown, or (an activity page not carried yet) the unit menu.
    EXPECT_TRUE(shownPath() == next || scene() == "unidad1") << shownPath();
  }
}

INSTANTIATE_TEST_SUITE_P(LessonOne, NarratedPageFlow, ::testing::Values(1, 2, 3, 6, 7, 11, 12));

TEST_F(Screens, LoginUnitMenuAndANarratedPageLookAsTheirReferences) {
  start();
  ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameLogin; }));
  driver.step(2);
  expectScreen("login");
  login();
  toUnitMenu();
  expectScreen("unit_menu");
  ASSERT_TRUE(driver.click("shell.btn_leccion1"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P1"; }, 200));
  driver.step(120);
  expectScreen("narrated_page");
}

TEST_F(Screens, AQuizQuestionLooksAsItsReference) {
  startQuizOne();
  ASSERT_TRUE(stepUntil([&] {
    rt::Movie* m = shownMovie();
    return m && m->root()->currentFrame() == 600;
  }, 2000));
  expectScreen("quiz_question");
}

}  // namespace
