// The direct-jump pick-one pages as shipped, on the page test host: L2P1
// (each wrong answer plays the question's own segment of the page), L2P9 and
// L4P6 (each wrong option plays its own feedback and then sends the page back).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/package.h"

#include "tests/activities/pick_one/pick_one_world.h"

namespace {

using pickonetest::cueFrames;
using pickonetest::World;

struct Page {
  const char* tag;
  std::vector<std::string> rights, wrongs;  // question K's option classes
  std::vector<int> waits;
  std::string suffix;     // of the labels: pK<suffix>, bienK<suffix>
  bool ownFeedback;       // wrong options play their own feedback (else malK on the page)
  int report, nextPage, exit;
  const char* nombrePaso;
  const char* next;
  const char* mouth;      // the talker's mouth, or "" for a page without mouth cues
  bool rightStops = false;  // right options stop on their frame 1 (else one-frame clips that play on)
};

const Page kL2P1{"L2P1",
                 {"S_233", "S_244", "S_246", "S_261", "S_265", "S_281"},
                 {"S_224", "S_236", "S_245", "S_255", "S_266", "S_276"},
                 {2226, 2395, 2564, 2730, 2902, 3087},
                 "", false, 3310, 3313, 3314, "1", "L2P2", ""};
const Page kL2P9{"L2P9",
                 {"S_284", "S_297", "S_299", "S_307", "S_315", "S_323", "S_331"},
                 {"S_280", "S_291", "S_300", "S_308", "S_316", "S_324", "S_332"},
                 {437, 495, 587, 664, 727, 780, 848},
                 "P9", true, 969, 971, 972, "9", "L2P10", "cara.boca_gata"};
const Page kL4P6{"L4P6",
                 {"S_113", "S_122", "S_129", "S_136", "S_144", "S_150"},
                 {"S_109", "S_123", "S_130", "S_137", "S_143", "S_151"},
                 {580, 688, 778, 896, 990, 1093},
                 "", true, 1184, 1185, 1186, "6", "L4P7", "casp.cara.boca", true};
// On L4P6's timeline, with its own page values and last three frames one later.
const Page kL8P5{"L8P5", kL4P6.rights, kL4P6.wrongs, kL4P6.waits, "", true, 1185, 1186, 1187, "5", "L8P6",
                 "casp.cara.boca", true};

std::string label(const Page& p, const char* stem, std::size_t k) { return stem + std::to_string(k + 1) + p.suffix; }

class DirectJumpPage : public pickonetest::PageTest<Page> {
 protected:
  int at(const char* stem, std::size_t k) const { return w.labelFrame(label(p, stem, k)); }
  // Steps until the page stands on question k's wait frame, stopped.
  bool waitingOn(std::size_t k, int limit = 4000) {
    for (int i = 0; i < limit; ++i) {
      if (w.frame() == p.waits[k] && !w.root()->isPlaying()) return true;
      w.step();
    }
    return false;
  }
};

TEST_P(DirectJumpPage, CarriesItsRowWaitsAndLabelsWithinTheirBounds) {
  const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "Wait"), p.waits);
  const auto& row = w.page()->row();
  EXPECT_EQ(row.report, p.report);
  EXPECT_EQ(row.nextPage, p.nextPage);
  EXPECT_EQ(row.exit, p.exit);
  EXPECT_EQ(row.nextTag(), p.next);
  for (std::size_t k = 0; k < p.waits.size(); ++k) {
    EXPECT_LT(at("p", k), p.waits[k]) << k + 1;
    if (k > 0) {
      EXPECT_GT(at("p", k), at("bien", k - 1)) << k + 1;
    }
    EXPECT_EQ(at(p.ownFeedback ? "bien" : "mal", k), p.waits[k] + 1) << k + 1;
  }
}

