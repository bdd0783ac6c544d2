// The main menu: the pretest module answer, button states, greeting, the
// platform message, the voice link and answers that come too late.
#include <gtest/gtest.h>

#include "shell/menu_rules.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest {
namespace {

using MainMenuTest = ShellTest;

// One row of the table: flag texts for the pretest module and the unit, then the frames that
// btn_pretest1 and btn_unidad must show once the answer is read. The flags are strings, not
// numbers, so that rows can hold "1.0", an empty text or a word.
struct PretestCase {
  const char* name;
  std::string cursar, cursado, aprobado, libre;
  int pretestFrame, unitFrame;
};

class PretestButtons : public ShellTest, public ::testing::WithParamInterface<PretestCase> {};

TEST_P(PretestButtons, FollowTheModule) {
  const PretestCase& c = GetParam();
  loginToMain();
  Unit u;
  u.libre = c.libre;
  // An ordinary lesson stands ahead of the pretest, so each row also shows that a module with
  // another code neither decides the buttons nor ends the search.
  Module lesson;
  lesson.cod = "Level 1_u1_l1";
  u.modules = {lesson, pretest(c.cursar, c.cursado, c.aprobado)};
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("btn_pretest1"), c.pretestFrame);
  EXPECT_EQ(frameOf("btn_unidad"), c.unitFrame);
  EXPECT_EQ(driver.labelOf("shell.animaMano1"), "fin");
  EXPECT_EQ(frameOf("popMensajes"), 1);
  EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
  EXPECT_EQ(shell().session().v_id_moduloApp, "900");
  EXPECT_EQ(shell().session().v_id_unidad_moduloApp, "1900");
  EXPECT_EQ(shell().session().v_cursoApp, "101");
  EXPECT_EQ(shell().session().v_id_unidadApp, "11");
  // After the answer the menu must play on and come to rest; forty frames are enough to get there.
  driver.step(40);
  EXPECT_EQ(frame(), shell::kFrameMainRest);
}

// The rows fix an order of tests. A cursar equal to one wins, even with cursado at 1, and gives
// frame 4 when aprobado is one, else 3. Otherwise a cursado of one gives 5 when aprobado is zero
// or empty, else 6. With neither, the button stays on 1. The unit opens on a nonzero libre or on
// pretest frame 4. So "0", "1", "si", "0" yields 6, since the word is not zero, and the unit stays
// on 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PretestButtons,
    ::testing::Values(PretestCase{"ToTakePassedOpensTheUnitInSequence", "1", "0", "1", "0", 4, 2},
                      PretestCase{"ToTakePassedDecimalOne", "1.0", "1", "1.0", "0", 4, 2},
                      PretestCase{"ToTakeNotPassedSequence", "1", "0", "0", "0", 3, 1},
                      PretestCase{"ToTakeNotPassedFree", "1", "0", "", "1", 3, 2},
                      PretestCase{"TakenFailedEmptyReadsAsZero", "0", "1", "", "0", 5, 1},
                      PretestCase{"TakenFailed", "0", "1", "0", "1", 5, 2},
                      PretestCase{"TakenPassed", "0", "1", "1", "0", 6, 1},
                      PretestCase{"TakenWithAWordCountsAsPassed", "0", "1", "si", "0", 6, 1},
                      PretestCase{"NeitherSequence", "0", "0", "1", "0", 1, 1},
                      PretestCase{"NeitherFree", "0", "0", "0", "1", 1, 2},
                      PretestCase{"NeitherFreeByAWord", "", "", "", "libre", 1, 2},
                      PretestCase{"CursarTwoIsNotOne", "2", "0", "1", "0", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// No module answer is given here, so the frames checked are those that entering the menu sets by
// itself. Frame 1 means closed or hidden, and for the loader still waiting; other tests see it on
// 2 after the answer.
TEST_F(MainMenuTest, EntryClosesEverythingUntilTheAnswerAndGreets) {
  Login l;
  // An empty name leaves the fixed parts of the greeting as they are, space included, which gives
  // "Hi !".
  l.nombre = "";
  l.colegio = "Escuela 5";
  loginToMain(l);
  EXPECT_EQ(frameOf("btn_pretest1"), 1);
  EXPECT_EQ(frameOf("btn_unidad"), 1);
  EXPECT_EQ(frameOf("url_voz_mc"), 1);
  EXPECT_EQ(frameOf("popMensajePlataforma_mc"), 1);
  EXPECT_EQ(frameOf("loading_lecciones_mc"), 1);
  EXPECT_EQ(frameOf("avatar_mc"), 1);
  EXPECT_EQ(field("nombre_txt")->text(), "Hi !");
  EXPECT_EQ(field("colegio_txt")->text(), "Escuela 5");
  // Clicks on closed buttons do nothing.
  click("btn_pretest1");
  click("btn_unidad");
  EXPECT_EQ(scene(), "main");
}

// The first module alone would give frame 4 and the second gives 5, so the button tells which one
// was used. The ids must come from that same module.
TEST_F(MainMenuTest, TheLastOfTwoPretestModulesDecides) {
  loginToMain();
  Unit u;
  Module first = pretest("1", "0", "1");
  first.id = "1";
  Module second = pretest("0", "1", "0");
  second.id = "2";
  second.idUnidadModulo = "22";
  u.modules = {first, second};
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("btn_pretest1"), 5);
  EXPECT_EQ(shell().session().v_id_moduloApp, "2");
  EXPECT_EQ(shell().session().v_id_unidad_moduloApp, "22");
}

TEST_F(MainMenuTest, NoPretestModuleLeavesButtonsClosedAndIdsAsTheyWere) {
  loginToMain();
  // A known value is put in first, so that overwriting it with an empty id would show.
  shell().session().v_id_moduloApp = "old";
  Unit u;
  Module other;
  other.cod = "Level 1_u1_l1";
  u.modules = {other};
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("btn_pretest1"), 1);
  EXPECT_EQ(frameOf("btn_unidad"), 1);
  EXPECT_EQ(frameOf("popMensajes"), 1);
  EXPECT_EQ(shell().session().v_id_moduloApp, "old");
}

