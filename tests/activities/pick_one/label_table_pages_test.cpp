// The label-table pick-one pages as shipped: L3P3 and L3P11 on the page test
// host (lesson 3's first pages are not built), each package against its
// stated frames, and a whole play to the report and the hand-over.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "runtime/package.h"

#include "tests/activities/pick_one/pick_one_world.h"

namespace {

using pickonetest::cueFrames;
using pickonetest::World;

// One page's expected values. The package checks read them directly and LabelTableFlow takes them
// as its parameter. waits holds one stop frame per question in asking order, so waits[k] belongs
// to question k + 1, and the flow tests need at least two entries because they read waits[1].
struct Page {
  const char* tag;
  int shift;  // L4P1 is L3P3 1713 frames later
  std::vector<int> waits;
  int report;
  const char* nombrePaso;
  const char* next;
  const char* right;  // the right option's class
};

// Must stay above kL8P4, whose initializer copies kL3P3.waits; globals in one source file are
// initialized from top to bottom, so the other order would copy an empty list.
const Page kL3P3{"L3P3", 0, {544, 593, 651, 705, 770, 841, 893, 942, 981, 1030}, 1169, "3", "L3P4", "seleccionBien_btn_86"};
// The report frame does not follow the shift: 1169 + 1713 would be 2882, while this page reports
// on 2861. That is why report is stated for each page and never derived.
const Page kL4P1{"L4P1", 1713, {2257, 2306, 2364, 2418, 2483, 2554, 2606, 2655, 2694, 2743}, 2861, "1", "L4P2",
                 "seleccionBien_btn_86"};
// L3P3's timeline to its closing line, with its own page values and last three frames 8 later.
const Page kL8P4{"L8P4", 0, kL3P3.waits, 1177, "4", "L8P5", "seleccionBien_btn_86"};
// Has its own timeline, so the frame lists written for L3P3 do not apply to it. Its shift of 0
// means no more than that nothing is added.
const Page kL3P11{"L3P11", 0, {956, 996, 1039, 1080, 1122, 1160}, 1323, "11", "L3P12", "p10e_mc_129"};

// Takes the list by value, so the caller's frames stay as they were. With by = 1713, 544 becomes
// 2257; with 0 the list comes back unchanged.
std::vector<int> shifted(std::vector<int> v, int by) {
  for (int& f : v) f += by;
  return v;
}

// Holds three pages to one set of frame lists, written in L3P3's numbers and moved by each page's
// shift. What differs beyond the shift comes from the Page row.
TEST(LabelTablePackages, L3P3L4P1AndL8P4CarryTheStatedCueSheetRowsAndLabels) {
  for (const Page* p : {&kL3P3, &kL4P1, &kL8P4}) {
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + p->tag)) << w.lastError;
    const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
    int s = p->shift;
    EXPECT_EQ(cueFrames(t["cues"], "MouthOpen", "cabeza.boca"),
              shifted({276, 519, 568, 616, 675, 730, 796, 863, 912, 961, 1005, 1086}, s));
    EXPECT_EQ(cueFrames(t["cues"], "MouthClose", "cabeza.boca"),
              shifted({297, 544, 593, 651, 705, 770, 841, 893, 942, 981, 1030, 1059, 1105}, s));
    EXPECT_EQ(cueFrames(t["cues"], "ClipStart", "brillo"), shifted({319}, s));
    EXPECT_EQ(cueFrames(t["cues"], "Wait", ""), p->waits);
    // The cues are counted by frame, not by cue: 12 mouth openings, 13 closings and 1 clip start
    // make 26. The ten waits add nothing, since each falls on a frame where the mouth also closes,
    // such as 544.
    EXPECT_EQ(t["cues"].size(), 26u) << "no other cue frame";
    const auto& row = w.page()->row();
    int r = p->report;
    EXPECT_EQ(row.report, r);
    EXPECT_EQ(row.nextPage, r + 1);
    EXPECT_EQ(row.exit, r + 2);
    EXPECT_EQ(row.tag() + " " + row.nextTag(), std::string(p->tag) + " " + p->next);
    EXPECT_EQ(t["activityTable"]["labelTable"]["frame"], 503 + s);
    int p1 = w.labelFrame("p1");
    // Question 1's label has to come after the frame that sets the label table, 503, and no later
    // than the frame where the mouth opens for its prompt, 519. A jump to it then replays the
    // whole prompt without setting the table again.
    EXPECT_GE(p1, 504 + s);
    EXPECT_LE(p1, 519 + s);
    // The mouth openings that begin the ten questions, without the openings at 276 and 1086 that
    // lie outside them. For k = 2 the label must be after the first wait, 544, and at or before
    // opens[1], 568.
    const std::vector<int> opens = shifted({519, 568, 616, 675, 730, 796, 863, 912, 961, 1005}, s);
    for (int k = 2; k <= 10; ++k) {
      int at = w.labelFrame("p" + std::to_string(k));
      EXPECT_GT(at, p->waits[k - 2]) << k;
      EXPECT_LE(at, opens[k - 1]) << k;
    }
    // The closing label lies between the last question's wait and the report, so the last right
    // answer cannot skip the report.
    EXPECT_GT(w.labelFrame("goFin"), 1030 + s);
    EXPECT_LT(w.labelFrame("goFin"), r);
    for (const char* name : {"cabeza", "brillo", "casp", "silla", "basurero"}) EXPECT_TRUE(w.clip(name)) << name;
    // Only the shifted page, L4P1, has this clip; the two pages with shift 0 must not have it.
    EXPECT_EQ(w.clip("nubes") != nullptr, s != 0);
  }
}

