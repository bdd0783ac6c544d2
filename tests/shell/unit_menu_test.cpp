// The unit menu: one module answer to sixteen buttons, step marks and the medal;
// the menu buttons' clicks.
#include <gtest/gtest.h>

#include "runtime/sound.h"
#include "shell/menu_rules.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest {
namespace {

using UnitMenuTest = ShellTest;

// Builds the record of lesson n in unit 1, with ids that reveal their origin: lesson 3 has "L3"
// and "UL3". The default for pasos leaves the element out of the answer altogether, which differs
// from sending it empty.
Module lesson(int n, std::string cursar, std::string cursado, std::string aprobado, std::string pasos = "\x01") {
  Module m;
  m.cod = "Level 1_u1_l" + std::to_string(n);
  m.id = "L" + std::to_string(n);
  m.idUnidadModulo = "UL" + std::to_string(n);
  m.cursar = std::move(cursar);
  m.cursado = std::move(cursado);
  m.aprobado = std::move(aprobado);
  m.pasos = std::move(pasos);
  return m;
}
// The same for quiz n, with "Q" and "UQ" ids. It has no step list, so pasos stays absent.
Module quiz(int n, std::string cursar, std::string cursado, std::string aprobado) {
  Module m;
  m.cod = "Level 1_u1_test" + std::to_string(n);
  m.id = "Q" + std::to_string(n);
  m.idUnidadModulo = "UQ" + std::to_string(n);
  m.tipo = "evaluacion";
  m.cursar = std::move(cursar);
  m.cursado = std::move(cursado);
  m.aprobado = std::move(aprobado);
  return m;
}

// One answer with absent, repeated and odd records.
Unit mixedUnit() {
  Unit u;
  u.libre = "0";
  Module pre;
  pre.cod = "Level 1_u1_pretest1";
  pre.cursar = "1";
  // This record and the next differ from a real code only by a small letter and a leading blank.
  // Both come late in the list, where a loose match would replace the good record: row 1 would
  // fall from frame 4 to 1, and row 2 would rise from 2 to 4.
  Module wrongCase = lesson(1, "0", "0", "0");
  wrongCase.cod = "level 1_u1_l1";
  Module blank = lesson(2, "1", "0", "1");
  blank.cod = " Level 1_u1_l2";
  // Its code ends in l9, past the eight rows. It is marked as passed, so counting it would push
  // the sum of passed lessons from 2 to 3.
  Module otherUnit = lesson(9, "1", "0", "1");
  u.modules = {
      pre,
      lesson(1, "1", "0", "1", "1, 2,5"),
      quiz(1, "1", "0", "1"),
      lesson(2, "1", "0", "0", "0"),
      quiz(2, "1", "0", "0"),
      // no lesson 3; its quiz alone leaves the row closed
      quiz(3, "1", "0", "1"),
      lesson(4, "1", "0", "0", ""),
      quiz(4, "0", "1", "0"),
      lesson(5, "0", "1", "1"),
      quiz(5, "0", "1", "1"),
      lesson(6, "0", "1", "0", "1,2"),
      quiz(6, "1", "0", "0"),
      lesson(7, "0", "1", "1", "1,2,3,4,5,6,7,8,9,10,11,12"),
      quiz(7, "1", "0", "0"),
      lesson(8, "0", "0", "0"),
      // the later lesson 5 replaces the earlier one
      lesson(5, "1", "0", "0", "3,3,3,3,3,3,3,3,3,3,3,3"),
      wrongCase,
      blank,
      otherUnit,
  };
  return u;
}

TEST_F(UnitMenuTest, OneAnswerSetsEveryRow) {
  // The login chain makes requests 0 to 2 and the main menu request 3, so the unit menu's request
  // has index 4.
  loginToMain();
  toUnitMenu(mixedUnit());
  ASSERT_EQ(frame(), shell::kFrameUnitMedal);
  EXPECT_FALSE(driver.playing("shell"));
  // Only the first request of the menu, with the first lesson's code.
  EXPECT_EQ(param(request(4), "modulo"), "Level 1_u1_l1");
  // As the records below show, lesson frame 1 is closed, 2 is to take with nothing begun, 3 is in
  // progress, 4 is open and already passed, 5 is taken and failed, and 6 is taken and passed.
  struct Row {
    int lessonFrame, quizFrame;
    std::vector<int> marks;
  };
  // Quizzes 2, 6 and 7 have the same flags, yet only quiz 7 gets frame 3, because lesson 7 is the
  // one of the three that is passed. The others stay on 2.
  const Row rows[8] = {
      {4, 4, {1, 2, 5}},         // passed lesson, passed quiz; "1, 2,5" with a blank
      {2, 2, {}},                // "0": nothing begun, unit in sequence
      {1, 1, {}},                // lesson missing: the row stays closed though its quiz came
      {3, 5, {}},                // "" counts 1: in progress; quiz taken and failed
      {2, 6, {3}},               // twelve repeats: not in progress; the later record won
      {5, 2, {1, 2}},            // taken and failed; quiz to take, lesson not passed
      {6, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // taken and passed; its quiz to take
      {1, 1, {}},                // neither; no quiz record
  };
  for (int n = 1; n <= 8; ++n) {
    const Row& r = rows[n - 1];
    std::string N = std::to_string(n);
    EXPECT_EQ(frameOf("btn_leccion" + N), r.lessonFrame) << "lesson " << n;
    EXPECT_EQ(frameOf("btn_quiz" + N), r.quizFrame) << "quiz " << n;
    ASSERT_NE(driver.find("shell.avance_leccion" + N), nullptr);
    EXPECT_TRUE(driver.find("shell.avance_leccion" + N)->visible);
    // All twelve marks are checked, not just the listed ones, so a stray mark shows up too. The
    // twelve repeats of 3 in row 5 must light mark 3 and nothing else.
    for (int k = 1; k <= 12; ++k) {
      bool marked = std::find(r.marks.begin(), r.marks.end(), k) != r.marks.end();
      EXPECT_EQ(frameOf("avance_leccion" + N + ".L" + std::to_string(k)), marked ? 4 : 1) << "row " << n << " mark " << k;
    }
  }
  // Lessons 1 and 7 and quizzes 1 and 5 passed.
  EXPECT_EQ(shell().sumaLecciones, 2);
  // Three quiz records say passed: 1, 3 and 5. Quiz 3 does not count, because its lesson is
  // missing and the row stays closed.
  EXPECT_EQ(shell().sumaEvaluaciones, 2);
  EXPECT_EQ(frameOf("medallas"), 1);
  EXPECT_EQ(frameOf("mensaje_medalla"), 1);
  EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
  EXPECT_EQ(frameOf("popMensajes"), 1);
  ASSERT_TRUE(shell().lecciones[0].has_value());
  // The count is of list entries, not of distinct steps: "1, 2,5" gives 3, the empty string gives
  // 1 and twelve repeats give 12. An absent list reads as "0" and counts 0, as lesson 8 shows.
  EXPECT_EQ(shell().lecciones[0]->totalPasos, 3u);
  EXPECT_EQ(shell().lecciones[3]->totalPasos, 1u);
  EXPECT_EQ(shell().lecciones[4]->totalPasos, 12u);
  EXPECT_EQ(shell().lecciones[7]->pasos, "0");
  EXPECT_EQ(shell().lecciones[7]->totalPasos, 0u);
}

TEST_F(UnitMenuTest, AFreeUnitOpensWhatIsToTake) {
  loginToMain();
  Unit u;
  // In a sequential unit these records would give other frames: lesson 1, with nothing begun,
  // would get 2, and so would quiz 1, whose lesson is not passed. Here all three buttons go to 3.
  u.libre = "1";
  u.modules = {lesson(1, "1", "0", "0", "0"), quiz(1, "1", "0", "0"),
               lesson(2, "1", "0", "0", "1,2,3,4,5,6,7,8,9,10,11,12")};
  toUnitMenu(u);
  EXPECT_EQ(frameOf("btn_leccion1"), 3);
  EXPECT_EQ(frameOf("btn_quiz1"), 3);
  EXPECT_EQ(frameOf("btn_leccion2"), 3);
}

TEST_F(UnitMenuTest, RowsTakeTheirFramesAsTheTimelinePassesThemAndMarksShowAtTheEnd) {
  loginToMain();
  Unit u;
  u.modules = {lesson(1, "1", "0", "0", "1"), lesson(8, "1", "0", "0", "2")};
  shell().timeline().gotoAndStop(1, "unidad1");
  // Ten frames without an answer must leave the playhead on the entry frame.
  driver.step(10);
  EXPECT_EQ(frame(), shell::kFrameUnitEntry) << "waits for the answer";
  EXPECT_FALSE(driver.find("shell.avance_leccion1")->visible);
  answer(unitAnswer(u));
  // This is the exact distance to the first row, so the frame run inside answer() does not move
  // the playhead. Row 1 is then set while row 8 has not been reached.
  driver.step(shell::kFrameUnitRow1 - shell::kFrameUnitEntry);
  EXPECT_EQ(frame(), shell::kFrameUnitRow1);
  EXPECT_EQ(frameOf("btn_leccion1"), 3);
  EXPECT_EQ(frameOf("btn_leccion8"), 1);
  EXPECT_FALSE(driver.find("shell.avance_leccion1")->visible);
  EXPECT_EQ(frameOf("loading_lecciones_mc"), 1);
  // Row 8 lies within these 35 frames and the medal within the 20 after them. The step marks stay
  // hidden until that last frame, even for rows that were set long before.
  driver.step(35);
  EXPECT_EQ(frameOf("btn_leccion8"), 3);
  driver.step(20);
  EXPECT_EQ(frame(), shell::kFrameUnitMedal);
  EXPECT_TRUE(driver.find("shell.avance_leccion8")->visible);
  EXPECT_EQ(frameOf("avance_leccion8.L2"), 4);
}

TEST_F(UnitMenuTest, AButtonSetByItsRowOpensAtOnceBeforeTheLaterRows) {
  loginToMain();
  Unit u;
  u.modules = {lesson(1, "1", "0", "0", "1"), lesson(8, "1", "0", "0", "2")};
  shell().timeline().gotoAndStop(1, "unidad1");
  answer(unitAnswer(u));
  driver.step(shell::kFrameUnitRow1 - shell::kFrameUnitEntry);
  ASSERT_EQ(frame(), shell::kFrameUnitRow1);
  ASSERT_EQ(frameOf("btn_leccion1"), 3);
  std::size_t before = sent();
  ASSERT_TRUE(click("btn_leccion1"));
  EXPECT_EQ(frame(), shell::kFrameLoad);
  // From row 1 to the medal takes at most 55 frames, so 80 would carry the playhead through the
  // rest of the menu if the click had not taken it away.
  driver.step(80);
  EXPECT_EQ(frame(), shell::kFrameLoad) << "the later rows and the medal do not run";
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(operation(http.last()), "verificaConexion");
  EXPECT_EQ(shell().rutaSWF, "U1/L1P1.json");
}

TEST_F(UnitMenuTest, NotOpenAndUnreadableAnswersKeepTheMenuClosed) {
  // A non-empty body is sent as it stands and the unit is then ignored.
  struct Case {
    Unit unit;
    std::string body;
    int popup;
  };
  Unit emptyCourse;
  emptyCourse.curso = "";
  emptyCourse.modules = {lesson(1, "1", "0", "0")};
  Unit notOpen;
  notOpen.cursar = "0";
  notOpen.modules = {lesson(1, "1", "0", "0")};
  Unit noList;
  noList.withList = false;
  // Popup 6 answers a readable reply that does not open the unit: no course, or cursar "0". Popup
  // 4 answers a reply without a module list or one that is not XML.
  const Case cases[] = {{emptyCourse, "", 6}, {notOpen, "", 6}, {noList, "", 4}, {Unit{}, "<oops", 4}};
  loginToMain();
  for (const Case& c : cases) {
    shell().timeline().gotoAndStop(1, "unidad1");
    answer(c.body.empty() ? unitAnswer(c.unit) : c.body);
    driver.step(150);
    EXPECT_EQ(frame(), shell::kFrameUnitEntry);
    EXPECT_EQ(frameOf("popMensajes"), c.popup);
    EXPECT_EQ(frameOf("btn_leccion1"), 1);
    EXPECT_FALSE(driver.find("shell.avance_leccion1")->visible);
    EXPECT_EQ(frameOf("medallas"), 1);
    EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
    // The count is 1 in every round, so a failure in one case does not carry over into the next.
    EXPECT_EQ(shell().reintentos, 1u);
    shell().timeline().gotoAndStop(1, "main");
  }
}

TEST_F(UnitMenuTest, AnEmptyModuleListLeavesEveryRowClosed) {
  loginToMain();
  // The list is present but empty here. That is a valid answer and the timeline runs on to the
  // medal, unlike the answer with no list at all, which ends in popup 4.
  toUnitMenu(Unit{});
  EXPECT_EQ(frame(), shell::kFrameUnitMedal);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(frameOf("btn_leccion" + std::to_string(n)), 1);
  EXPECT_EQ(frameOf("medallas"), 1);
}

// Quizzes and lessons passed, and the medal they earn.
Unit passing(int lessons, int quizzes) {
  Unit u;
  // The first records of each kind are passed and the rest are still to take. The two counts are
  // independent, so passing(0, 5) has five passed quizzes although no lesson is passed.
  for (int n = 1; n <= 8; ++n) {
    u.modules.push_back(n <= lessons ? lesson(n, "0", "1", "1") : lesson(n, "1", "0", "0", "0"));
    u.modules.push_back(n <= quizzes ? quiz(n, "0", "1", "1") : quiz(n, "1", "0", "0"));
  }
  return u;
}

// A list of 10,000 records, the unit's own among other units': read, each row
// set as from the unit's records alone.
TEST_F(UnitMenuTest, TenThousandRecordsAreReadAndTheUnitsOwnSetTheRows) {
  loginToMain();
  Unit u = passing(3, 2);
  std::vector<Module> others;
  // The unit itself brings 16 records, so 9984 are added. Integer division changes the unit every
  // eight records: i from 0 to 7 gives u2, 8 to 15 gives u3, up to u8, and i = 56 starts again at
  // u2. Unit 1 never comes up.
  for (int i = 0; others.size() + u.modules.size() < 10000; ++i) {
    Module m = lesson(1 + i % 8, "1", "1", "1", "1,2,3");
    m.cod = "Level 1_u" + std::to_string(2 + i / 8 % 7) + "_l" + std::to_string(1 + i % 8);
    others.push_back(m);
  }
  // The foreign records go in after the unit's first four, so its own lie on both sides of them.
  // All the foreign ones are marked as passed, and a wrong match would raise the sums.
  u.modules.insert(u.modules.begin() + 4, others.begin(), others.end());
  ASSERT_EQ(u.modules.size(), 10000u);
  // Some 2.4 MB in the platform's form: more than the transport reads unless told.
  http.setAnswerLimit(8 * rt::HttpClient::kDefaultAnswerLimit);
  toUnitMenu(u);
  ASSERT_EQ(frame(), shell::kFrameUnitMedal);
  EXPECT_EQ(shell().sumaLecciones, 3);
  EXPECT_EQ(shell().sumaEvaluaciones, 2);
  for (int n = 1; n <= 8; ++n) {
    const std::string N = std::to_string(n);
    EXPECT_EQ(frameOf("btn_leccion" + N), n <= 3 ? 6 : 2) << "lesson " << n;  // taken and passed; to take
  }
}

TEST(MedalRule, FromTheCountsOfPassedQuizzesAndLessons) {
  // E from 0 to 8 with L 7 and 8; all eight quizzes without every lesson keep
  // the medal six or seven earn.
  const int withSeven[9] = {1, 1, 1, 1, 2, 2, 3, 3, 3};
  // The index is the number of passed quizzes: below four gives frame 1, four and five give 2, six
  // and seven give 3. The tables differ only at eight, where frame 4 also needs all eight lessons.
  const int withEight[9] = {1, 1, 1, 1, 2, 2, 3, 3, 4};
  for (int e = 0; e <= 8; ++e) {
    EXPECT_EQ(shell::medalFrame(7, e), withSeven[e]) << "E " << e;
    EXPECT_EQ(shell::medalFrame(8, e), withEight[e]) << "E " << e;
  }
  // With no lesson passed, five quizzes still earn their medal.
  EXPECT_EQ(shell::medalFrame(0, 5), 2);
}

TEST_F(UnitMenuTest, TheMedalSpeaksAtFullVolumeAtEveryVisit) {
  struct Case {
    int lessons, quizzes, medal;
  };
  // The case with 7 lessons and 8 quizzes stops at medal 3 for want of one lesson. The last has
  // every lesson but only three quizzes, hence no medal.
  const Case cases[] = {{0, 5, 2}, {3, 7, 3}, {8, 8, 4}, {7, 8, 3}, {8, 3, 1}};
  loginToMain();
  for (const Case& c : cases) {
    mixer.vol = 0;  // as a lesson page leaves it
    toUnitMenu(passing(c.lessons, c.quizzes));
    EXPECT_EQ(shell().sumaLecciones, c.lessons);
    EXPECT_EQ(shell().sumaEvaluaciones, c.quizzes);
    EXPECT_EQ(frameOf("medallas"), c.medal) << c.lessons << " " << c.quizzes;
    EXPECT_EQ(frameOf("mensaje_medalla"), c.medal);
    if (c.medal > 1) {
      // The audio clips are numbered one below the medal's frame: frame 2 holds audio1_mc and
      // frame 4 holds audio3_mc.
      std::string audio = "mensaje_medalla.audio" + std::to_string(c.medal - 1) + "_mc";
      EXPECT_EQ(frameOf(audio), 2);
      EXPECT_EQ(mixer.vol, 1);
    } else {
      // Without a medal the volume must stay as the visit found it.
      EXPECT_EQ(mixer.vol, 0);
    }
  }
}

TEST_F(UnitMenuTest, FivePassedQuizzesSpeakAtEveryVisit) {
  rt::RecordingAudio audio(driver.clock());
  rt::SoundService sounds(driver.stage(), audio);
  loginToMain();
  for (int visit = 1; visit <= 3; ++visit) {
    mixer.vol = 0;
    toUnitMenu(passing(0, 5));
    EXPECT_EQ(frameOf("medallas"), 2);
    EXPECT_EQ(frameOf("mensaje_medalla"), 2);
    EXPECT_EQ(mixer.vol, 1);
    driver.step();
    // The count grows by exactly one per visit, so the sound starts again although the medal is
    // the same as on the visit before.
    EXPECT_EQ(audio.starts("medalla1"), visit) << "visit " << visit;
    EXPECT_EQ(audio.starts("medalla2"), 0);
  }
}

TEST_F(UnitMenuTest, BackButtonReturnsToTheMainMenuEvenBeforeTheAnswer) {
  loginToMain();
  // Settles the main menu's first request, so the unit menu's request is the only one left open.
  answer(unitAnswer(Unit{}));
  shell().timeline().gotoAndStop(1, "unidad1");
  // The index is kept because going back sends another request, after which the unit's is no
  // longer the newest.
  std::size_t unitRequest = sent() - 1;
  ASSERT_TRUE(click("btn_back"));
  driver.step(2);
  EXPECT_EQ(scene(), "main");
  EXPECT_EQ(shell().targetMenu, "main");
  EXPECT_EQ(operation(http.last()), "obtieneDatosModulo");
  EXPECT_EQ(param(http.last(), "modulo"), "Level 1_u1_pretest1");
  // The unit menu's answer, late, changes nothing now.
  ASSERT_TRUE(http.answer(unitRequest, 200, unitAnswer(passing(8, 8))));
  driver.step(200);
  EXPECT_EQ(frame(), shell::kFrameMainRest);
  // Entering again asks again.
  shell().timeline().gotoAndStop(1, "unidad1");
  EXPECT_EQ(param(http.last(), "modulo"), "Level 1_u1_l1");
  // Counted from the index: one for the unit request itself, one for the main menu's after going
  // back, and one for the second entry.
  EXPECT_EQ(sent(), unitRequest + 3);
}

// ---- menu buttons

struct ClickCase {
  const char* name;
  std::string kind;  // lesson, quiz
  int frame;
  bool opens;
};

// ShellTest already derives from testing::Test, so only the parameter interface is added to it.
class MenuButtonClicks : public ShellTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuButtonClicks, OpenOnlyFromTheirFrames) {
  const ClickCase& c = GetParam();
  loginToMain();
  Unit u;
  u.modules = {lesson(3, "1", "0", "0", "1,4"), quiz(3, "1", "0", "0")};
  toUnitMenu(u);
  std::string name = c.kind == "lesson" ? "btn_leccion3" : "btn_quiz3";
  // The frame is forced by hand, whatever the records gave, to show that the button's frame alone
  // decides whether a click opens.
  driver.clip("shell." + name)->gotoAndStop(c.frame);
  std::size_t before = sent();
  // The click must land in every case; on a frame that does not open, the scene stays and no
  // request goes out.
  ASSERT_TRUE(click(name));
  if (!c.opens) {
    EXPECT_EQ(scene(), "unidad1");
    EXPECT_EQ(sent(), before);
    return;
  }
  EXPECT_EQ(scene(), "LOAD");
  EXPECT_FALSE(driver.playing("shell"));
  const auto& s = shell().session();
  EXPECT_EQ(s.idUsuarioApp, "77");
  EXPECT_EQ(s.v_cursoApp, "101");
  EXPECT_EQ(s.v_id_unidadApp, "11");
  if (c.kind == "lesson") {
    EXPECT_EQ(shell().rutaSWF, "U1/L3P1.json");
    EXPECT_EQ(s.v_id_moduloApp, "L3");
    EXPECT_EQ(s.v_id_unidad_moduloApp, "UL3");
    EXPECT_EQ(s.v_modulo_pasosLeccionesApp, "1,4");
  } else {
    EXPECT_EQ(shell().rutaSWF, "U1/evaluacion3.json");
    EXPECT_EQ(s.v_id_moduloApp, "Q3");
    EXPECT_EQ(s.v_id_unidad_moduloApp, "UQ3");
  }
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(operation(http.last()), "verificaConexion");
}

// Lessons open from frames 2, 3 and 4, quizzes from 3 only. The first field becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, MenuButtonClicks,
                         ::testing::Values(ClickCase{"Lesson1", "lesson", 1, false}, ClickCase{"Lesson2", "lesson", 2, true},
                                           ClickCase{"Lesson3", "lesson", 3, true}, ClickCase{"Lesson4", "lesson", 4, true},
                                           ClickCase{"Lesson5", "lesson", 5, false}, ClickCase{"Lesson6", "lesson", 6, false},
                                           ClickCase{"Quiz1", "quiz", 1, false}, ClickCase{"Quiz2", "quiz", 2, false},
                                           ClickCase{"Quiz3", "quiz", 3, true}, ClickCase{"Quiz4", "quiz", 4, false},
                                           ClickCase{"Quiz5", "quiz", 5, false}, ClickCase{"Quiz6", "quiz", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitMenuTest, AQuizAfterALessonKeepsTheLessonsStepList) {
  loginToMain();
  Unit u;
  u.modules = {lesson(2, "1", "0", "0", "5,6"), quiz(2, "1", "0", "0"), lesson(1, "0", "1", "1"),
               quiz(1, "1", "0", "0")};
  u.libre = "1";
  toUnitMenu(u);
  ASSERT_TRUE(click("btn_leccion2"));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "5,6");
  shell().timeline().gotoAndStop(1, "unidad1");
  answer(unitAnswer(u));
  driver.step(120);
  ASSERT_EQ(frameOf("btn_quiz1"), 3);
  ASSERT_TRUE(click("btn_quiz1"));
  EXPECT_EQ(shell().session().v_id_moduloApp, "Q1");
  // Opening a quiz sets the module ids but leaves the step list alone, so lesson 2's "5,6" is
  // still there although quiz 1 was opened.
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "5,6");
}