// Question K's two classes, and no other question's, stand on its wait frame;
// none is left from the right-answer segment on.
TEST_P(DirectJumpPage, EachQuestionShowsItsOwnRightAndWrongOptionUntilItsRightSegment) {
  for (std::size_t k = 0; k < p.waits.size(); ++k) {
    w.root()->gotoAndStop(p.waits[k]);
    for (std::size_t o = 0; o < p.waits.size(); ++o) {
      EXPECT_EQ(w.ofClass(p.rights[o]).size(), o == k ? 1u : 0u) << "question " << k + 1 << " " << p.rights[o];
      EXPECT_EQ(w.ofClass(p.wrongs[o]).size(), o == k ? 1u : 0u) << "question " << k + 1 << " " << p.wrongs[o];
    }
    w.root()->gotoAndStop(at("bien", k));
    EXPECT_TRUE(w.ofClass(p.rights[k]).empty() && w.ofClass(p.wrongs[k]).empty()) << "question " << k + 1;
  }
}

TEST_P(DirectJumpPage, RightAtEveryWaitReachesTheReportAndHandsOver) {
  for (std::size_t k = 0; k < p.waits.size(); ++k) {
    ASSERT_TRUE(waitingOn(k)) << "question " << k + 1;
    ASSERT_TRUE(w.clickClass(p.rights[k])) << "question " << k + 1;
    EXPECT_EQ(w.frame(), at("bien", k)) << "the page moves at once";
  }
  ASSERT_TRUE(w.stepTo(p.report));
  pickonetest::expectReportAndHandOver(w, p.tag, p.nombrePaso, p.next);
}

// Every wrong answer asks the question again, the tenth as the first; on L2P1
// through its segment malK, with the answer panel shown again.
TEST_P(DirectJumpPage, AWrongAnswerAsksTheQuestionAgainAndTheTenthLikeTheFirst) {
  const std::size_t k = 1;
  for (std::size_t before = 0; before < k; ++before) {
    ASSERT_TRUE(waitingOn(before));
    ASSERT_TRUE(w.clickClass(p.rights[before]));
  }
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(waitingOn(k)) << round;
    ASSERT_TRUE(w.clickClass(p.wrongs[k])) << round;
    if (p.ownFeedback) {
      // The page keeps waiting while the option plays from "in", its mouth closed.
      rt::Clip* option = w.one(p.wrongs[k])->asClip();
      ASSERT_NE(option, nullptr);
      EXPECT_EQ(option->currentFrame(), 2);
      w.step(20);
      EXPECT_EQ(w.frame(), p.waits[k]);
      EXPECT_EQ(w.frameOf(p.mouth), 1) << "the mouth is closed during the feedback";
    } else {
      EXPECT_EQ(w.frame(), at("mal", k));
      EXPECT_TRUE(w.root()->isPlaying());
    }
    ASSERT_TRUE(w.stepTo(at("p", k), 200)) << round;
    if (!p.ownFeedback) {
      w.step(2);
      EXPECT_GE(w.frameOf("alternativas"), 2) << "the panel shows again";
    }
  }
  ASSERT_TRUE(waitingOn(k));
  ASSERT_TRUE(w.clickClass(p.rights[k]));
  EXPECT_EQ(w.frame(), at("bien", k));
}

TEST_P(DirectJumpPage, ARightTouchDuringThePromptMovesThePageAtOnce) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(p.rights[0]));
  ASSERT_TRUE(w.stepTo(p.waits[1] - 5));
  ASSERT_TRUE(w.clickClass(p.rights[1]));
  EXPECT_EQ(w.frame(), at("bien", 1));
  ASSERT_TRUE(waitingOn(2));
}

TEST_P(DirectJumpPage, BackDuringAWrongFeedbackLeavesAndNothingActsAfterwards) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(p.wrongs[0]));
  w.step(3);
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie " + std::string(p.tag), "menu unidad1"}));
  w.step(60);
  EXPECT_EQ(w.host.calls.size(), 2u);
}

