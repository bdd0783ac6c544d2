// A closing page in its resting form (test page L5P12: report 6, rest 11,
// exit 12 "back12"): it plays on after its report into the rest frame, falls
// silent and still there, and leaves only when the child does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "page_world.h"

using playertest::timeAnswer;
using playertest::World;

namespace {

// Frame numbers of the L5P12 test page; its exit frame is kRest + 1, so one more frame played from
// the rest leaves the page.
constexpr int kReport = 6, kRest = 11;

TEST(RestingPage, RestsAfterItsSceneUntilTheChildLeaves) {
  World w;
  ASSERT_TRUE(w.open("U1/L5P12")) << w.lastError;
  ASSERT_TRUE(w.stepTo(kReport));
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">12</nombre_paso>"), std::string::npos);
  // Five more ticks prove that the page holds at its report frame while the request is unanswered;
  // otherwise it would be near the rest frame by now.
  w.step(5);
  ASSERT_EQ(w.frame(), kReport);
  w.answer(0, timeAnswer("1,12"));
  // Read before the page moves on, so that the check below counts just the one stopAll made
  // between report and rest.
  int stops = w.mixer.stopAlls;
  ASSERT_TRUE(w.stepTo(kRest));
  EXPECT_EQ(w.mixer.stopAlls, stops + 1);
  EXPECT_EQ(w.mixer.vol, 0);
  EXPECT_FALSE(w.root()->isPlaying());
  EXPECT_FALSE(w.clip("casp")->isPlaying());
  // A page still playing would pass the exit frame on the first of these ticks.
  w.step(30);
  EXPECT_EQ(w.frame(), kRest);
  // TestHost records avancePaginas too, so an empty list means that the answer was stored in the
  // session without the shell being told anything.
  EXPECT_TRUE(w.host.calls.empty());
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,12");
}

enum class Way { Back, Play, PauseThenPlay, AnswerWhileResting, PageButton };

struct WayCase {
  const char* name;
  Way way;
  // The first calls the host must record, in order; later ones are not compared.
  std::vector<std::string> calls;
};

class RestingWayOut : public ::testing::TestWithParam<WayCase> {};

TEST_P(RestingWayOut, LeavesFromTheRestFrame) {
  const WayCase& c = GetParam();
  World w;
  ASSERT_TRUE(w.open("U1/L5P12"));
  ASSERT_TRUE(w.stepTo(kReport));
  if (c.way == Way::AnswerWhileResting) {
    // Play moved the page on before the answer came; the answer then finds it resting.
    ASSERT_TRUE(w.click("play_btn"));
  } else {
    w.answer(0, timeAnswer("3"));
  }
  // stepTo also fails if the movie is unloaded on the way, so this proves that the page did not
  // leave early.
  ASSERT_TRUE(w.stepTo(kRest));
  w.step(3);
  ASSERT_EQ(w.frame(), kRest);
  switch (c.way) {
    case Way::Back: ASSERT_TRUE(w.click("btnUnload")); break;
    case Way::Play: ASSERT_TRUE(w.click("play_btn")); break;
    case Way::PauseThenPlay:
      ASSERT_TRUE(w.click("pause_btn"));
      w.step(3);
      EXPECT_EQ(w.frame(), kRest);
      ASSERT_TRUE(w.click("play_btn"));
      break;
    case Way::AnswerWhileResting:
      // Request 0 is the one sent at the report frame, left open since Play moved the page on.
      w.answer(0, timeAnswer("3"));
      w.step();  // handled after this tick's frames; it sets the page playing
      EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "3");
      break;
    case Way::PageButton: ASSERT_TRUE(w.click("btn_p12")); break;
  }
  w.step();
  // Guards the range below, which would run past the end of a shorter list.
  ASSERT_GE(w.host.calls.size(), c.calls.size());
  EXPECT_EQ(std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + c.calls.size()), c.calls);
  EXPECT_EQ(w.mixer.vol, 0);
  EXPECT_EQ(w.driver.stage().frameRate(), 24);
}

// The "menu unidad1" entry comes from TestHost::exitMovie, after it unloads the page. goMovie
// posts the next load as an event instead, so pageButton expects one call.
INSTANTIATE_TEST_SUITE_P(
    Ways, RestingWayOut,
    ::testing::Values(WayCase{"back", Way::Back, {"exitMovie L5P12", "menu unidad1"}},
                      WayCase{"play", Way::Play, {"exitMovie L5P12", "menu unidad1"}},
                      WayCase{"pauseThenPlay", Way::PauseThenPlay, {"exitMovie L5P12", "menu unidad1"}},
                      WayCase{"answerWhileResting", Way::AnswerWhileResting, {"exitMovie L5P12", "menu unidad1"}},
                      WayCase{"pageButton", Way::PageButton, {"goMovie L5P12"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestingPage, RowsThatContradictTheFormAreRefused) {
  // A valid resting row, with exit directly after rest: 1805, then 1806.
  nlohmann::json row = {{"LEX", "L5"}, {"PACTUAL", "P12"}, {"PNEXT", "P1"}, {"number", 12}, {"form", "resting"},
                        {"report", 300}, {"rest", 1805}, {"exit", 1806}, {"backLabel", "back12"}};
  player::PageRow r = player::readPageRow(row);
  EXPECT_EQ(r.form, player::PageForm::Resting);
  EXPECT_EQ(r.rest, 1805);
  // PNEXT names P1, yet a resting row reads as having no next page.
  EXPECT_EQ(r.nextPage, 0);
  // Each pair spoils one key of a fresh copy: an exit that leaves a gap after rest 1805, a rest
  // equal to the report frame 300, a null rest, and an unknown form word.
  for (auto [key, value] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"exit", 1807}, {"rest", 300}, {"rest", nullptr}, {"form", "rests"}}) {
    nlohmann::json bad = row;
    bad[key] = value;
    EXPECT_THROW(player::readPageRow(bad), std::runtime_error) << key;
  }
}

}  // namespace
