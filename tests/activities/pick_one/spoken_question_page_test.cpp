// L6P9, the pick-one page whose questions the audio clip speaks: each
// question's clip replays it when touched and, once spoken, parks the page at
// the question's waiting label; the right option goes on to bienK, a wrong one
// starts the wrong-answer sound and the page waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/package.h"
#include "runtime/symbol.h"

#include "tests/activities/pick_one/pick_one_world.h"

namespace {

using pickonetest::cueFrames;
using pickonetest::World;

const std::vector<int> kWaits{504, 554, 606, 657};
const std::vector<int> kAudio{464, 531, 575, 638};
struct Prompt {
  const char* cls;
  int last;
};
const std::vector<Prompt> kPrompts{{"pregunta1_mc_144", 25}, {"pregunta2_mc_154", 24}, {"pregunta3_mc_160", 22},
                                   {"pregunta4_mc_163", 22}};
const std::vector<std::string> kRights{"S_146", "S_156", "S_161", "S_164"};
constexpr const char* kWrong = "S_145";

class SpokenQuestionPage : public ::testing::Test {
 protected:
  World w{playertest::realContentDir()};
  void SetUp() override {
    w.host.state.v_modulo_pasosLeccionesApp = "1,2";
    ASSERT_TRUE(w.open("U1/L6P9")) << w.lastError;
  }
  bool waitingOn(std::size_t k) { return w.waitsOn(kWaits[k]); }
  rt::Clip* prompt(std::size_t k) {
    rt::DisplayObject* o = w.one(kPrompts[k].cls);
    return o ? o->asClip() : nullptr;
  }
  int label(const char* stem, std::size_t k) { return w.labelFrame(stem + std::to_string(k + 1)); }
};

TEST_F(SpokenQuestionPage, CarriesItsRowCuesAndLabels) {
  pickonetest::expectRow(w, 815, 816, 817, "L6P10");
  const nlohmann::json& cues = rt::packageOf(*w.movie())->tables()["cues"];
  EXPECT_EQ(cueFrames(cues, "Wait"), kWaits);
  EXPECT_EQ(cueFrames(cues, "ClipStart", "audio"), kAudio);
  EXPECT_EQ(cueFrames(cues, "MouthOpen", "casp.cara.boca"), (std::vector<int>{342, 730}));
  EXPECT_EQ(cueFrames(cues, "MouthClose", "casp.cara.boca"), (std::vector<int>{329, 370, 700, 749}));
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    EXPECT_EQ(label("preg", k), kWaits[k]) << k + 1;
    EXPECT_EQ(label("bien", k), kWaits[k] + 1) << k + 1;
  }
}

// Every class at every stop: question K's clip and options only; the clip
// replays from "in" and at its end frame rests on "normal" and parks the
// page at pregK; the right option goes on to bienK; a wrong one starts the
// wrong-answer sound from "in" and the page waits.
TEST_F(SpokenQuestionPage, AtEachStopOnlyItsOwnClipsStandAndEachClassDoesItsStep) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    w.root()->gotoAndStop(kWaits[k]);
    for (std::size_t o = 0; o < kWaits.size(); ++o) {
      EXPECT_EQ(w.ofClass(kRights[o]).size(), o == k ? 1u : 0u) << "question " << k + 1 << " " << kRights[o];
      EXPECT_EQ(w.ofClass(kPrompts[o].cls).size(), o == k ? 1u : 0u) << "question " << k + 1 << " " << kPrompts[o].cls;
    }
    ASSERT_EQ(w.ofClass(kWrong).size(), 2u);
    ASSERT_TRUE(w.clickClass(kWrong));
    EXPECT_EQ(w.frameOf("audio_nok_mc"), w.clip("audio_nok_mc")->frameOfLabel("in").value_or(0));
    EXPECT_TRUE(w.clip("audio_nok_mc")->isPlaying());
    EXPECT_FALSE(w.root()->isPlaying());
    // Touched in the lead-in, the replay runs while the page plays on.
    w.root()->gotoAndPlay(kWaits[k] - 30);
    rt::Clip* clip = prompt(k);
    ASSERT_TRUE(w.clickClass(kPrompts[k].cls));
    EXPECT_EQ(clip->currentFrame(), clip->frameOfLabel("in").value_or(0));
    w.step(kPrompts[k].last - 3);
    EXPECT_NE(w.frame(), kWaits[k]);
    w.step();
    EXPECT_EQ(clip->currentFrame(), clip->frameOfLabel("normal").value_or(0)) << kPrompts[k].cls;
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(w.frame(), label("preg", k)) << "parked at its end frame " << kPrompts[k].last;
    EXPECT_FALSE(w.root()->isPlaying());
    ASSERT_TRUE(w.clickClass(kRights[k]));
    EXPECT_EQ(w.frame(), label("bien", k));
    EXPECT_TRUE(w.root()->isPlaying());
  }
}

TEST_F(SpokenQuestionPage, WrongThenRightAtEachQuestionReachesTheReportAndHandsOver) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    ASSERT_TRUE(waitingOn(k)) << "question " << k + 1;
    ASSERT_TRUE(w.clickClass(kWrong));
    w.step(40);
    EXPECT_EQ(w.frame(), kWaits[k]) << "a wrong answer leaves the page waiting";
    ASSERT_TRUE(w.clickClass(kRights[k]));
  }
  ASSERT_TRUE(w.stepTo(815));
  pickonetest::expectReportAndHandOver(w, "L6P9", "9", "L6P10");
}

