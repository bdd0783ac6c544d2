// The movie host: the connection check before every load, loading into the
// container at display index 1, goMovie, exitMovie, avancePaginas and the exit
// button of the load scene, with small test movies.
#include <gtest/gtest.h>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest {
namespace {

// Takes the shell from a menu button through the connection check to a running movie or back to a
// menu. Tests put small movies under page paths, log in, press the button, answer the check and
// step frames. Movies are provided before the check is answered, because a passing answer starts
// the load. Results are read from the request list, from the current scene and frame, and from
// movieLog, where the movies write lines such as "U1/L1P1 frame 1". Since requests pile up over a
// test, expectations on new ones compare with a count noted earlier.
class HostTest : public ShellTest {
 protected:
  // Logs in and opens lesson 1 from the unit menu; the check is on its way.
  void openLesson1() {
    // The lesson's values are chosen to be recognised later: id 901, idUnidadModulo 1901 and pasos
    // "1,2" come back in the movie's log line "session 77 101 11 901 1901 1,2". An ASSERT that
    // fails in here ends this helper, while the calling test runs on.
    loginToMain();
    Unit u;
    Module l1;
    l1.cod = "Level 1_u1_l1";
    l1.id = "901";
    l1.idUnidadModulo = "1901";
    l1.cursar = "1";
    l1.pasos = "1,2";
    u.modules = {l1};
    toUnitMenu(u);
    ASSERT_EQ(frameOf("btn_leccion1"), 3);  // two pages done: in progress
    ASSERT_TRUE(click("btn_leccion1"));
    ASSERT_EQ(frame(), shell::kFrameLoad);
    ASSERT_EQ(operation(http.last()), "verificaConexion");
  }
  // The movie shown in the host, or nullptr.
  rt::Movie* shown() {
    // The cast is unchecked, so the name "loader" must belong to a MovieContainer and to nothing
    // else on the timeline. A null result alone does not show that the container is gone; a test
    // that needs to know that looks up "loader" itself.
    rt::DisplayObject* c = shell().timeline().getChildByName("loader");
    return c ? static_cast<rt::MovieContainer*>(c)->movie() : nullptr;
  }
  // Compares whole lines, so the text must match to the last character: a session line with an
  // empty step list still ends in a space.
  int count(const std::string& line) { return static_cast<int>(std::count(movieLog.begin(), movieLog.end(), line)); }
};

struct CheckCase {
  // Becomes part of the generated test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char* name;
  std::string body;
  // When true the request itself fails and body is not used.
  bool transport;
  bool loads;
};

class ConnectionChecks : public HostTest, public ::testing::WithParamInterface<CheckCase> {};

// The movie is provided for the failing cases too, so a movie that stays away is the check's doing
// and not that of a missing package.
TEST_P(ConnectionChecks, OnlyOneLetsTheMovieLoad) {
  const CheckCase& c = GetParam();
  content.provide("U1/L1P1", "T/page");
  openLesson1();
  EXPECT_EQ(param(http.last(), "usuario_id"), "77");
  EXPECT_EQ(http.last().url, kEndpoint);
  // Noted when the check has already gone out. A passing check must add no request to this count,
  // and a failing one adds exactly one, the unit menu's own query.
  std::size_t before = sent();
  if (c.transport) failLast();
  else answer(c.body);
  driver.step(3);
  if (c.loads) {
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(scene(), "LOAD");
    EXPECT_EQ(count("U1/L1P1 frame 1"), 1);
    EXPECT_EQ(count("U1/L1P1 volume 1.000000"), 1) << "full volume before the movie's first frame";
    EXPECT_GE(mixer.stopAlls, 1);
    // Above the shell's lowest object, below every other one.
    EXPECT_EQ(shell().timeline().getChildIndex(shell().timeline().getChildByName("loader")), 1);
    // 901, 1901 and "1,2" are the values openLesson1 gave the lesson, so this line shows that the
    // pressed button's module reached the session before the movie read it.
    EXPECT_EQ(count("session 77 101 11 901 1901 1,2"), 1);
    EXPECT_EQ(sent(), before);
  } else {
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(count("U1/L1P1 frame 1"), 0);
    // A check that fails in any of these ways ends in the same place: the unit menu at its entry
    // frame, which asks for the module data anew.
    EXPECT_EQ(scene(), "unidad1");
    EXPECT_EQ(frame(), shell::kFrameUnitEntry);
    EXPECT_EQ(frameOf("popMensajes"), 1) << "the host shows no message";
    ASSERT_EQ(sent(), before + 1);
    EXPECT_EQ(operation(http.last()), "obtieneDatosModulo");
  }
}

// The answer counts as a number: "1" and "1.0" both pass, while "2" and the word "true" do not.
// Empty has a return element without text and NoReturn has no return element at all; both are
// refused like an unreadable body or a failed request.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionChecks,
    ::testing::Values(CheckCase{"One", returnText("verificaConexion", "1"), false, true},
                      CheckCase{"OnePointZero", returnText("verificaConexion", "1.0"), false, true},
                      CheckCase{"Zero", returnText("verificaConexion", "0"), false, false},
                      CheckCase{"Two", returnText("verificaConexion", "2"), false, false},
                      CheckCase{"True", returnText("verificaConexion", "true"), false, false},
                      CheckCase{"Empty", returnText("verificaConexion", ""), false, false},
                      CheckCase{"NoXml", "<html>busy</html", false, false},
                      CheckCase{"NoReturn", soap("verificaConexion", ""), false, false},
                      CheckCase{"Transport", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, ACheckThatCannotBeSentShowsTheUnitMenu) {
  content.provide("U1/L1P1", "T/page");
  loginToMain();
  Unit u;
  Module l1;
  l1.cod = "Level 1_u1_l1";
  l1.cursar = "1";
  u.modules = {l1};
  toUnitMenu(u);
  // Has to be set before the click, because the click itself sends the check. The scene is tested
  // without stepping a frame, so the fallback must happen within the click.
  http.refuseNext();
  ASSERT_TRUE(click("btn_leccion1"));
  EXPECT_EQ(scene(), "unidad1");
}

TEST_F(HostTest, AMissingPackageShowsTheUnitMenu) {
  openLesson1();  // nothing provided under U1/L1P1
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_EQ(scene(), "unidad1");
  // The path is set before the package is looked for, so it still names the missing page after the
  // fallback.
  EXPECT_EQ(shell().rutaSWF, "U1/L1P1.json");
  EXPECT_EQ(mixer.vol, 1);
}

TEST_F(HostTest, GoMovieWithTheOwnTagReloadsFromFrameOne) {
  content.provide("U1/L1P1", "T/reload");
  openLesson1();
  // The check for the first round was sent by openLesson1; each later round answers the check that
  // the movie's own goMovie sent in the round before. After round n the movie has therefore
  // started n times and one more check is waiting.
  for (int load = 1; load <= 10; ++load) {
    answer(returnText("verificaConexion", "1"));
    driver.step(3);
    EXPECT_EQ(count("U1/L1P1 frame 1"), load);
    // Its frame 2 asked for itself: it is gone and the next check is out.
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(count("U1/L1P1 frame 3"), 0) << "nothing of an unloaded movie runs";
  }
  std::vector<std::size_t> checks;
  for (std::size_t i = 0; i < sent(); ++i)
    if (operation(request(i)) == "verificaConexion") checks.push_back(i);
  // One at login, one at the entry, then one per goMovie.
  ASSERT_EQ(checks.size(), 12u);
  for (std::size_t i : checks) {
    EXPECT_EQ(request(i).headerCount("content-type"), 1u);
    EXPECT_EQ(request(i).headerCount("SOAPAction"), 1u);
  }
  EXPECT_EQ(shell().rutaSWF, "U1/L1P1.json");
  EXPECT_EQ(scene(), "LOAD");
}

TEST_F(HostTest, HandOverToTheNextPageInTheSameStay) {
  content.provide("U1/L1P1", "T/handover");
  content.provide("U1/L1P2", "T/page");
  openLesson1();
  answer(returnText("verificaConexion", "1"));
  // Enough frames for the first page to load, report its progress and ask for the next page. The
  // load scene is not left in between: the second page waits for a check of its own.
  driver.step(4);
  EXPECT_EQ(count("avancePaginas L1P1"), 1);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_EQ(shell().rutaSWF, "U1/L1P2.json");
  // A stray object a page left on the stage goes at the hand-over... (checked below)
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  ASSERT_NE(shown(), nullptr);
  // The movie's path has no extension, while rutaSWF holds the same path with ".json".
  EXPECT_EQ(shown()->path(), "U1/L1P2");
  EXPECT_EQ(count("session 77 101 11 901 1901 1,2"), 1) << "the host changes no session field";
  EXPECT_EQ(shell().avancePaginasTags, (std::vector<std::string>{"L1P1"}));
}

TEST_F(HostTest, GoMovieRemovesWhatMoviesLeftOnTheStage) {
  content.provide("U1/L1P1", "T/page");
  content.provide("U1/L1P2", "T/page");
  openLesson1();
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  ASSERT_NE(shown(), nullptr);
  // The test keeps its own pointer to the shape, so the expectations below are about the stage's
  // child list and not about the shape being destroyed.
  auto stray = std::make_shared<rt::Shape>();
  stray->graphics.beginFill(0xff0000);
  stray->graphics.drawRect(0, 0, 50, 50);
  driver.stage().addChild(stray);
  // Called directly and checked without stepping a frame: the stage must be cleared during the
  // call, leaving the shell's timeline as its one child.
  shell().goMovie("L1P2");
  EXPECT_EQ(driver.stage().numChildren(), 1);
  EXPECT_EQ(driver.stage().getChildAt(0), &shell().timeline());
}

TEST_F(HostTest, ATagThatIsNoPageTagNeverBecomesAPath) {
  content.provide("U1/L1P1", "T/badtag");
  openLesson1();
  answer(returnText("verificaConexion", "1"));
  // Noted after the answer but before the movie runs, so the one extra request expected below is
  // the unit menu's query. A check for the refused tag would make it two.
  std::size_t before = sent();
  driver.step(3);
  EXPECT_EQ(scene(), "unidad1");
  EXPECT_EQ(shell().rutaSWF, "U1/L1P1.json");
  EXPECT_EQ(sent(), before + 1);
  EXPECT_EQ(operation(http.last()), "obtieneDatosModulo") << "no check for a refused tag";
}

TEST_F(HostTest, ExitMovieFromItsOwnClickReturnsToTheUnitMenuWhichAsksAgain) {
  content.provide("U1/L1P1", "T/page");
  openLesson1();
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  ASSERT_NE(shown(), nullptr);
  // Stands for a movie that muted the sound. The value must survive exitMovie and the stay in the
  // unit menu, and go back to 1 with the next load.
  mixer.vol = 0;
  std::size_t before = sent();
  rt::DisplayObject* back = shown()->root()->getChildByName("back_btn");
  ASSERT_NE(back, nullptr);
  // The back pointer belongs to the movie that this click unloads, so it must not be used after
  // this line.
  driver.stage().clickObject(*back);  // the movie unloads itself from its own handler
  EXPECT_EQ(shown(), nullptr);
  EXPECT_EQ(scene(), "unidad1");
  EXPECT_EQ(frame(), shell::kFrameUnitEntry);
  EXPECT_EQ(shell().avancePaginasTags, (std::vector<std::string>{"L1P1"}));
  EXPECT_EQ(mixer.vol, 0) << "exitMovie leaves the volume as the movie left it";
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(operation(http.last()), "obtieneDatosModulo");
  EXPECT_EQ(param(http.last(), "modulo"), "Level 1_u1_l1");
  driver.step(5);
  // Looks for the container itself, since shown() also gives nullptr when there is no movie to
  // return.
  EXPECT_EQ(shell().timeline().getChildByName("loader"), nullptr);
  // The next load puts the volume back to 1 before the movie's first frame.
  Unit u;
  Module l1;
  l1.cod = "Level 1_u1_l1";
  l1.cursar = "1";
  u.modules = {l1};
  answer(unitAnswer(u));
  // Lets the unit menu play on from its entry frame to the point where the lesson button can be
  // pressed.
  driver.step(120);
  ASSERT_TRUE(click("btn_leccion1"));
  EXPECT_EQ(mixer.vol, 0) << "not before the check passes";
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  // One line for each of the two loads. Had the second load left the volume at 0, the count would
  // still be 1.
  EXPECT_EQ(count("U1/L1P1 volume 1.000000"), 2);
}

TEST_F(HostTest, LessonEightsPageTwelveLeadsToTheUnitMenuWhichStaysUsable) {
  content.provide("U1/L1P1", "T/page");
  openLesson1();
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  ASSERT_NE(shown(), nullptr);
  // The tag has the form of a page tag, so it is turned into a path and checked like any other;
  // the load fails only after the check has passed, when no package is found.
  shell().goMovie("L8P12");  // lesson 8's page-12 button; no such package in the course
  EXPECT_EQ(shown(), nullptr);
  EXPECT_EQ(shell().rutaSWF, "U1/L8P12.json");
  ASSERT_EQ(operation(http.last()), "verificaConexion");
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  EXPECT_EQ(scene(), "unidad1");
  EXPECT_EQ(frameOf("popMensajes"), 1) << "no message";
  EXPECT_EQ(mixer.vol, 1);
  ASSERT_EQ(operation(http.last()), "obtieneDatosModulo");
  Unit u;
  Module l1;
  l1.cod = "Level 1_u1_l1";
  l1.cursar = "1";
  u.modules = {l1};
  answer(unitAnswer(u));
  driver.step(120);
  // After the fallback the menu must still play through to its resting frame and open a lesson, so
  // the failed load leaves no state behind that blocks the next one.
  EXPECT_EQ(frame(), shell::kFrameUnitMedal);
  ASSERT_TRUE(click("btn_leccion1"));
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->path(), "U1/L1P1");
}

TEST_F(HostTest, ThePretestAfterALessonReadsTheMainMenusIds) {
  content.provide("U1/L1P1", "T/page");
  content.provide("PRETEST/first_evaluation_1", "T/quiz_end");
  openLesson1();
  answer(returnText("verificaConexion", "1"));
  driver.step(3);
  ASSERT_EQ(count("session 77 101 11 901 1901 1,2"), 1);
  driver.stage().clickObject(*shown()->root()->getChildByName("back_btn"));
  ASSERT_EQ(scene(), "unidad1");
  answer(unitAnswer(Unit{}));
  driver.step(120);
  ASSERT_TRUE(click("btn_back"));
  driver.step(2);
  ASSERT_EQ(scene(), "main");
  Unit u;
  u.modules = {pretest("1")};
  answer(unitAnswer(u));
  ASSERT_TRUE(click("btn_pretest1"));
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  // Ids 901 and 1901 have been replaced by 900 and 1900, but "1,2" is still the lesson's. Without
  // a lesson before it, the same pretest logs an empty list, as the next test expects.
  EXPECT_EQ(count("session 77 101 11 900 1900 1,2"), 1) << "the lesson's step list stays, the ids are the pretest's";
}

TEST_F(HostTest, ThePretestReturnsToTheMainMenuButAFailedCheckShowsTheUnitMenu) {
  content.provide("PRETEST/first_evaluation_1", "T/quiz_end");
  // Both rounds share one shell and one movieLog. The passing round comes first, so its count of
  // one session line is not affected by the other.
  for (bool checkPasses : {true, false}) {
    loginToMain();
    Unit u;
    u.modules = {pretest("1")};
    answer(unitAnswer(u));
    ASSERT_EQ(frameOf("btn_pretest1"), 3);
    shell().chooseAvatar(5);
    // Entering the main menu again must set this back to 1, while the avatar chosen one line above
    // must be kept.
    shell().reintentos = 3;  // as failures and retries of the visit left it
    ASSERT_TRUE(click("btn_pretest1"));
    ASSERT_EQ(scene(), "LOAD");
    answer(returnText("verificaConexion", checkPasses ? "1" : "0"));
    driver.step(4);
    if (checkPasses) {
      EXPECT_EQ(count("session 77 101 11 900 1900 "), 1) << "the pretest reads the main menu's ids";
      EXPECT_EQ(scene(), "main");
      EXPECT_EQ(shell().targetMenu, "main");
      EXPECT_EQ(param(http.last(), "modulo"), "Level 1_u1_pretest1");
      EXPECT_EQ(shell().reintentos, 1u);
      EXPECT_EQ(frameOf("avatar_mc"), 5);
      EXPECT_EQ(field("nombre_txt")->text(), "Hi Ana Rojas!");
      EXPECT_EQ(frameOf("btn_pretest1"), 1) << "closed until the new answer";
    } else {
      // The fallback does not depend on where the movie was opened: it leads to the unit menu even
      // though the pretest button is on the main menu.
      EXPECT_EQ(scene(), "unidad1");
    }
    // Back to the login scene, so that loginToMain can start the next round from there.
    shell().timeline().gotoAndPlay(1, "login");
  }
}

TEST_F(HostTest, TenMoviesOpenedFromTheMenuEachSendOneCheck) {
  content.provide("U1/L1P1", "T/page");
  openLesson1();
  std::size_t checksBefore = 0;
  for (std::size_t i = 0; i < sent(); ++i) checksBefore += operation(request(i)) == "verificaConexion";
  Unit u;
  Module l1;
  l1.cod = "Level 1_u1_l1";
  l1.cursar = "1";
  u.modules = {l1};
  for (int i = 0; i < 10; ++i) {
    // The first round uses the check that openLesson1 has already sent. Later rounds first answer
    // the query that the unit menu made after exitMovie, then press the button again.
    if (i > 0) {
      answer(unitAnswer(u));
      driver.step(120);
      ASSERT_TRUE(click("btn_leccion1"));
    }
    answer(returnText("verificaConexion", "1"));
    driver.step(3);
    ASSERT_NE(shown(), nullptr) << i;
    shell().exitMovie("L1P1");
  }
  std::size_t checks = 0;
  for (std::size_t i = 0; i < sent(); ++i)
    if (operation(request(i)) == "verificaConexion") {
      ++checks;
      EXPECT_EQ(request(i).headerCount("content-type"), 1u);
      EXPECT_EQ(request(i).headerCount("SOAPAction"), 1u);
    }
  // Nine and not ten, because the first movie's check is already part of checksBefore.
  EXPECT_EQ(checks, checksBefore + 9);
  EXPECT_EQ(count("U1/L1P1 frame 1"), 10);
}

TEST_F(HostTest, TheExitButtonQuitsAtOnceInEveryStateOfTheLoadScene) {
  content.provide("U1/L1P1", "T/page");
  openLesson1();
  // Checking.
  ASSERT_TRUE(click("bt_exit"));
  // The test's exit is just a counter, so one run can press the button in three states and expect
  // 1, 2 and 3.
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(frameOf("popupSalir"), 0) << "no confirmation on the load scene";
  // Loading: the check is answered, the package not yet delivered.
  ASSERT_TRUE(http.answer(sent() - 1, 200, returnText("verificaConexion", "1")));
  driver.settle();
  EXPECT_EQ(shown(), nullptr);
  ASSERT_TRUE(click("bt_exit"));
  EXPECT_EQ(exits, 2);
  // Showing: the exit button stays above the movie, and quits without closing the session.
  driver.step(2);
  ASSERT_NE(shown(), nullptr);
  const std::size_t before = sent();
  ASSERT_TRUE(click("bt_exit"));
  EXPECT_EQ(exits, 3);
  driver.step(2);
  EXPECT_EQ(sent(), before) << "no cerrarSesion";
  for (std::size_t i = 0; i < sent(); ++i) EXPECT_NE(operation(request(i)), "cerrarSesion") << i;
}

}  // namespace
}  // namespace shelltest
