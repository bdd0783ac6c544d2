// Every quiz movie played through with a scripted sequence of touches (wrong
// answers among them); the evaluation report must be the one the course's
// table gives for those touches.
#include "platform/envelope.h"
#include "tests/quiz/expected_quiz_movies.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

// Odd questions right, even questions wrong (the first wrong picture).
int touchFor(const ExpectedQuizMovie& m, std::size_t i) {
  int right = m.rows[i].right;
  // i counts from 0, so an even i is an odd-numbered question: i = 0 is question 1 and gets the
  // right picture.
  if (i % 2 == 0) return right;
  // The wrong picture is 1, or 2 where 1 is the right one: right = 3 gives 1, right = 1 gives 2.
  // Both positions exist in the pretest too, whose questions have only two pictures.
  return right == 1 ? 2 : 1;
}

class MovieFlows : public QuizFixture, public ::testing::WithParamInterface<ExpectedQuizMovie> {};

// Each question is checked at three moments: on its set-up frame before the touch, straight after
// the touch, and, if it was right, at the jump that ends its segment. Then both reports are
// answered in turn and the movie is followed until its host unloads it.
TEST_P(MovieFlows, TouchesGiveTheExpectedReportAndTheMovieLeavesUnderItsTag) {
  const ExpectedQuizMovie& m = GetParam();
  load(m.path);
  // An ASSERT inside load() only leaves load(), so the test has to stop here itself; otherwise
  // player() would use a movie pointer that is still null.
  ASSERT_FALSE(HasFatalFailure());
  const auto& qs = player().table().questions;
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const ExpectedQuestion& r = m.rows[i];
    const std::string k = std::to_string(i + 1);
    SCOPED_TRACE("question " + k);
    const std::string clip = path("audio_pregunta" + k + "_mc");
    ASSERT_TRUE(stepTo(r.setup));
    EXPECT_EQ(field("v_id_pregunta_" + k), k);
    EXPECT_EQ(field("v_respuesta_plataforma_" + k), "Imagen " + std::to_string(r.right));
    // The answer fields must be empty before the touch, so that what the report holds later can
    // only come from this question's own touch.
    EXPECT_EQ(field("v_respuesta_usuario_" + k), "");
    EXPECT_EQ(field("v_valor_respuesta_" + k), "");
    if (m.pretest) {
      EXPECT_EQ(field("nextBien"), "bien" + k);
      EXPECT_EQ(field("nextMal"), "mal" + k);
    }
    // The prompt starts on the set-up frame or on the next one, as the table says.
    if (r.promptStart == r.setup + 1) {
      EXPECT_EQ(driver.frameOf(clip), 1) << "the prompt waits one frame";
      driver.step();
    }
    EXPECT_EQ(driver.frameOf(clip), 2) << "the prompt speaks from \"in\"";
    int touch = touchFor(m, i);
    touchAtWait(qs[i], touch);
    ASSERT_FALSE(HasFatalFailure());
    // No step comes between the click and this check: the touch itself moves the main timeline.
    EXPECT_EQ(frame(), touch == r.right ? r.rightFrame : r.wrongFrame);
    // After a wrong touch there is no jump to check here; the next round's stepTo(r.setup) shows
    // that the movie plays on into the following question.
    if (touch == r.right) {
      // The right-answer segment ends with the jump to the next question's label.
      ASSERT_TRUE(stepTo(r.jump - 1));
      // The jump is taken on arriving at its frame, so the test stops one frame short, and a
      // single step must already show the target label.
      driver.step();
      EXPECT_EQ(root()->currentFrameLabel(), r.jumpTo);
    }
  }
  ASSERT_TRUE(stepTo(m.finalFrame));
  ASSERT_EQ(http.requests().size(), 1u);

  // The identity and start values repeat what the fixture gives the host and the calendar in
  // SetUp().
  platform::EvaluationReport expected;
  expected.usuario_id = "1234";
  expected.curso = "7";
  expected.id_unidad = "21";
  expected.id_modulo = "305";
  expected.id_unidad_modulo = "88";
  expected.fecha_ini = "05-03-2024";
  expected.hora_ini = "09:07:03";
  // The total time is copied from the movie's own field, so this comparison shows that the report
  // carries that field, not that the duration is right.
  expected.tiempo_total = field("v_cronometro");
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    int touch = touchFor(m, i);
    bool right = touch == m.rows[i].right;
    (right ? expected.respuestas_correctas : expected.respuestas_incorrectas)++;
    // The question title comes from the loaded movie, while the right picture comes from the
    // expected table, so a movie whose answers differ from the table fails here.
    expected.preguntas.push_back({std::to_string(i + 1), qs[i].prompt, "Imagen " + std::to_string(m.rows[i].right),
                                  "Imagen " + std::to_string(touch), right ? "Correcta" : "Incorrecta"});
  }
  EXPECT_EQ(http.requests()[0].body, platform::envelopeRegistraEvaluacion(expected));

  // The reports go one after the other: the time report is sent only once the evaluation report
  // has its answer, which the request count of 2 confirms.
  ASSERT_TRUE(http.answer(0, 200, okAnswer("registraEvaluacion")));
  driver.step();
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(op(1), "registraTiempo");
  ASSERT_TRUE(http.answer(1, 200, okAnswer("registraTiempo")));
  driver.step();
  // The target is one frame before the exit because stepTo() returns false once the movie is
  // unloaded. The three steps that follow carry it over the exit.
  ASSERT_TRUE(stepTo(m.exitFrame - 1)) << "the closing segment plays";
  driver.step(3);
  EXPECT_FALSE(loaded());
  if (m.pretest)
    EXPECT_EQ(host.calls, (std::vector<std::string>{std::string("exitMovie ") + m.tag}));
  else
    EXPECT_EQ(host.calls, (std::vector<std::string>{std::string("avancePaginas ") + m.tag, std::string("exitMovie ") + m.tag}));
}

