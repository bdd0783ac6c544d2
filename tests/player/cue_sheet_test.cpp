// The cue runner on a test page, and the closing page's own end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "page_world.h"
#include "runtime/debug.h"

using playertest::timeAnswer;
using playertest::World;

namespace {

// The good sheet holds rows of 2 and 7 cues, hence the count of 9. It also shows a value the
// reader fills in: the ArmPose entry names no label, yet its cue comes out labelled "celu".
TEST(CueSheet, ReadsEveryKindAndRefusesBadSheets) {
  auto sheet = player::readCueSheet(nlohmann::json::parse(R"([
    {"frame": 3, "cues": [["MouthClose", "casp.cara.boca"], ["ArmPose", "casp.brazo1"]]},
    {"frame": 10, "cues": [["MouthOpen", "casp.cara.boca"], ["ArmPlay", "casp.brazo1", 2], ["BodyPlay", "profe"],
                           ["BodyStop", "profe"], ["ClipStart", "brillo", "in"], ["ClipSet", "brillo", 4], ["Wait"]]}])"));
  ASSERT_EQ(sheet.frames.size(), 2u);
  EXPECT_EQ(sheet.cueCount(), 9u);
  EXPECT_EQ(sheet.frames[0].cues[1].label, "celu");
  EXPECT_EQ(sheet.frames[1].cues[4].label, "in");
  EXPECT_EQ(sheet.frames[1].cues[5].frame, 4);
  // One broken rule per sheet, in order: a frame given twice, frames that fall, a row without
  // cues, an unknown kind, a missing target, a target on Wait, a ClipSet without its frame, and
  // frame 0. The refusal must be a std::runtime_error; the json library's own exceptions do not
  // derive from that type and would fail the test.
  for (const char* bad : {R"([{"frame": 4, "cues": [["MouthOpen", "b"]]}, {"frame": 4, "cues": [["MouthClose", "b"]]}])",
                          R"([{"frame": 5, "cues": [["MouthOpen", "b"]]}, {"frame": 4, "cues": [["MouthClose", "b"]]}])",
                          R"([{"frame": 4, "cues": []}])", R"([{"frame": 4, "cues": [["Smile", "b"]]}])",
                          R"([{"frame": 4, "cues": [["MouthOpen"]]}])", R"([{"frame": 4, "cues": [["Wait", "x"]]}])",
                          R"([{"frame": 4, "cues": [["ClipSet", "x"]]}])", R"([{"frame": 0, "cues": [["Wait"]]}])"})
    EXPECT_THROW(player::readCueSheet(nlohmann::json::parse(bad)), std::runtime_error) << bad;
}

TEST(CueRunner, KindsRunOnTheirFramesAfterThePageFramesWork) {
  std::vector<std::string> console;
  // The sink is set before the page opens, so the line written for the missing target on frame 6
  // lands in the list searched below.
  auto old = rt::setDebugSink([&](const std::string& l) { console.push_back(l); });
  World w;
  ASSERT_TRUE(w.open("U1/L3P4")) << w.lastError;
  std::vector<std::pair<int, std::string>> ran;
  // The observer is told of a cue even when its target is missing, which is why the expected list
  // holds the MouthOpen of frame 6.
  w.page()->cues().observer = [&](int f, const player::Cue& c) { ran.emplace_back(f, player::cueKindName(c.kind)); };
  rt::Clip* brillo = w.clip("brillo");
  w.step();  // setup frame, then its cue: ClipSet 4
  EXPECT_EQ(w.page()->fields().text("LEX"), "L3");  // the setup ran first
  EXPECT_EQ(brillo->currentFrame(), 4);
  EXPECT_FALSE(brillo->isPlaying());
  w.step();  // ClipStart "in"
  EXPECT_EQ(brillo->currentFrame(), 3);
  EXPECT_TRUE(brillo->isPlaying());
  w.step(3);  // frame 6: ClipStart (frame 2), and a cue whose target is missing
  EXPECT_EQ(w.frame(), 6);
  EXPECT_EQ(brillo->currentFrame(), 2);
  bool wrote = false;
  for (const auto& l : console) wrote = wrote || l.find("nadie.boca") != std::string::npos;
  EXPECT_TRUE(wrote);
  w.step(2);  // Wait on frame 8
  EXPECT_EQ(w.frame(), 8);
  w.step(10);
  EXPECT_EQ(w.frame(), 8);
  // Ten steps did not move the page off its Wait, so reaching frame 9 on the next step is the
  // button's doing. The cue there, a ClipSet to 6, shows that the sheet goes on after the wait.
  ASSERT_TRUE(w.click("play_btn"));  // play carries the page past the wait
  w.step();
  EXPECT_EQ(w.frame(), 9);
  EXPECT_EQ(brillo->currentFrame(), 6);
  EXPECT_EQ(ran, (std::vector<std::pair<int, std::string>>{{2, "ClipSet"}, {3, "ClipStart"}, {6, "ClipStart"},
                                                           {6, "MouthOpen"}, {8, "Wait"}, {9, "ClipSet"}}));
  rt::setDebugSink(old);
}

TEST(CueRunner, BackHalfwayRunsNoLaterCue) {
  World w;
  ASSERT_TRUE(w.open("U1/L3P4"));
  int after = 0;
  // Adds 1 for a cue past frame 4, the frame the page is left on, so a single late cue makes the
  // count nonzero.
  w.page()->cues().observer = [&](int f, const player::Cue&) { after += f > 4; };
  ASSERT_TRUE(w.stepTo(4));
  ASSERT_TRUE(w.click("btnUnload"));
  w.step(20);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(w.host.calls.front(), "exitMovie L3P4");
}

// ---------------------------------------------------------------- closing page (test page: report 6, exit 12)

TEST(ClosingPage, AfterTheAnswerTheSceneEndsAndTheMenuReturns) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P12")) << w.lastError;
  ASSERT_TRUE(w.stepTo(6));
  w.step(10);
  EXPECT_EQ(w.frame(), 6);  // the rest plays only after the answer
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">12</nombre_paso>"), std::string::npos);
  w.answer(0, timeAnswer("1,12"));
  // After an answer six steps make five frames, 6 to 11, one short of the exit on 12. After the
  // play button the same six steps reach 12, as PlayWhileWaitingEndsThePageWithoutTheAnswer relies
  // on.
  w.step(6);
  EXPECT_EQ(w.frame(), 11);
  EXPECT_TRUE(w.host.calls.empty());
  int stops = w.mixer.stopAlls;
  w.step();
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P12", "exitMovie L2P12", "menu unidad1"}));
  EXPECT_EQ(w.mixer.stopAlls, stops + 1);
  EXPECT_EQ(w.mixer.vol, 0);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,12");
}