TEST(LabelTablePackages, L3P11CarriesTheStatedCueSheetRowsAndLabels) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L3P11")) << w.lastError;
  const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "MouthOpen", "cabeza.boca"),
            (std::vector<int>{105, 147, 204, 242, 307, 372, 456, 523, 608, 653, 715, 760, 920, 967, 1005, 1047, 1088, 1130}));
  EXPECT_EQ(cueFrames(t["cues"], "MouthClose", "cabeza.boca"),
            (std::vector<int>{87, 131, 174, 230, 268, 269, 335, 406, 419, 504, 570, 571, 634, 682, 683, 741, 786, 787,
                              790, 791, 892, 905, 956, 996, 1039, 1080, 1122, 1160, 1161}));
  EXPECT_EQ(cueFrames(t["cues"], "MouthClose", "casp.cara.boca"), (std::vector<int>{1322}));
  EXPECT_EQ(cueFrames(t["cues"], "Wait", ""), kL3P11.waits);
  // Frame 1 closes the head's mouth after the player's own steps.
  ASSERT_EQ(w.page()->row().extraSteps.size(), 1u);
  EXPECT_EQ(w.page()->row().extraSteps[0].target, "cabeza.boca");
  EXPECT_EQ(w.page()->row().extraSteps[0].at, player::ExtraStep::At::Mute);
  EXPECT_EQ(w.frameOf("cabeza.boca"), 1);
  EXPECT_EQ(w.page()->row().report, 1323);
  EXPECT_EQ(w.page()->row().exit, 1325);
  // Exact here, not a range: p1 sits on the first question's mouth opening, one frame after the
  // table frame checked at the end of this test.
  EXPECT_EQ(w.labelFrame("p1"), 920);
  const std::vector<int> opens{920, 967, 1005, 1047, 1088, 1130};
  for (int k = 2; k <= 6; ++k) {
    EXPECT_GT(w.labelFrame("p" + std::to_string(k)), kL3P11.waits[k - 2]);
    EXPECT_LE(w.labelFrame("p" + std::to_string(k)), opens[k - 1]);
  }
  // There are six waits, so p7 is no question. It stands where goFin stands on L3P3, between the
  // last wait and the report.
  EXPECT_GT(w.labelFrame("p7"), 1160);
  EXPECT_LT(w.labelFrame("p7"), 1323);
  EXPECT_EQ(t["activityTable"]["labelTable"]["frame"], 919);
}

// Options on each question's wait frame: the right class and the wrong classes.
TEST(LabelTablePackages, EachQuestionShowsItsRightOptionAndItsOwnWrongOnesOnItsWaitFrame) {
  // The outer list is indexed by question and the inner one names that question's wrong classes.
  // L8P4 has no entry because it is looked up under L3P3; at() throws for a tag that is missing.
  const std::map<std::string, std::vector<std::vector<std::string>>> wrongs{
      {"L3P3",
       {{"seleccionMal_btn_84", "seleccionMal_btncopia_96"}, {"seleccionMal_btncopia_98"}, {"seleccionMal_btncopia2_107"},
        {"seleccionMal_btncopia3_116"}, {"seleccionMal_btncopia4_125"}, {"seleccionMal_btncopia5_134"},
        {"seleccionMal_btncopia6_137"}, {"seleccionMal_btncopia7_140"}, {"seleccionMal_btncopia8_143"},
        {"seleccionMal_btncopia9_146"}}},
      {"L3P11", {{"p1a_mc_93", "p1b_mc_96", "p1e_mc_95"}, {"p3a_mc_102"}, {"p5a_mc_114"}, {"p6a_mc_118"}, {"p7a_mc_124"},
                 {"p10a_mc_130"}}}};
  for (const Page* p : {&kL3P3, &kL3P11, &kL8P4}) {
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + p->tag)) << w.lastError;
    const auto& own = wrongs.at(p->tag == std::string("L8P4") ? "L3P3" : p->tag);
    for (std::size_t k = 0; k < p->waits.size(); ++k) {
      // Jumps straight to the wait frame, so what is on stage must follow from the frame alone and
      // not from having played up to it.
      w.root()->gotoAndStop(p->waits[k]);
      EXPECT_EQ(w.ofClass(p->right).size(), 1u) << p->tag << " question " << k + 1;
      // Looks for every question's wrong options at each wait, not just the current ones: a class
      // counts once on its own question and zero times elsewhere, so an option left over from a
      // neighbouring question fails too.
      for (std::size_t o = 0; o < own.size(); ++o)
        for (const auto& name : own[o]) EXPECT_EQ(w.ofClass(name).size(), o == k ? 1u : 0u) << p->tag << " " << name;
    }
  }
}

