// The pair rule and the clicks of the pair clips, on real pair pages standing
// at their activity stop frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/activities/pair_match/pair_world.h"

namespace pairtest {
namespace {

using pair_match::PairMatchActivity;

// Opens the page and plays it to its activity stop frame.
void toStop(PairWorld& w, const std::string& tag) {
  ASSERT_TRUE(w.open("U1/" + tag)) << w.lastError;
  ASSERT_TRUE(w.stepTo(w.table().stopFrame()));
  w.step(3);
  ASSERT_EQ(w.frame(), w.table().stopFrame()) << "the page waits at its stop";
}

// A touch: 'q' a prompt, 'p' a picture, 'c' a cloud, with its pair.
struct Touch {
  char what;
  int pair;
};

struct RuleCase {
  const char* name;
  const char* tag;
  std::vector<Touch> touches;
  std::vector<int> made;     // the pairs made after the touches, in vector's order
  int cloudStarted = 0;      // the cloud the last touch started from "in", 0 for none
  bool wrongSound = false;   // whether the last touch played the wrong-pair sound
  std::string promptSlot, pictureSlot;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class PairRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PairRule, TouchesDecideAsThePairRuleSays) {
  const RuleCase& c = GetParam();
  PairWorld w;
  ASSERT_NO_FATAL_FAILURE(toStop(w, c.tag));
  for (const Touch& t : c.touches) {
    // Every clip rests between touches; the sounds and clouds started by the
    // earlier touches are over.
    w.step(100);
    bool reached = t.what == 'q' ? w.prompt(t.pair) : t.what == 'p' ? w.picture(t.pair) : w.cloud(t.pair);
    ASSERT_TRUE(reached) << t.what << t.pair;
  }
  int n = w.table().pairs;
  std::vector<std::string> vector(static_cast<std::size_t>(n), "0");
  for (int k : c.made) vector[static_cast<std::size_t>(k - 1)] = "1";
  EXPECT_EQ(w.page()->fields().list("vector"), vector);
  EXPECT_EQ(w.total(), static_cast<double>(c.made.size()));
  std::vector<std::string> slots = w.slots();
  ASSERT_EQ(slots.size(), static_cast<std::size_t>(n)) << "respuestas has N entries";
  EXPECT_EQ(slots[0], c.promptSlot);
  EXPECT_EQ(slots[1], c.pictureSlot);
  for (std::size_t i = 2; i < slots.size(); ++i) EXPECT_EQ(slots[i], "");
  for (int k = 1; k <= n; ++k) {
    std::string cloud = "nube" + std::to_string(k);
    EXPECT_EQ(w.startedFromIn(cloud), k == c.cloudStarted) << cloud;
    bool made = vector[static_cast<std::size_t>(k - 1)] == "1";
    EXPECT_TRUE(w.resting("btn" + std::to_string(k) + "_mc", made ? 2 : 1)) << "picture " << k;
  }
  EXPECT_EQ(w.startedFromIn("audio_nok_mc"), c.wrongSound);
  // A pick that waits in its slot wears its side's mark over the clip last
  // touched on that side; an emptied slot shows none.
  std::string lastPrompt, lastPicture;
  for (const Touch& t : c.touches) {
    if (t.what == 'q') lastPrompt = "pregunta" + std::to_string(t.pair);
    if (t.what == 'p') lastPicture = "btn" + std::to_string(t.pair) + "_mc";
  }
  EXPECT_EQ(w.shows(pair_match::kPromptMark), !c.promptSlot.empty());
  EXPECT_EQ(w.shows(pair_match::kPictureMark), !c.pictureSlot.empty());
  if (!c.promptSlot.empty()) {
    EXPECT_TRUE(w.marks(pair_match::kPromptMark, lastPrompt));
  }
  if (!c.pictureSlot.empty()) {
    EXPECT_TRUE(w.marks(pair_match::kPictureMark, lastPicture));
  }
  EXPECT_EQ(w.frame(), w.table().stopFrame()) << "the page still waits";
  EXPECT_FALSE(w.root()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PairRule,
    ::testing::Values(
        RuleCase{"PromptThenPicture", "L4P9", {{'q', 3}, {'p', 3}}, {3}, 3, false, "", ""},
        RuleCase{"PictureThenPrompt", "L4P9", {{'p', 2}, {'q', 2}}, {2}, 2, false, "", ""},
        RuleCase{"PromptAndAnotherPicture", "L4P9", {{'q', 2}, {'p', 4}}, {}, 0, true, "", ""},
        RuleCase{"PictureAndAnotherPrompt", "L5P1", {{'p', 5}, {'q', 1}}, {}, 0, true, "", ""},
        RuleCase{"TheLaterPromptWins", "L1P9", {{'q', 2}, {'q', 5}, {'p', 5}}, {5}, 5, false, "", ""},
        RuleCase{"TheLaterPictureWins", "L7P9", {{'p', 4}, {'p', 6}, {'q', 6}}, {6}, 6, false, "", ""},
        RuleCase{"APromptAloneOnlyWaits", "L7P1", {{'q', 4}, {'q', 4}, {'q', 4}}, {}, 0, false, "cuatro", ""},
        RuleCase{"APictureAloneOnlyWaits", "L6P5", {{'p', 1}}, {}, 0, false, "", "uno"},
        RuleCase{"AMadePairMadeAgain", "L5P9", {{'q', 3}, {'p', 3}, {'p', 3}, {'q', 3}}, {3}, 3, false, "", ""},
        RuleCase{"AMadePictureWithAnOpenPrompt", "L5P9", {{'q', 1}, {'p', 1}, {'p', 1}, {'q', 2}}, {1}, 0, true, "", ""},
        RuleCase{"TheTenthKeyIsDiez", "L3P5", {{'q', 10}, {'p', 10}}, {10}, 10, false, "", ""},
        RuleCase{"PictureEightHoldingTheChair", "L3P5", {{'q', 7}, {'p', 8}}, {}, 0, true, "", ""},
        RuleCase{"PairEightWithTheChair", "L3P5", {{'p', 8}, {'q', 8}}, {8}, 8, false, "", ""},
        RuleCase{"TheSuffixedKeys", "L2P6", {{'q', 6}, {'p', 6}}, {6}, 6, false, "", ""},
        RuleCase{"ACloudBetweenThePicks", "L2P6", {{'q', 4}, {'c', 1}, {'p', 4}}, {4}, 4, false, "", ""},
        RuleCase{"ACloudKeepsAWaitingPick", "L5P9", {{'p', 2}, {'c', 3}}, {}, 3, false, "", "dos"},
        RuleCase{"TheSecondPromptOfPairOne", "L1P9", {{'p', 1}}, {}, 0, false, "", "uno"}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// The second prompt class of pair 1 stands unnamed beside pregunta1 and acts as it does.
TEST(PairPage, TheUnnamedSecondPromptOfPairOneMakesThePair) {
  PairWorld w;
  ASSERT_NO_FATAL_FAILURE(toStop(w, "L1P9"));
  rt::DisplayObject* second = nullptr;
  for (int i = 0; i < w.root()->numChildren(); ++i) {
    rt::DisplayObject* o = w.root()->getChildAt(i);
    if (o->symbol() && o->symbol()->id == "S_98") second = o;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->name.empty());
  ASSERT_TRUE(w.picture(1));
  ASSERT_TRUE(w.driver.click(second));
  EXPECT_TRUE(w.startedFromIn("nube1"));
  EXPECT_EQ(w.total(), 1);
  rt::Clip* clip = second->asClip();
  EXPECT_TRUE(clip->isPlaying());
  w.step(88);
  EXPECT_FALSE(clip->isPlaying()) << "it says its word to frame 90, then rests on \"normal\"";
  EXPECT_EQ(clip->currentFrame(), *clip->frameOfLabel("normal"));
}

// A prompt says its word from "in" and rests on "normal" at its last frame; a
// click while it speaks starts it again.
TEST(PairPage, APromptSpeaksToItsLastFrameAndStartsAgainWhenTouched) {
  PairWorld w;
  ASSERT_NO_FATAL_FAILURE(toStop(w, "L7P9"));  // pregunta3 ends its word at 55
  ASSERT_TRUE(w.prompt(3));
  rt::Clip* p = w.clip("pregunta3");
  w.step(20);
  ASSERT_TRUE(w.prompt(3));
  EXPECT_TRUE(w.startedFromIn("pregunta3"));
  EXPECT_EQ(w.slots()[0], "tres");
  w.step(55 - 2 - 1);
  EXPECT_TRUE(p->isPlaying());
  w.step(1);
  EXPECT_TRUE(w.resting("pregunta3", *p->frameOfLabel("normal")));
}

// Before the pair set-up frame the clips find no slots: the click does nothing
// at all, and the demo changes no slot, flag or picture.
TEST(PairPage, ClicksBeforeTheSetUpDoNothing) {
  for (const char* tag : {"L2P6", "L4P9", "L5P1"}) {
    SCOPED_TRACE(tag);
    PairWorld w;
    ASSERT_TRUE(w.open(std::string("U1/") + tag)) << w.lastError;
    const auto& t = w.table();
    ASSERT_TRUE(w.stepTo(t.demo + 100));
    EXPECT_EQ(w.activity()->phase(), PairMatchActivity::Phase::BeforeSetUp);
    w.step(60);  // the demo's prompt and cloud are over
    ASSERT_TRUE(w.prompt(2));
    ASSERT_TRUE(w.picture(2));
    ASSERT_TRUE(w.cloud(2) || !w.clip("nube2")->frameOfLabel("normal"));
    w.root()->callMethod("validar");
    EXPECT_TRUE(w.resting("pregunta2", 1));
    EXPECT_TRUE(w.resting("btn2_mc", 1));
    EXPECT_TRUE(w.resting("nube2", 1));
    EXPECT_TRUE(w.resting("audio_nok_mc", 1));
    for (const char* field : {"respuestas", "vector", "total"}) EXPECT_FALSE(w.page()->fields().has(field)) << field;
    EXPECT_FALSE(w.page()->fields().has(t.promptField(2)));
    EXPECT_TRUE(w.root()->isPlaying()) << "the page goes on";
    ASSERT_TRUE(w.stepTo(t.setUpFrame()));
    EXPECT_EQ(w.activity()->phase(), PairMatchActivity::Phase::Open);
    EXPECT_EQ(w.page()->fields().text(t.promptField(2)), "dos");
    EXPECT_EQ(w.page()->fields().text(t.pictureField(2)), "dos");
    EXPECT_TRUE(w.resting("btn1_mc", 1)) << "the demo left picture 1 open";
  }
}

// A pick taken between the set-up and the stop waits in its slot as a touch
// at the stop would, and wears its mark until its slot is emptied: by a wrong
// pair, by a made pair. The mark moves to the later pick of the same side and
// takes no touch itself; the wrong pair's cross goes when its sound is over.
TEST(PairPage, AHeldPickWearsItsMarkUntilItsSlotIsEmptied) {
  PairWorld w;
  ASSERT_TRUE(w.open("U1/L1P9")) << w.lastError;
  ASSERT_TRUE(w.stepTo(w.table().setUpFrame()));
  EXPECT_FALSE(w.shows(pair_match::kPromptMark)) << "the set-up frame empties the slots";
  EXPECT_FALSE(w.shows(pair_match::kPictureMark));
  w.step(4);
  ASSERT_TRUE(w.picture(1));
  ASSERT_TRUE(w.stepTo(w.table().stopFrame()));
  EXPECT_EQ(w.slots()[1], "uno");
  EXPECT_TRUE(w.marks(pair_match::kPictureMark, "btn1_mc")) << "the pick held from before the stop shows";
  ASSERT_TRUE(w.picture(1)) << "the mark leaves the touch to the picture beneath";
  ASSERT_TRUE(w.prompt(3));
  EXPECT_TRUE(w.startedFromIn("audio_nok_mc"));
  EXPECT_FALSE(w.shows(pair_match::kPromptMark)) << "a wrong pair empties both slots";
  EXPECT_FALSE(w.shows(pair_match::kPictureMark));
  EXPECT_TRUE(w.shows("audio_nok_mc")) << "the cross shows while its sound plays";
  w.step(60);
  EXPECT_FALSE(w.shows("audio_nok_mc")) << "and goes when it is over";
  ASSERT_TRUE(w.prompt(2));
  EXPECT_TRUE(w.marks(pair_match::kPromptMark, "pregunta2"));
  ASSERT_TRUE(w.prompt(5));
  EXPECT_TRUE(w.marks(pair_match::kPromptMark, "pregunta5")) << "the later prompt wins, and its mark with it";
  ASSERT_TRUE(w.picture(5));
  EXPECT_FALSE(w.shows(pair_match::kPromptMark)) << "a made pair empties both slots";
  EXPECT_FALSE(w.shows(pair_match::kPictureMark));
  EXPECT_TRUE(w.resting("btn5_mc", 2));
  EXPECT_TRUE(w.shows("btn5_mc")) << "a made pair's picture shows it is done";
  EXPECT_FALSE(w.shows("btn4_mc")) << "an open one is clear over its card";
}

// The N-th different pair plays the page on in the same click; later validar
// calls find all pairs made and change nothing.
TEST(PairPage, TheLastPairPlaysThePageOnInItsClick) {
  for (const char* tag : {"L3P5", "L4P9"}) {
    SCOPED_TRACE(tag);
    PairWorld w;
    ASSERT_NO_FATAL_FAILURE(toStop(w, tag));
    int n = w.table().pairs;
    for (int k = 1; k < n; ++k) ASSERT_TRUE(w.pair(k));
    w.step(50);
    ASSERT_TRUE(w.pair(1)) << "a made pair again";
    EXPECT_EQ(w.total(), n - 1);
    EXPECT_FALSE(w.root()->isPlaying());
    ASSERT_TRUE(w.picture(n));
    EXPECT_FALSE(w.root()->isPlaying());
    ASSERT_TRUE(w.prompt(n));
    EXPECT_TRUE(w.root()->isPlaying());
    EXPECT_EQ(w.total(), n);
  }
}

// All pairs made in the frames between the set-up and the stop: the stop does not hold the page.
TEST(PairPage, PairsMadeBeforeTheStopFrameLetThePagePassIt) {
  PairWorld w;
  ASSERT_TRUE(w.open("U1/L4P9"));
  ASSERT_TRUE(w.stepTo(w.table().setUpFrame() + 4));
  for (int k = 1; k <= 5; ++k) ASSERT_TRUE(w.pair(k));
  ASSERT_TRUE(w.stepTo(w.table().stopFrame()));
  w.step(1);
  EXPECT_EQ(w.frame(), w.table().stopFrame() + 1);
  EXPECT_EQ(w.activity()->phase(), PairMatchActivity::Phase::Past);
}

// Pause and play at the stop carry the page on whatever pairs are made; what
// rested stays at rest, and once past the stop a click plays only a prompt's
// word or a cloud.
TEST(PairPage, PlayAtTheStopCarriesThePageOnAndClicksAfterChangeNothing) {
  PairWorld w;
  ASSERT_NO_FATAL_FAILURE(toStop(w, "L2P6"));
  ASSERT_TRUE(w.pair(2));
  w.step(100);
  ASSERT_TRUE(w.prompt(5));
  w.step(5);
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(10);
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_TRUE(w.clip("pregunta5")->isPlaying()) << "a prompt speaking at the pause speaks on";
  EXPECT_TRUE(w.resting("pregunta1", 1));
  EXPECT_TRUE(w.resting("btn1_mc", 1));
  EXPECT_TRUE(w.resting("btn2_mc", 2));
  EXPECT_TRUE(w.resting("nube3", 1));
  EXPECT_TRUE(w.resting("audio_nok_mc", 1));
  w.step(2);
  EXPECT_GT(w.frame(), w.table().stopFrame());
  EXPECT_EQ(w.activity()->phase(), PairMatchActivity::Phase::Past);
  std::vector<std::string> slots = w.slots();
  ASSERT_TRUE(w.picture(5));
  EXPECT_EQ(w.slots(), slots) << "the waiting prompt is not completed";
  ASSERT_TRUE(w.prompt(1));
  EXPECT_TRUE(w.startedFromIn("pregunta1"));
  ASSERT_TRUE(w.cloud(4));
  EXPECT_TRUE(w.startedFromIn("nube4"));
  EXPECT_EQ(w.slots(), slots);
  EXPECT_EQ(w.total(), 1);
  EXPECT_FALSE(w.startedFromIn("audio_nok_mc"));
}

}  // namespace
}  // namespace pairtest