TEST_F(UnitMenuTest, ALessonWithoutStepsCopiesZero) {
  loginToMain();
  Unit u;
  // The helper's default leaves pasos out of the answer; the shell then treats the list as "0",
  // which gives frame 2 and is what the session receives.
  u.modules = {lesson(1, "1", "0", "0")};
  toUnitMenu(u);
  ASSERT_EQ(frameOf("btn_leccion1"), 2);
  ASSERT_TRUE(click("btn_leccion1"));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "0");
}

TEST_F(UnitMenuTest, PretestButtonOpensOnlyFromFrameThree) {
  // Frame 3 comes last because it opens the pretest and leaves the menu. After each of the others
  // the timeline is sent back to the login for a fresh round.
  for (int f : {1, 2, 4, 5, 6, 3}) {
    loginToMain();
    answer(unitAnswer(Unit{}));
    driver.clip("shell.btn_pretest1")->gotoAndStop(f);
    driver.clip("shell.animaMano1")->gotoAndPlay(1);
    ASSERT_TRUE(click("btn_pretest1"));
    if (f != 3) {
      EXPECT_EQ(scene(), "main") << f;
      shell().timeline().gotoAndPlay(1, "login");
      continue;
    }
    EXPECT_EQ(scene(), "LOAD");
    EXPECT_EQ(shell().rutaSWF, "PRETEST/first_evaluation_1.json");
    EXPECT_EQ(driver.labelOf("shell.animaMano1"), "");  // left with the main menu
  }
}

