// The card pick page L3P10 on the page test host: rounds won by their right
// card, the card lock, the wrong feedback, touches during the deal, play on a
// deal wait or word frame, the meter, the clip that ends a round by itself,
// and the hand-over.
#include <gtest/gtest.h>

#include "runtime/package.h"
#include "runtime/sound.h"
#include "runtime/vocabulary.h"
#include "tests/games/card_pick/card_pick_world.h"
#include "tests/games/star_round_checks.h"

namespace {

using namespace cardpicktest;

// A fresh World is opened for each test, and game is a raw pointer fetched once in SetUp. A test
// that restarts the page has to ask w.game() again, as the page button test does after its click.
class CardPickFlow : public ::testing::Test {
 protected:
  World w;
  card_pick::CardPickGame* game = nullptr;
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests can use game without
    // checking it. It is null when the page's activity is not a CardPickGame.
    ASSERT_TRUE(w.openGame()) << w.lastError;
    game = w.game();
    ASSERT_NE(game, nullptr);
  }
  // Rounds count from 1 but kRounds from 0, so kRounds[round] is already the following round:
  // after(1) is 537, the start of round 2. The sixth round has no successor and ends at the
  // gofinal label.
  int after(int round) const {
    return round < 6 ? kRounds[round].start : w.root()->frameOfLabel("gofinal").value_or(0);
  }
  // Touches the round's right card on its word frame and steps until the page moves.
  void win(int round) {
    // An ASSERT inside this helper leaves only the helper, so the calling test runs on after a
    // failure; the round number in the message tells which win broke.
    ASSERT_TRUE(w.stepTo(kRounds[round - 1].word)) << round;
    std::string card = w.rightCard();
    ASSERT_FALSE(card.empty()) << round;
    ASSERT_TRUE(w.click(card)) << round;
    // The limit of 200 steps keeps a page that never moves from hanging the test. The loop then
    // ends still on the word frame and the check below fails.
    for (int i = 0; i < 200 && w.frame() == kRounds[round - 1].word; ++i) w.step();
    EXPECT_EQ(w.frame(), after(round)) << round;
  }
};

TEST_F(CardPickFlow, SixRightCardsShowSixStarsReportPageTenAndHandOverToPageEleven) {
  for (int k = 1; k <= 6; ++k) {
    win(k);
    // Frame 1 of the meter shows no star, so k stars stand on frame k + 1 and the sixth win leaves
    // it on frame 7.
    EXPECT_EQ(game->sumaEstrellas(), k);
    EXPECT_EQ(w.frameOf("estrellas_mc"), k + 1);
  }
  playertest::expectReportAndHandOver(w, kReport, "10", "L3P10", "L3P11");
}

TEST_F(CardPickFlow, TheIntroductionEndsUntouchedAndEachRoundDealsThenSaysItsWord) {
  ASSERT_TRUE(w.stepTo(300));
  EXPECT_EQ(w.frameOf("audio"), 2);
  ASSERT_TRUE(w.stepTo(kRounds[0].start, 520)) << "the introduction never waits";
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
  EXPECT_EQ(game->labels().nextLabel, "p2");
  EXPECT_FALSE(game->bloquearboton());
  ASSERT_TRUE(w.stepTo(kRounds[0].dealWait));
  // Fifty steps without movement show that the page is held on frame 535 by the unfinished deal.
  // Once the deal clip stands on its frame 100, the page is on the word frame 536.
  w.step(50);
  EXPECT_EQ(w.frame(), kRounds[0].dealWait) << "the page waits for the deal";
  EXPECT_EQ(w.frameOf("parlante"), 1);
  ASSERT_TRUE(w.stepTo(kRounds[0].word, 100));
  EXPECT_EQ(w.frameOf("animaCartas_mc"), 100);
  EXPECT_EQ(w.frameOf("parlante"), 2) << "the word is said";
  w.step(100);
  EXPECT_EQ(w.frame(), kRounds[0].word) << "and the page waits for the child";
}

// Before the child has touched anything no feedback shows; then, at each word
// frame, the speaker says that round's word (its right card's), once.
TEST_F(CardPickFlow, TheIntroductionShowsNoFeedbackAndEachRoundsSpeakerSaysItsWord) {
  // f is read again after each step, and the last assertion in the body ends the test if the page
  // stands still, since the loop would otherwise never finish.
  for (int f = w.frame(); f < kRounds[0].start; f = w.frame()) {
    ASSERT_EQ(w.frameOf("respuestaBien"), 1) << "frame " << f;
    ASSERT_EQ(w.frameOf("respuestaMal"), 1) << "frame " << f;
    w.step();
    ASSERT_NE(w.frame(), f) << "the introduction never waits";
  }
  auto vocabulary = rt::Vocabulary::load(playertest::realContentDir());
  const std::vector<std::string> words{"book", "pencil", "ruler", "eraser", "scissors", "notebook"};
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    // The log is emptied before the page reaches the word frame, so whatever is found afterwards
    // was said in this round and not by an earlier one.
    w.audio.clearLog();
    ASSERT_TRUE(w.stepTo(kRounds[round - 1].word));
    w.step();
    std::vector<std::string> said;
    // One Play entry can carry several spoken texts, so all of them are joined in order. Comparing
    // with a list of exactly one word then also fails when the word is said twice or something
    // else is said with it.
    for (const auto& e : w.audio.log())
      if (e.kind == rt::RecordingAudio::Entry::Play) said.insert(said.end(), e.says.begin(), e.says.end());
    EXPECT_EQ(said, std::vector<std::string>{vocabulary->find(words[round - 1])->english});
    // Winning is what moves the page off its word frame; without it the next round's word frame
    // would not be reached.
    win(round);
  }
}