enum class Moment { Opening, Waiting, Closing };

class ClosingBack : public ::testing::TestWithParam<Moment> {};

TEST_P(ClosingBack, BackLeavesThroughTheExitFrameWithBothCalls) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P12"));
  // The report goes out on frame 6, so frame 4 leaves before any request exists, while the other
  // two moments leave with one still pending.
  ASSERT_TRUE(w.stepTo(GetParam() == Moment::Opening ? 4 : 6));
  if (GetParam() == Moment::Closing) {
    ASSERT_TRUE(w.click("play_btn"));  // the rest of the scene without the answer
    w.step(2);
    ASSERT_EQ(w.frame(), 8);
  }
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P12", "exitMovie L2P12", "menu unidad1"}));
  EXPECT_EQ(w.http.requests().size(), GetParam() == Moment::Opening ? 0u : 1u);
  if (!w.http.requests().empty()) {
    // The request ended with the page, so an answer to it finds no taker and the step list keeps
    // its "0".
    EXPECT_FALSE(w.http.answer(0, 200, timeAnswer("4")));
  }
  w.step(3);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "0");
}

INSTANTIATE_TEST_SUITE_P(Moments, ClosingBack, ::testing::Values(Moment::Opening, Moment::Waiting, Moment::Closing));

TEST(ClosingPage, PlayWhileWaitingEndsThePageWithoutTheAnswer) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P12"));
  ASSERT_TRUE(w.stepTo(6));
  ASSERT_TRUE(w.click("play_btn"));
  w.step(6);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P12", "exitMovie L2P12", "menu unidad1"}));
}

TEST(ClosingPage, AnAnswerDuringTheClosingSceneStillReplacesTheStepList) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P12"));
  ASSERT_TRUE(w.stepTo(6));
  ASSERT_TRUE(w.click("play_btn"));
  w.step(2);
  ASSERT_EQ(w.frame(), 8);
  w.answer(0, timeAnswer("1,12"));
  // The late answer replaces the list but neither restarts nor skips the scene: frame 8 goes to 9,
  // and three more steps reach the exit on 12.
  w.step();
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,12");
  EXPECT_EQ(w.frame(), 9);  // the scene goes on as it went
  w.step(3);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P12", "exitMovie L2P12", "menu unidad1"}));
}

TEST(ClosingPage, OwnButtonLoadsItAgainAndItReportsAgain) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P12"));
  ASSERT_TRUE(w.stepTo(6));
  ASSERT_TRUE(w.click("btn_p12"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"goMovie L2P12"}));
  w.step();
  ASSERT_EQ(w.tag(), "L2P12");
  ASSERT_TRUE(w.stepTo(6));
  EXPECT_EQ(w.http.requests().size(), 2u);
  // The first report was still unanswered when the page was replaced, so it is dropped and the
  // second request belongs to the new run.
  EXPECT_TRUE(w.http.dropped(0));
}

}  // namespace