// An empty course ends the reading before the voice link and the platform message are handled.
// Both flags are set so that a change in that order would show up as frame 2.
TEST_F(MainMenuTest, EmptyCourseShowsNotOpenWithoutVoiceOrMessage) {
  Login l;
  l.vozFlag = "1";
  l.mensajeFlag = "1";
  l.mensaje = "Hola";
  loginToMain(l);
  Unit u;
  u.curso = "";
  u.modules = {pretest("1", "0", "0")};
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("popMensajes"), 6);
  EXPECT_EQ(frameOf("btn_pretest1"), 1);
  EXPECT_EQ(frameOf("url_voz_mc"), 1);
  EXPECT_EQ(frameOf("popMensajePlataforma_mc"), 1);
  EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
}

// Unlike the empty course, a unit whose cursar is "0" is turned down after voice and message are
// shown. The pretest would give frame 3 if the modules were read; frame 1 and the empty v_cursoApp
// show that reading stopped before them.
TEST_F(MainMenuTest, UnitNotOpenShowsVoiceAndMessageUnderTheNotOpenMessage) {
  Login l;
  l.vozFlag = "1";
  l.mensajeFlag = "1";
  l.mensaje = "Hola";
  loginToMain(l);
  Unit u;
  u.cursar = "0";
  u.modules = {pretest("1", "0", "0")};
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("popMensajes"), 6);
  EXPECT_EQ(frameOf("btn_pretest1"), 1);
  EXPECT_EQ(frameOf("btn_unidad"), 1);
  EXPECT_EQ(frameOf("url_voz_mc"), 2);
  EXPECT_EQ(frameOf("popMensajePlataforma_mc"), 2);
  EXPECT_EQ(shell().session().v_cursoApp, "");
}

// The missing list is noticed after the voice link is set but before the course is stored. The
// retry message comes up, yet reintentos stays at 1, because an answer did arrive.
TEST_F(MainMenuTest, MissingModuleListIsUnreadableAfterVoiceAndMessage) {
  Login l;
  l.vozFlag = "1";
  loginToMain(l);
  Unit u;
  u.withList = false;
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("popMensajes"), 4);
  EXPECT_EQ(frameOf("url_voz_mc"), 2);
  EXPECT_EQ(shell().session().v_cursoApp, "");
  EXPECT_EQ(shell().reintentos, 1u);
}

TEST_F(MainMenuTest, UnreadableAnswersShowRetryWithoutCounting) {
  for (const std::string& body : {std::string("no xml"), soap("obtieneDatosModulo", "")}) {
    loginToMain();
    answer(body);
    EXPECT_EQ(frameOf("popMensajes"), 4);
    EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
    EXPECT_EQ(shell().reintentos, 1u);
    // Going back to the login lets the next body start from a new visit.
    shell().timeline().gotoAndPlay(1, "login");
  }
}

TEST_F(MainMenuTest, VoiceLinkFlagDecides) {
  for (const std::string flag : {"1", "1.0", "0", "", "si"}) {
    Login l;
    l.vozFlag = flag;
    loginToMain(l);
    Unit u;
    u.modules = {pretest("1", "0", "0")};
    answer(unitAnswer(u));
    // The expected frame is worked out with platform::isOne, so this ties the link to that
    // function and does not itself spell out which texts count as one.
    EXPECT_EQ(frameOf("url_voz_mc"), platform::isOne(flag) ? 2 : 1) << flag;
    shell().timeline().gotoAndPlay(1, "login");
  }
}