// The round's prompt clip: the page's scripts give it no name, so it is found by its class.
rt::DisplayObject* promptOf(const World& w) {
  for (int i = 0; i < w.root()->numChildren(); ++i) {
    rt::DisplayObject* o = w.root()->getChildAt(i);
    const rt::Clip* c = o ? o->asClip() : nullptr;
    // rfind with position 0 can match only at the start, so this is a prefix test that accepts any
    // ending after the class name. Only children on the current frame are searched, so the page
    // has to stand on the round's word frame first.
    if (c && c->symbol() && c->symbol()->id.rfind("pregunta2_mc_73", 0) == 0) return o;
  }
  return nullptr;
}

// Touched once it has spoken, or on the very frame its round starts it, the
// speaker says the round's word again and rests; the prompt asks for that word.
TEST_F(CardPickFlow, ATouchOnTheSpeakerSaysTheRoundsWordAgainAndThePromptAsksForIt) {
  auto vocabulary = rt::Vocabulary::load(playertest::realContentDir());
  const std::vector<std::string> words{"book", "pencil", "ruler", "eraser", "scissors", "notebook"};
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const std::string english = vocabulary->find(words[round - 1])->english;
    ASSERT_TRUE(w.stepTo(kRounds[round - 1].word));
    ASSERT_EQ(w.frameOf("parlante"), 2);
    // The speaker is on frame 2, already speaking. Clearing here drops its own first saying, so
    // the single word expected below can come only from the touch.
    w.audio.clearLog();
    ASSERT_TRUE(w.click("parlante"));
    w.step();
    EXPECT_EQ(playertest::saidSince(w.audio), std::vector<std::string>{english}) << "touched as it begins";
    w.step(40);
    EXPECT_EQ(w.frameOf("parlante"), 1) << "it rests once it has spoken";
    w.audio.clearLog();
    ASSERT_TRUE(w.click("parlante"));
    w.step(30);
    EXPECT_EQ(playertest::saidSince(w.audio), std::vector<std::string>{english}) << "touched at rest";
    EXPECT_EQ(w.frameOf("parlante"), 1);
    rt::DisplayObject* prompt = promptOf(w);
    ASSERT_NE(prompt, nullptr);
    w.audio.clearLog();
    ASSERT_TRUE(w.driver.click(prompt));
    w.step(30);
    EXPECT_EQ(playertest::saidSince(w.audio), std::vector<std::string>{"Touch the " + words[round - 1] + "."});
    EXPECT_EQ(w.frame(), kRounds[round - 1].word) << "neither moves the page";
    win(round);
  }
}

TEST_F(CardPickFlow, AWrongCardLocksTheCardsUntilTheWrongFeedbackEnds) {
  // The counts below follow two clips. A touched card goes to frame 2 and after 5 + 28 steps
  // stands on 35, where the wrong feedback is on its frame 2. After 20 + 38 more steps the
  // feedback reaches 60 and the lock is open again.
  ASSERT_TRUE(w.stepTo(kRounds[0].word));
  std::string wrong = w.wrongCard(), right = w.rightCard();
  ASSERT_TRUE(w.click(wrong));
  EXPECT_TRUE(game->bloquearboton());
  w.step(5);
  // click returns true for an ignored card too, so these assertions say only that the touch was
  // delivered. Whether it had an effect is read from the clips' frames.
  ASSERT_TRUE(w.click(right));
  ASSERT_TRUE(w.click(wrong));
  EXPECT_EQ(w.frameOf(right), 1) << "a second card is ignored while one plays";
  EXPECT_EQ(w.frameOf(wrong), 7) << "and so is the playing card";
  w.step(28);
  EXPECT_EQ(w.frameOf(wrong), 35);
  EXPECT_EQ(w.frameOf("respuestaMal"), 2);
  w.step(20);
  ASSERT_TRUE(w.click(right));
  EXPECT_EQ(w.frameOf(right), 1) << "ignored while the wrong feedback plays";
  w.step(38);
  EXPECT_EQ(w.frameOf("respuestaMal"), 60);
  EXPECT_FALSE(game->bloquearboton());
  EXPECT_EQ(game->sumaEstrellas(), 0);
  // The same wrong card again: its animation and the feedback again, no star.
  ASSERT_TRUE(w.click(wrong));
  EXPECT_EQ(w.frameOf(wrong), 2);
  // The same run in one go: 33 steps take the card from 2 to 35, then 58 take the feedback from 2
  // to 60.
  w.step(33 + 58);
  EXPECT_FALSE(game->bloquearboton());
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.frame(), kRounds[0].word);
}

