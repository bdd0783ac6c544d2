// Details of the quiz movies that their flows pass over: every prompt clip
// that has a definition of its own replays on a touch and rests at "normal"
// from its own last frame while the question waits; the pretest's clock
// animation starts its hand on its frame 213 and only then.
#include "tests/quiz/expected_quiz_movies.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

struct ReplayCase {
  const ExpectedQuizMovie* movie;
  ExpectedPromptClip clip;
};

std::ostream& operator<<(std::ostream& os, const ReplayCase& c) {
  return os << c.movie->tag << "_q" << c.clip.question;
}

std::vector<ReplayCase> replayCases() {
  std::vector<ReplayCase> out;
  for (const ExpectedQuizMovie& m : expectedQuizMovies())
    for (const ExpectedPromptClip& c : m.clips) out.push_back({&m, c});
  return out;
}

class PromptReplay : public QuizFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(PromptReplay, TouchWhileWaitingSpeaksAgainAndRestsFromTheLastFrame) {
  const ReplayCase& c = GetParam();
  load(c.movie->path);
  ASSERT_FALSE(HasFatalFailure());
  const auto& qs = player().table().questions;
  const std::size_t k = static_cast<std::size_t>(c.clip.question - 1);
  for (std::size_t i = 0; i < k; ++i) {
    touchAtWait(qs[i], qs[i].right);
    ASSERT_FALSE(HasFatalFailure());
  }
  const quiz::Question& q = qs[k];
  ASSERT_TRUE(stepTo(q.wait));
  const std::string clip = path(q.promptClip);
  // The prompt the quiz started comes to rest on its own.
  for (int i = 0; i < 200 && driver.labelOf(clip) != "normal"; ++i) driver.step();
  ASSERT_EQ(driver.labelOf(clip), "normal");
  EXPECT_FALSE(driver.playing(clip));
  const int correct = player().correctas(), wrong = player().incorrectas();

  ASSERT_TRUE(driver.click(clip));
  EXPECT_EQ(driver.labelOf(clip), "in");
  driver.step(c.clip.last - 3);
  EXPECT_EQ(driver.frameOf(clip), c.clip.last - 1) << "still speaking before its last frame";
  EXPECT_TRUE(driver.playing(clip));
  driver.step();  // the last frame sends it to rest
  EXPECT_EQ(driver.labelOf(clip), "normal");
  EXPECT_FALSE(driver.playing(clip));
  driver.step(5);
  EXPECT_EQ(driver.labelOf(clip), "normal");

  // The quiz is untouched: same frame, stopped, no answer, same counts.
  EXPECT_EQ(frame(), q.wait);
  EXPECT_FALSE(root()->isPlaying());
  const std::string n = std::to_string(q.number);
  EXPECT_EQ(field("v_respuesta_usuario_" + n), "");
  EXPECT_EQ(field("v_valor_respuesta_" + n), "");
  EXPECT_EQ(player().correctas(), correct);
  EXPECT_EQ(player().incorrectas(), wrong);
}

INSTANTIATE_TEST_SUITE_P(NamedPromptClips, PromptReplay, ::testing::ValuesIn(replayCases()),
                         [](const auto& info) {
                           return std::string(info.param.movie->tag) + "_q" + std::to_string(info.param.clip.question);
                         });

// Every picture of every question, by position: touching picture P in every
// question of a movie reaches the right-answer frame where P is right and the
// wrong-answer frame elsewhere, and records "Imagen P" either way; so every
// definition behind every position writes its own name and moves the movie to
// its own question's label.
struct PositionCase {
  const ExpectedQuizMovie* movie;
  int position;
};

std::vector<PositionCase> positionCases() {
  std::vector<PositionCase> out;
  for (const ExpectedQuizMovie& m : expectedQuizMovies())
    for (int p = 1; p <= (m.pretest ? 2 : 4); ++p) out.push_back({&m, p});
  return out;
}

class EveryPicture : public QuizFixture, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(EveryPicture, RecordsItsOwnPositionAndMovesToItsQuestionsLabel) {
  const PositionCase& c = GetParam();
  const ExpectedQuizMovie& m = *c.movie;
  load(m.path);
  ASSERT_FALSE(HasFatalFailure());
  const auto& qs = player().table().questions;
  int right = 0;
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const ExpectedQuestion& r = m.rows[i];
    const std::string k = std::to_string(i + 1);
    SCOPED_TRACE("question " + k);
    touchAtWait(qs[i], c.position);
    ASSERT_FALSE(HasFatalFailure());
    const bool isRight = c.position == r.right;
    right += isRight;
    EXPECT_EQ(frame(), isRight ? r.rightFrame : r.wrongFrame);
    EXPECT_EQ(field("v_respuesta_usuario_" + k), "Imagen " + std::to_string(c.position));
    EXPECT_EQ(field("v_valor_respuesta_" + k), isRight ? "Correcta" : "Incorrecta");
    EXPECT_EQ(player().correctas() + player().incorrectas(), static_cast<int>(i) + 1) << "one answer per question";
  }
  ASSERT_TRUE(stepTo(m.finalFrame));
  ASSERT_EQ(http.requests().size(), 1u);
  const int n = static_cast<int>(m.rows.size());
  EXPECT_NE(http.requests()[0].body.find("total_preguntas=\"" + std::to_string(n) + "\" total_respuestas_correctas=\"" +
                                         std::to_string(right) + "\" total_respuestas_incorrectas=\"" +
                                         std::to_string(n - right) + "\""),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllQuizzes, EveryPicture, ::testing::ValuesIn(positionCases()), [](const auto& info) {
  return std::string(info.param.movie->tag) + "_imagen" + std::to_string(info.param.position);
});

// The clock animation of the pretest: its child hand keeps still until the
// animation's frame 213 starts it, and once started the animation leaves it
// alone (it does nothing else, also when it loops).
TEST_F(QuizFixture, PretestClockStartsItsHandOnItsFrame213) {
  load("PRETEST/first_evaluation_1");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(stepTo(3));
  const std::string clock = path("reloj_mc");
  const std::string hand = clock + ".hora";
  ASSERT_NE(driver.find(hand), nullptr);
  for (int i = 0; i < 250 && driver.frameOf(clock) != 212; ++i) driver.step();
  ASSERT_EQ(driver.frameOf(clock), 212);
  EXPECT_FALSE(driver.playing(hand)) << "at rest before frame 213";
  EXPECT_EQ(driver.frameOf(hand), 1);
  driver.step();
  EXPECT_EQ(driver.frameOf(clock), 213);
  EXPECT_TRUE(driver.playing(hand));
  // Past the animation's own end (it loops) the hand goes on.
  const int frames = driver.clip(clock)->totalFrames();
  driver.step(frames - 213 + 5);
  EXPECT_LT(driver.frameOf(clock), 213);
  EXPECT_TRUE(driver.playing(hand)) << "the animation does nothing to its hand but start it";
}

}  // namespace
}  // namespace quiztest