// Each lead-in starts the audio clip from its frame 2; it comes to rest at its end.
TEST_F(SpokenQuestionPage, EachLeadInStartsTheQuestionsSound) {
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    ASSERT_TRUE(w.stepTo(kAudio[k])) << k + 1;
    EXPECT_EQ(w.frameOf("audio"), 2);
    EXPECT_TRUE(w.clip("audio")->isPlaying());
    ASSERT_TRUE(waitingOn(k));
    EXPECT_FALSE(w.clip("audio")->isPlaying()) << "resting at its end";
    ASSERT_TRUE(w.clickClass(kRights[k]));
  }
}

// At each stop the audio clip, which has no behaviour of its own, rests on
// its frame 1 without a speaker's look; the speaker there is the question
// clip, and its touch says the question again, naming the right option's word.
TEST_F(SpokenQuestionPage, AtEachStopOnlyTheQuestionClipLooksLikeASpeakerAndItsTouchAsksTheQuestion) {
  const std::vector<std::string> words{"red", "blue", "green", "yellow"};
  for (std::size_t k = 0; k < kWaits.size(); ++k) {
    SCOPED_TRACE(k + 1);
    ASSERT_TRUE(waitingOn(k));
    EXPECT_EQ(w.frameOf("audio"), 1);
    EXPECT_FALSE(playertest::drawsPicture(*w.clip("audio"), "speaker"));
    ASSERT_NE(prompt(k), nullptr);
    EXPECT_TRUE(playertest::drawsPicture(*prompt(k), "speaker"));
    w.audio.clearLog();
    ASSERT_TRUE(w.clickClass(kPrompts[k].cls));
    w.step(kPrompts[k].last);
    const std::vector<std::string> said = playertest::saidSince(w.audio);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(words[k]), std::string::npos) << said[0];
    ASSERT_TRUE(w.clickClass(kRights[k]));
  }
}

TEST_F(SpokenQuestionPage, ATouchAtTheStopParksThePageOnItsLabel) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(kPrompts[0].cls));
  w.step(kPrompts[0].last - 2);
  EXPECT_EQ(w.frame(), label("preg", 0));
  EXPECT_FALSE(w.root()->isPlaying());
  w.step(40);
  EXPECT_EQ(w.frame(), label("preg", 0));
  EXPECT_EQ(prompt(0)->currentFrame(), prompt(0)->frameOfLabel("normal").value_or(0));
}

// Touched during the lead-in, the clip replays while the lead-in goes on; its
// end parks the page at the stop, and the audio cue the jump passes over never runs.
TEST_F(SpokenQuestionPage, ATouchDuringTheLeadInParksThePageAtTheStopSkippingTheAudioCue) {
  ASSERT_TRUE(w.stepTo(400));
  ASSERT_TRUE(w.clickClass(kPrompts[0].cls));
  w.step(5);
  EXPECT_EQ(w.frame(), 405) << "the lead-in goes on";
  w.step(kPrompts[0].last - 2 - 5);
  EXPECT_EQ(w.frame(), kWaits[0]);
  EXPECT_FALSE(w.root()->isPlaying());
  EXPECT_EQ(w.frameOf("audio"), 1) << "the skipped start of audio did not run";
  EXPECT_FALSE(w.clip("audio")->isPlaying());
  ASSERT_TRUE(w.clickClass(kRights[0]));
  ASSERT_TRUE(waitingOn(1));
}

TEST_F(SpokenQuestionPage, ASecondTouchRestartsTheReplayAndThePageIsParkedOnce) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(kRights[0]));
  ASSERT_TRUE(w.stepTo(520));
  ASSERT_TRUE(w.clickClass(kPrompts[1].cls));
  w.step(10);
  ASSERT_TRUE(w.clickClass(kPrompts[1].cls));
  EXPECT_EQ(prompt(1)->currentFrame(), prompt(1)->frameOfLabel("in").value_or(0));
  w.step(kPrompts[1].last - 3);
  EXPECT_EQ(w.frame(), 520 + 10 + kPrompts[1].last - 3) << "not parked by the first replay";
  w.step();
  EXPECT_EQ(w.frame(), label("preg", 1));
  EXPECT_FALSE(w.root()->isPlaying());
  w.step(60);
  EXPECT_EQ(w.frame(), label("preg", 1));
}

// The question clip leaves the stage with its question: a replay running when
// the right answer wins never drags the page back.
TEST_F(SpokenQuestionPage, AReplayRunningWhenTheRightAnswerWinsDoesNotDragThePageBack) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass(kPrompts[0].cls));
  w.step(5);
  ASSERT_TRUE(w.clickClass(kRights[0]));
  EXPECT_TRUE(w.ofClass(kPrompts[0].cls).empty());
  w.step(40);
  EXPECT_GT(w.frame(), kWaits[0]);
  ASSERT_TRUE(waitingOn(1));
}

TEST_F(SpokenQuestionPage, PauseAndPlayAtAStopCarryThePagePastItAndBackLeavesWithoutAReport) {
  ASSERT_TRUE(waitingOn(0));
  // Parked by a replay: the clip rests on "normal" and the sound at its end through pause and play.
  ASSERT_TRUE(w.clickClass(kPrompts[0].cls));
  w.step(kPrompts[0].last - 2);
  ASSERT_EQ(w.frame(), label("preg", 0));
  const int audioRest = w.frameOf("audio");
  ASSERT_TRUE(w.click("pause_btn"));
  EXPECT_EQ(prompt(0)->currentFrame(), prompt(0)->frameOfLabel("normal").value_or(0));
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_FALSE(prompt(0)->isPlaying());
  EXPECT_FALSE(w.clip("audio")->isPlaying());
  w.step();
  EXPECT_EQ(w.frame(), kWaits[0] + 1);
  EXPECT_EQ(w.frameOf("audio"), audioRest);
  ASSERT_TRUE(waitingOn(1));
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L6P9", "menu unidad1"}));
  EXPECT_TRUE(w.http.requests().empty());
}

}  // namespace