TEST_F(CardPickFlow, ARightCardTouchedDuringTheDealWinsAfterTheWordFrame) {
  ASSERT_TRUE(w.stepTo(kRounds[1].start - 1));
  win(1);
  ASSERT_TRUE(w.stepTo(kRounds[1].dealWait));
  ASSERT_TRUE(w.click(w.rightCard()));
  // The final frame alone would not tell whether the page passed through the word frame or jumped
  // over it, so each step is watched for frame 556.
  bool sawWord = false;
  for (int i = 0; i < 300 && w.frame() != kRounds[2].start; ++i) {
    w.step();
    sawWord = sawWord || w.frame() == kRounds[1].word;
  }
  EXPECT_TRUE(sawWord);
  EXPECT_EQ(w.frame(), kRounds[2].start);
  EXPECT_EQ(game->sumaEstrellas(), 2);
}

TEST_F(CardPickFlow, PlayOnADealWaitFrameGoesOnToTheWordAndTheDealStepsIntoTheNextRoundWithoutAStar) {
  ASSERT_TRUE(w.stepTo(kRounds[0].dealWait));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kRounds[0].word);
  // Play has moved the page from 535 to 536 while the deal was still running. When the deal ends
  // it steps the page again, to 537, which is round 2 without a right card having been touched.
  ASSERT_TRUE(w.stepTo(kRounds[1].start, 120)) << "the end of the deal steps the page once more";
  EXPECT_EQ(game->sumaEstrellas(), 0);
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
  // The label names the round after the current one: p2 at the start of round 1, p3 at the start
  // of round 2.
  EXPECT_EQ(game->labels().nextLabel, "p3");
}

TEST_F(CardPickFlow, PlayOnAWordFrameGoesIntoTheNextRoundAndRestingClipsStayAtRest) {
  ASSERT_TRUE(w.stepTo(kRounds[0].word));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kRounds[1].start);
  for (const std::string& c : w.cards(true)) EXPECT_EQ(w.frameOf(c), 1) << c;
  for (const std::string& c : w.cards(false)) EXPECT_EQ(w.frameOf(c), 1) << c;
  EXPECT_EQ(w.frameOf("respuestaBien"), 1);
  EXPECT_EQ(w.frameOf("respuestaMal"), 1);
  EXPECT_EQ(game->sumaEstrellas(), 0);
}

TEST_F(CardPickFlow, ExtrellasMovesTheMeterOnlyForOneToSixStars) {
  ASSERT_TRUE(w.stepTo(kRounds[0].start));
  // The lambda sets the star count directly, so the shared check can try counts without winning
  // rounds for them.
  starroundtest::expectExtrellasOnlyForOneToStars(w, "estrellas_mc", 6, [&](int n) { game->setSumaEstrellas(n); });
}

TEST_F(CardPickFlow, ThePageButtonOfThisPageStartsTheGameAfresh) {
  win(1);
  ASSERT_TRUE(w.click("btn_p10"));
  w.driver.settle();
  ASSERT_NE(w.game(), nullptr);
  // The count is an optional that a restarted game has not set yet, which differs from the 0 it
  // holds when round 1 starts. That tells a fresh game from one whose stars were merely cleared.
  EXPECT_FALSE(w.game()->sumaEstrellas().has_value());
  EXPECT_FALSE(w.game()->bloquearboton());
  EXPECT_EQ(w.frameOf("estrellas_mc"), 1);
}

TEST(CardPickPackage, L3P10KeepsItsStatedFramesAndItsRoundsHaveARightCard) {
  World w;
  ASSERT_TRUE(w.openGame()) << w.lastError;
  const auto& row = w.page()->row();
  EXPECT_EQ(row.tag() + " " + row.nextTag(), "L3P10 L3P11");
  EXPECT_EQ(row.report, 786);
  EXPECT_EQ(row.exit, 788);
  EXPECT_EQ(w.root()->frameOfLabel("back10"), 788);
  for (std::size_t k = 0; k < kRounds.size(); ++k) {
    EXPECT_EQ(w.root()->frameOfLabel("p" + std::to_string(k + 1)), kRounds[k].start);
    EXPECT_EQ(w.game()->table().rounds[k].dealWait, kRounds[k].dealWait);
    EXPECT_EQ(w.game()->table().rounds[k].word, kRounds[k].word);
    // cards() sees only clips on the current frame, so the page is put on each word frame before
    // counting. Right and wrong together must give 6, which means that every one of the six card
    // names has a clip there.
    w.root()->gotoAndStop(kRounds[k].word);
    EXPECT_GE(w.cards(true).size(), 1u) << "round " << k + 1;
    EXPECT_EQ(w.cards(true).size() + w.cards(false).size(), 6u) << "round " << k + 1;
  }
  int gofinal = w.root()->frameOfLabel("gofinal").value_or(0);
  EXPECT_GT(gofinal, 653);
  EXPECT_LE(gofinal, 786);
}

}  // namespace