using LabelTableFlow = pickonetest::PageTest<Page>;

// No step is spent on the feedback itself: stepTo for the next wait runs through the rest of the
// feedback, the jump and the next prompt.
TEST_P(LabelTableFlow, RightAtEveryWaitReachesTheReportAndHandsOver) {
  for (std::size_t k = 0; k < p.waits.size(); ++k) {
    ASSERT_TRUE(w.stepTo(p.waits[k])) << "question " << k + 1;
    EXPECT_FALSE(w.root()->isPlaying());
    ASSERT_TRUE(w.clickClass(p.right)) << "question " << k + 1;
  }
  ASSERT_TRUE(w.stepTo(p.report));
  pickonetest::expectReportAndHandOver(w, p.tag, p.nombrePaso, p.next);
}

// Ten rounds on one stop show that nothing builds up from one wrong answer to the next. The page
// is watched frame by frame because it passes p1 and plays on to the wait.
TEST_P(LabelTableFlow, AWrongAnswerAsksTheSameQuestionAgainAndTheTenthLikeTheFirst) {
  ASSERT_TRUE(w.stepTo(p.waits[0]));
  int p1 = w.labelFrame("p1");
  for (int round = 0; round < 10; ++round) {
    std::string wrong = p.shift == 0 && std::string(p.tag) == "L3P11" ? "p1b_mc_96" : "seleccionMal_btn_84";
    ASSERT_TRUE(w.clickClass(wrong)) << round;
    bool back = false;
    for (int i = 0; i < 200 && !back; ++i) {
      w.step();
      back = w.frame() == p1;
    }
    ASSERT_TRUE(back) << round;
    ASSERT_TRUE(w.stepTo(p.waits[0]));
  }
  // The wrong answers have not advanced the table: question 1's stop still points at question 2.
  EXPECT_EQ(w.field("nextLabel"), "p2");
}

TEST_P(LabelTableFlow, BackDuringAFeedbackLeavesThroughTheExitFrameAndNothingActs) {
  ASSERT_TRUE(w.stepTo(p.waits[0]));
  ASSERT_TRUE(w.clickClass(p.right));
  w.step(3);
  ASSERT_TRUE(w.click("btnUnload"));
  // The whole call list is compared, so a report or a page load caused by the interrupted feedback
  // would fail here.
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie " + std::string(p.tag), "menu unidad1"}));
}

TEST_P(LabelTableFlow, APageButtonDuringAFeedbackLoadsThatPage) {
  ASSERT_TRUE(w.stepTo(p.waits[0]));
  ASSERT_TRUE(w.clickClass(p.right));
  w.step(2);
  ASSERT_TRUE(w.click("btn_p2"));
  // The first two characters of the tag give the lesson, so L3P11 expects "goMovie L3P2".
  EXPECT_EQ(w.host.calls.front(), std::string("goMovie ") + std::string(p.tag).substr(0, 2) + "P2");
}

TEST_P(LabelTableFlow, PauseInAFeedbackThenPlayGoesOnFromWhereItStood) {
  ASSERT_TRUE(w.stepTo(p.waits[0]));
  ASSERT_TRUE(w.clickClass(p.right));
  w.step(3);
  ASSERT_TRUE(w.click("pause_btn"));
  // Longer than the right feedback needs on L8P4, 61 frames after the click, so the page would
  // have left the wait there if pause did not hold the feedback as well.
  w.step(100);
  EXPECT_EQ(w.frame(), p.waits[0]);
  ASSERT_TRUE(w.click("play_btn"));
  // Play moves the waiting page on as well; the feedback still ends and goes on to question 2.
  ASSERT_TRUE(w.stepTo(w.labelFrame("p2"), 80));
  ASSERT_TRUE(w.stepTo(p.waits[1]));
}

// The parameters are pointers to the constants above, and the tag becomes the test's name suffix,
// so tags must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, LabelTableFlow, ::testing::Values(&kL3P3, &kL4P1, &kL3P11, &kL8P4),
                         [](const auto& info) { return std::string(info.param->tag); });

}  // namespace