// The class each placed object of the menus carries: the symbol's class, or
// the symbol itself when it carries its behaviour directly.
std::string classOf(rt::Driver& driver, const std::string& path) {
  rt::DisplayObject* o = driver.find("shell." + path);
  if (!o || !o->symbol()) return "<none>";
  return o->symbol()->className.empty() ? o->symbol()->id : o->symbol()->className;
}

TEST_F(UnitMenuTest, EveryMenuObjectCarriesItsClass) {
  toLogin();
  // The popups at the login share their instance names with those of the menus but carry other
  // classes: popMensajes is 35 here and 193 from the main menu on.
  EXPECT_EQ(classOf(driver, "popMensajes"), "popMensajes_mc_35");
  EXPECT_EQ(classOf(driver, "popupSalir"), "popupSalirLogin_mc_40");
  loginToMain();
  const std::pair<const char*, const char*> mainMenu[] = {
      {"btn_pretest1", "btn_pretest1_mc_52"},   {"btn_unidad", "btn_unidad1_mc_50"},
      {"url_voz_mc", "url_voz_mc_48"},          {"popMensajePlataforma_mc", "popMensajePlataforma_mc_198"},
      {"popAvatar_mc", "popAvatar_mc_59"},      {"popMensajes", "popMensajes_mc_193"},
      {"popupSalir", "popupSalir_mc_200"},
  };
  for (const auto& [path, cls] : mainMenu) EXPECT_EQ(classOf(driver, path), cls) << path;
  toUnitMenu(Unit{});
  const char* lessons[8] = {"btn_lession1_mc_203", "btn_lession2_mc_205", "btn_lession3_mc_206", "btn_lession4_mc_207",
                            "btn_lession5_mc_208", "btn_lession6_mc_209", "btn_lession7_mc_210", "btn_lession8_mc_211"};
  const char* quizzes[8] = {"btn_quiz1_mc_212", "btn_quiz2_mc_214", "btn_quiz3_mc_215", "btn_quiz4_mc_216",
                            "btn_quiz5_mc_217", "btn_quiz6_mc_218", "btn_quiz7_mc_219", "btn_quiz8_mc_220"};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(classOf(driver, "btn_leccion" + std::to_string(n)), lessons[n - 1]);
    EXPECT_EQ(classOf(driver, "btn_quiz" + std::to_string(n)), quizzes[n - 1]);
  }
  EXPECT_EQ(classOf(driver, "mensaje_medalla"), "MENSAJEMEDALLA_231");
  EXPECT_EQ(classOf(driver, "popMensajes"), "popMensajes_mc_193");
  // The retry button and its animation are looked up only after message 4 is shown, the popup that
  // holds them.
  shell().showMessage(4);
  EXPECT_EQ(classOf(driver, "popMensajes.mc_btn_reintento"), "mc_btn_reintento_195");
  EXPECT_EQ(classOf(driver, "popMensajes.animacionReintentos"), "mc_animaReintentos_194");
}

TEST(PageTags, FormsAccepted) {
  // Accepted are lessons 1 to 8 with pages 1 to 12, eval1 to eval8, and pre1.
  for (const char* t : {"L1P1", "L8P12", "L3P10", "eval1", "eval8", "pre1"}) EXPECT_TRUE(shell::isPageTag(t)) << t;
  // The whole string must match, with exact case and no leading zeros. That also turns away path
  // parts, a trailing blank and a file extension.
  for (const char* t : {"L0P1", "L9P1", "L1P0", "L1P13", "L01P1", "L1P01", "l1p1", "L1P1 ", "eval0", "eval9", "pre2",
                        "../L1P1", "L1P1/..", "", "L1P", "LP1", "eval", "L1P1.json"})
    EXPECT_FALSE(shell::isPageTag(t)) << t;
  // An evaluation is a page tag but not a lesson page tag.
  EXPECT_FALSE(shell::isLessonPageTag("eval1"));
  EXPECT_TRUE(shell::isLessonPageTag("L8P12"));
}

}  // namespace
}  // namespace shelltest