TEST_F(MainMenuTest, PlatformMessageLosesItsMarkersAndShowsAsHtmlEachEntry) {
  Login l;
  l.mensajeFlag = "1";
  // The tail has four square brackets and two angle signs. The pass cuts out the inner two
  // brackets with one angle sign, and the outer ones close up into a new end marker.
  l.mensaje = "<![CDATA[<b>Hola</b>]]> y ]]]]>>";
  loginToMain(l);
  Unit u;
  // A free unit opens btn_unidad whatever the pretest says, which the trip to the unit menu below
  // needs.
  u.libre = "1";
  u.modules = {pretest("0", "0", "0")};
  answer(unitAnswer(u));
  // One pass each: the "]]>" that removing the opening marker forms anew stays.
  EXPECT_EQ(shell().respuesta_plataforma, "<b>Hola</b> y ]]>");
  ASSERT_EQ(frameOf("popMensajePlataforma_mc"), 2);
  rt::TextField* area = field("popMensajePlataforma_mc.cajaTexto");
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isHtml());
  EXPECT_EQ(area->htmlText(), "<b>Hola</b> y ]]>");
  // The area is centred on the box's origin: from -150 a width of 300 reaches 150, and from -60 a
  // height of 120 reaches 60.
  EXPECT_EQ(area->x(), -150);
  EXPECT_EQ(area->y(), -60);
  EXPECT_EQ(area->width, 300);
  EXPECT_EQ(area->height, 120);
  EXPECT_TRUE(area->wordWrap);
  EXPECT_TRUE(area->multiline);
  EXPECT_FALSE(area->selectable);
  ASSERT_TRUE(click("popMensajePlataforma_mc.cerrar_btn"));
  EXPECT_EQ(frameOf("popMensajePlataforma_mc"), 1);
  // The unit button opens the unit menu; its back button returns, and the box shows again.
  ASSERT_TRUE(click("btn_unidad"));
  EXPECT_EQ(scene(), "unidad1");
  ASSERT_TRUE(click("btn_back"));
  driver.step(2);
  answer(unitAnswer(u));
  EXPECT_EQ(frameOf("popMensajePlataforma_mc"), 2);
  ASSERT_NE(field("popMensajePlataforma_mc.cajaTexto"), nullptr);
  // The stored text must not be stripped again on a later visit; a second pass would take the
  // remaining end marker as well.
  EXPECT_EQ(shell().respuesta_plataforma, "<b>Hola</b> y ]]>");
}

TEST_F(MainMenuTest, UnitButtonOpensTheUnitMenuOnlyWhenOpen) {
  loginToMain();
  Unit u;
  u.libre = "1";
  u.modules = {pretest("0", "0", "0")};
  answer(unitAnswer(u));
  ASSERT_EQ(frameOf("btn_unidad"), 2);
  // Counting from here shows that the click sends exactly one request, the unit menu's own, with
  // the lesson code as modulo.
  std::size_t before = sent();
  ASSERT_TRUE(click("btn_unidad"));
  EXPECT_EQ(frame(), shell::kFrameUnitEntry);
  EXPECT_FALSE(driver.playing("shell"));
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(param(http.last(), "modulo"), "Level 1_u1_l1");
  EXPECT_EQ(param(http.last(), "usuario_id"), "77");
}

TEST_F(MainMenuTest, TheUnitButtonTakesClicksOnFramesTwoAndThreeOnly) {
  for (int f : {1, 2, 3}) {
    loginToMain();
    answer(unitAnswer(Unit{}));
    // The frame is forced, since the table's answers lead to frames 1 and 2 but not 3. The click
    // reports a hit on all three, so the scene alone tells whether the button acted.
    driver.clip("shell.btn_unidad")->gotoAndStop(f);
    ASSERT_TRUE(click("btn_unidad"));
    EXPECT_EQ(scene(), f == 1 ? "main" : "unidad1") << "frame " << f;
    shell().timeline().gotoAndPlay(1, "login");
  }
}

TEST_F(MainMenuTest, AnAnswerAfterTheVisitEndedIsIgnored) {
  loginToMain();
  // The index is kept because the unit menu may send a request of its own, after which the newest
  // request is no longer this one.
  std::size_t mainRequest = sent() - 1;
  // Leave for the unit menu before the answer comes.
  shell().timeline().gotoAndStop(1, "unidad1");
  Unit u;
  // An empty course would bring up message 6 if the answer were read, so popMensajes staying on 1
  // proves that it was dropped.
  u.curso = "";
  ASSERT_TRUE(http.answer(mainRequest, 200, unitAnswer(u)));
  driver.step();
  EXPECT_EQ(frameOf("popMensajes"), 1);
  EXPECT_EQ(scene(), "unidad1");
}

// The search goes on behind each match and does not look back: in "aaa" the first two letters go
// and the single one left cannot match. Text without a match, or empty text, comes back unchanged.
TEST(MenuRules, StrReplaceIsOnePassWithoutOverlap) {
  EXPECT_EQ(shell::strReplace("aaa", "aa", ""), "a");
  EXPECT_EQ(shell::strReplace("<![CDATA[x]]>", "<![CDATA[", ""), "x]]>");
  EXPECT_EQ(shell::strReplace("plain", "<![CDATA[", ""), "plain");
  EXPECT_EQ(shell::strReplace("", "]]>", ""), "");
}

}  // namespace
}  // namespace shelltest