TEST_P(DirectJumpPage, PauseThenPlayDuringAPromptAndAtAWait) {
  ASSERT_TRUE(w.stepTo(p.waits[0] - 10));
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(50);
  EXPECT_EQ(w.frame(), p.waits[0] - 10);
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(waitingOn(0, 20));
  // Play moves a waiting page on; the resting wrong option does not start.
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  rt::Clip* wrong = w.one(p.wrongs[0])->asClip();
  ASSERT_NE(wrong, nullptr);
  if (p.ownFeedback) {
    EXPECT_FALSE(wrong->isPlaying());
  }
  w.step();
  EXPECT_EQ(w.frame(), p.waits[0] + 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, DirectJumpPage, ::testing::Values(&kL2P1, &kL2P9, &kL4P6, &kL8P5),
                         [](const auto& info) { return std::string(info.param->tag); });

// The own-feedback options, question by question.
class OwnFeedbackOptions : public DirectJumpPage {};

TEST_P(OwnFeedbackOptions, AWrongOptionSendsThePageBackAtItsFrame27AndASecondTouchStartsItOver) {
  for (std::size_t k = 0; k < p.waits.size(); ++k) {
    ASSERT_TRUE(waitingOn(k)) << k + 1;
    ASSERT_TRUE(w.clickClass(p.wrongs[k]));
    rt::Clip* option = w.one(p.wrongs[k])->asClip();
    w.step(15);
    ASSERT_TRUE(w.clickClass(p.wrongs[k]));
    EXPECT_EQ(option->currentFrame(), 2) << "started over from in";
    w.step(24);
    EXPECT_EQ(w.frame(), p.waits[k]) << "still waiting at the option's frame 26";
    w.step();
    EXPECT_EQ(w.frame(), at("p", k)) << "the option acted once, at its frame 27";
    ASSERT_TRUE(waitingOn(k)) << k + 1;
    ASSERT_TRUE(w.clickClass(p.rights[k]));
    EXPECT_EQ(w.frame(), at("bien", k));
  }
}

// A right touch while the wrong option's feedback plays wins the question; the
// wrong option leaves the stage with it and never pulls the page back.
TEST_P(OwnFeedbackOptions, ARightTouchDuringAWrongFeedbackWinsAndTheStaleFeedbackNeverActs) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(p.wrongs[0]));
  w.step(10);
  ASSERT_TRUE(w.clickClass(p.rights[0]));
  EXPECT_EQ(w.frame(), at("bien", 0));
  EXPECT_TRUE(w.ofClass(p.wrongs[0]).empty());
  ASSERT_TRUE(waitingOn(1));
}

TEST_P(OwnFeedbackOptions, ARightOptionRestsOnItsFirstFrameAndSendsThePageOnAtOnce) {
  for (std::size_t k = 0; k < p.waits.size(); ++k) {
    ASSERT_TRUE(waitingOn(k)) << k + 1;
    rt::Clip* right = w.one(p.rights[k])->asClip();
    ASSERT_NE(right, nullptr);
    // At rest all the while the page waits: on its frame 1, and stopped there
    // where the page's right options stop.
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(right->currentFrame(), 1) << k + 1 << " after " << i;
      if (p.rightStops) {
        EXPECT_FALSE(right->isPlaying()) << k + 1 << " after " << i;
      }
      w.step();
    }
    ASSERT_EQ(w.frame(), p.waits[k]);
    ASSERT_TRUE(w.clickClass(p.rights[k]));
    EXPECT_EQ(w.frame(), at("bien", k));
    EXPECT_TRUE(w.root()->isPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, OwnFeedbackOptions, ::testing::Values(&kL2P9, &kL4P6, &kL8P5),
                         [](const auto& info) { return std::string(info.param->tag); });

TEST(DirectJumpPackages, TheCueSheetsHoldTheStatedFrames) {
  struct Sheet {
    const char* tag;
    const char* kind;
    const char* target;
    std::vector<int> frames;
  };
  const std::vector<Sheet> sheets{
      {"L2P1", "ClipStart", "alternativas", {1868, 2118, 2302, 2471, 2638, 2800, 2963}},
      {"L2P1", "MouthOpen", "", {}},
      {"L2P1", "MouthClose", "", {}},
      {"L2P9", "MouthOpen", "cara.boca_gata", {392, 465, 521, 618, 698, 751, 804, 872}},
      {"L2P9", "MouthClose", "cara.boca_gata", {227, 437, 495, 587, 664, 727, 780, 848, 871, 921}},
      {"L4P6", "MouthOpen", "casp.cara.boca", {41, 234, 624, 716, 814, 929, 1014, 1139}},
      {"L4P6", "MouthClose", "casp.cara.boca", {203, 289, 688, 778, 896, 990, 1093, 1167}},
      {"L8P5", "MouthOpen", "casp.cara.boca", {41, 234, 624, 716, 814, 929, 1014, 1139}},
      {"L8P5", "MouthClose", "casp.cara.boca", {203, 289, 688, 778, 896, 990, 1093, 1167}},
  };
  for (const auto& s : sheets) {
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + s.tag)) << w.lastError;
    EXPECT_EQ(cueFrames(rt::packageOf(*w.movie())->tables()["cues"], s.kind, s.target), s.frames) << s.tag << " " << s.kind;
  }
  // L4P6 closes the narrator's mouth after the set-up, and asks question 1 without it.
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L4P6")) << w.lastError;
  ASSERT_EQ(w.page()->row().extraSteps.size(), 1u);
  EXPECT_EQ(w.page()->row().extraSteps[0].target, "casp.cara.boca");
  EXPECT_EQ(w.page()->row().extraSteps[0].at, player::ExtraStep::At::Setup);
  const auto& jumps = rt::packageOf(*w.movie())->tables()["activityTable"];
  EXPECT_FALSE(jumps.contains("jumps"));
}

