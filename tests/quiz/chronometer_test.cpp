// The chronometer and the start date and time, through the quiz's own frames.
#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

struct ChronoCase {
  std::uint64_t elapsedMs;
  const char* shown;
};

class Chronometer : public QuizFixture, public ::testing::WithParamInterface<ChronoCase> {};

TEST_P(Chronometer, ShowsTheTimeSinceFrameTwoOnEveryFrameAlsoWhileWaiting) {
  load("U1/evaluacion1");
  ASSERT_TRUE(stepTo(641));  // question 1 waits: the timeline is stopped
  ASSERT_FALSE(root()->isPlaying());
  ASSERT_TRUE(stepTo(641));
  // The chronometer's origin is the clock at frame 2; frames tick here without moving the clock.
  std::uint64_t origin = std::stoull(field("lastTime"));
  driver.clock().set(origin + GetParam().elapsedMs);
  driver.stage().tick();
  EXPECT_EQ(field("v_cronometro"), GetParam().shown);
  EXPECT_EQ(frame(), 641);
}

INSTANTIATE_TEST_SUITE_P(Quiz1, Chronometer,
                         ::testing::Values(ChronoCase{0, "00:00:00"}, ChronoCase{999, "00:00:00"},
                                           ChronoCase{3599999, "00:59:59"}, ChronoCase{3600000, "01:00:00"},
                                           ChronoCase{61000, "00:01:01"}, ChronoCase{215999999, "59:59:59"},
                                           ChronoCase{216000000, "00:00:00"}));

struct StartCase {
  rt::DateTime at;
  const char* date;
  const char* time;
};

class StartDate : public QuizFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartDate, IsReadFromTheCalendarOnFrameTwo) {
  driver.calendar().set(GetParam().at);
  load("U1/evaluacion1");
  ASSERT_TRUE(stepTo(2));
  driver.calendar().set({2030, 1, 1, 0, 0, 0});  // read once, on frame 2
  driver.step(5);
  EXPECT_EQ(field("v_fecha_iniApp"), GetParam().date);
  EXPECT_EQ(field("v_hora_iniApp"), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Quiz1, StartDate,
                         ::testing::Values(StartCase{{2024, 12, 25, 23, 5, 9}, "25-12-2024", "23:05:09"},
                                           StartCase{{2025, 3, 5, 9, 7, 3}, "05-03-2025", "09:07:03"},
                                           StartCase{{2026, 1, 1, 0, 0, 0}, "01-01-2026", "00:00:00"}));

TEST(ChronometerText, HoursWrapAfterSixtyAndNeverShowThreeDigits) {
  EXPECT_EQ(quiz::QuizPlayer::chronometer(0xFFFFFFFFu), "53:02:47");  // the 32-bit count taken mod 60 hours
  EXPECT_EQ(quiz::QuizPlayer::wholeSeconds(1499), 1);
  EXPECT_EQ(quiz::QuizPlayer::wholeSeconds(1500), 2);
}

// Tini is the clock at frame 2 in whole seconds, Ttotal the seconds to the final frame.
TEST_F(QuizFixture, SecondsCountFromFrameTwoToTheFinalFrame) {
  driver.clock().set(9400);  // the application has run 9.4 s before the quiz
  load("U1/evaluacion1");
  ASSERT_TRUE(stepTo(2));
  EXPECT_EQ(field("Tini"), std::to_string((driver.clock().nowMs() + 500) / 1000));
  playToFinal();
  ASSERT_FALSE(HasFatalFailure());
  std::int64_t tfin = static_cast<std::int64_t>((driver.clock().nowMs() + 500) / 1000);
  EXPECT_EQ(field("Tfin"), std::to_string(tfin));
  EXPECT_EQ(field("Ttotal"), std::to_string(tfin - std::stoll(field("Tini"))));
  // The chronometer runs on while the report is pending; a retry carries the later value.
  std::string atFinal = field("v_cronometro");
  driver.clock().advance(5000);
  driver.step();
  EXPECT_NE(field("v_cronometro"), atFinal);
}

}  // namespace
}  // namespace quiztest