INSTANTIATE_TEST_SUITE_P(AllQuizzes, MovieFlows, ::testing::ValuesIn(expectedQuizMovies()),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---------------------------------------------------------------- the pretest

class Pretest : public QuizFixture {
 protected:
  void SetUp() override {
    // The base SetUp() must run first: it creates the loader and attaches the container that
    // load() uses.
    QuizFixture::SetUp();
    load("PRETEST/first_evaluation_1");
  }
};

TEST_F(Pretest, AllWrongRecordsTheOtherPictureFourteenTimes) {
  for (const auto& q : player().table().questions) {
    // With two pictures, 3 - right is always the other one: 1 gives 2 and 2 gives 1.
    touchAtWait(q, 3 - q.right);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(frame(), q.wrongFrame);
  }
  ASSERT_TRUE(stepTo(3756));
  ASSERT_EQ(http.requests().size(), 1u);
  const std::string& body = http.requests()[0].body;
  EXPECT_NE(body.find("total_preguntas=\"14\" total_respuestas_correctas=\"0\" total_respuestas_incorrectas=\"14\""),
            std::string::npos);
  for (const auto& q : player().table().questions) {
    std::string k = std::to_string(q.number);
    EXPECT_EQ(field("v_respuesta_usuario_" + k), "Imagen " + std::to_string(3 - q.right));
    EXPECT_EQ(field("v_valor_respuesta_" + k), "Incorrecta");
    std::string record = "<id_pregunta>" + k + "</id_pregunta>";
    EXPECT_NE(body.find(record), std::string::npos);
  }
  std::size_t n = 0;
  // The search restarts one character past each hit, so every wrong record is counted once.
  for (std::size_t p = body.find("<valor_respuesta>Incorrecta<"); p != std::string::npos;
       p = body.find("<valor_respuesta>Incorrecta<", p + 1))
    ++n;
  EXPECT_EQ(n, 14u);
  // The search is case-sensitive, so the lower-case "correcta<" inside "Incorrecta<" does not
  // match; a hit would mean a record marked right.
  EXPECT_EQ(body.find("Correcta<"), std::string::npos);
}

TEST_F(Pretest, BackAtQuestionFiveSendsNothingAndExitsOnce) {
  const auto& qs = player().table().questions;
  for (int k = 0; k < 4; ++k) touchAtWait(qs[static_cast<std::size_t>(k)], qs[static_cast<std::size_t>(k)].right);
  ASSERT_TRUE(stepTo(qs[4].wait));
  ASSERT_TRUE(driver.click(path("btnUnload")));
  // The long run gives a late report or a second exit time to show up before the checks.
  driver.step(300);
  EXPECT_TRUE(http.requests().empty());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"exitMovie pre1"}));
  EXPECT_FALSE(loaded());
}

TEST_F(Pretest, PromptClipReplaysWhileTheQuestionWaits) {
  const auto& qs = player().table().questions;
  for (int k = 0; k < 4; ++k) touchAtWait(qs[static_cast<std::size_t>(k)], qs[static_cast<std::size_t>(k)].right);
  ASSERT_TRUE(stepTo(qs[4].wait));
  driver.step(60);  // loc_pregunta5_mc_181 has spoken (55 frames) and rests
  const std::string clip = path("audio_pregunta5_mc");
  EXPECT_EQ(driver.labelOf(clip), "normal");
  ASSERT_TRUE(driver.click(clip));
  EXPECT_EQ(driver.labelOf(clip), "in");
  // Sixty steps outlast the clip's 55 frames, so the replay has ended and is at rest again.
  driver.step(60);
  EXPECT_EQ(driver.labelOf(clip), "normal");
  EXPECT_EQ(frame(), qs[4].wait);
  EXPECT_EQ(field("v_respuesta_usuario_5"), "");
  // The four right answers given on the way here still stand; touching the prompt counts as no
  // answer.
  EXPECT_EQ(player().correctas(), 4);
}

TEST_F(Pretest, LastQuestionRightJumpsToFinalAndReports) {
  const auto& qs = player().table().questions;
  for (const auto& q : qs) touchAtWait(q, q.right);
  // Stopping one frame before 3655 lets the next step show the jump to "final" itself.
  ASSERT_TRUE(stepTo(3655 - 1));
  driver.step();
  EXPECT_EQ(root()->currentFrameLabel(), "final");
  ASSERT_TRUE(stepTo(3756));
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_NE(http.requests()[0].body.find("total_preguntas=\"14\" total_respuestas_correctas=\"14\""), std::string::npos);
}

}  // namespace
}  // namespace quiztest