// L8P5's labels lie within the tighter bounds of L4P6, whose timeline it
// shares: "p1" after the introduction's last cue, each later question's label
// after the right-answer segment before it begins and no later than its mouth opens.
TEST(DirectJumpPackages, L8P5sLabelsLieWithinL4P6sBounds) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L8P5")) << w.lastError;
  EXPECT_GT(w.labelFrame("p1"), 289);
  EXPECT_LT(w.labelFrame("p1"), 580);
  const std::vector<int> opens{624, 716, 814, 929, 1014};
  for (std::size_t k = 2; k <= 6; ++k) {
    int at = w.labelFrame("p" + std::to_string(k));
    EXPECT_GT(at, kL8P5.waits[k - 2] + 1) << k;
    EXPECT_LE(at, opens[k - 2]) << k;
  }
  EXPECT_LT(w.labelFrame("bien6"), 1185);
}

TEST(DirectJumpPackages, L2P1JumpsIntoItsQuestionsAndBackFromEachWrongSegment) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L2P1")) << w.lastError;
  const nlohmann::json& jumps = rt::packageOf(*w.movie())->tables()["activityTable"]["jumps"];
  std::vector<std::pair<int, std::string>> got;
  for (const auto& j : jumps) got.emplace_back(j["frame"].get<int>(), j["to"].get<std::string>());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{2116, "p1"}, {2258, "p1"}, {2301, "p2"}, {2419, "p2"},
                                                            {2587, "p3"}, {2750, "p4"}, {2922, "p5"}, {3107, "p6"}}));
  EXPECT_EQ(w.labelFrame("p1"), 2117);
  EXPECT_EQ(w.labelFrame("bien1"), 2259);
  EXPECT_EQ(w.labelFrame("bien6"), 3108);
  // The panel rests on frame 1 until the introduction shows it.
  ASSERT_TRUE(w.stepTo(1867));
  EXPECT_EQ(w.frameOf("alternativas"), 1);
  ASSERT_TRUE(w.stepTo(2117));
  EXPECT_FALSE(w.clip("alternativas")->isPlaying()) << "it rests on its last frame";
}

// L2P1's right options are the quiz's own right pictures, not copies of them.
TEST(DirectJumpPackages, L2P1PlacesTheQuizRightPicturesItself) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L2P1")) << w.lastError;
  std::ifstream in(rt::packageOf(*w.movie())->file);
  const nlohmann::json doc = nlohmann::json::parse(in);
  const nlohmann::json& uses = doc["uses"];
  EXPECT_NE(std::find(uses.begin(), uses.end(), "quiz_right_pictures"), uses.end());
  for (const char* right : {"S_233", "S_244", "S_246", "S_261", "S_265", "S_281"})
    EXPECT_FALSE(doc["symbols"].contains(right)) << right;
  w.root()->gotoAndStop(2226);
  ASSERT_NE(w.one("S_233"), nullptr);
}

}  // namespace
