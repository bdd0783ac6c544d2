// The card memory game L2P4 on the page test host, with the real package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/card_pairs/card_pairs_activity.h"
#include "activities/card_pairs/register.h"
#include "player/page_player.h"
#include "runtime/stage.h"
#include "tests/player/page_world.h"

namespace cardtest {
namespace {

using card_pairs::CardPairsActivity;

// The index is the argument of pair(k), from 0 to 5. These are clip names, not the words the game
// stores: the "rise" cards report the word "raise".
const std::vector<std::pair<std::string, std::string>> kPairs = {
    {"listen_01_mc", "listen_02_mc"},   {"rise_01_mc", "rise_02_mc"},       {"silence_01_mc", "silence_02_mc"},
    {"clap_01_mc", "clap_02_mc"},       {"sitdown_01_mc", "sitdown_02_mc"}, {"standup_01_mc", "standup_02_mc"}};

class Game : public ::testing::Test {
 protected:
  // The card game's kind is registered before a test opens the page, so that the page can find its
  // activity.
  Game() : w(playertest::realContentDir()) { card_pairs::registerKind(w.registry, w.activities, w.ctx); }

  // Frame 583 is the game's stop. The two extra steps show that the page really waits there and
  // was not just passing through.
  void toGame() {
    ASSERT_TRUE(w.open("U1/L2P4")) << w.lastError;
    ASSERT_TRUE(w.stepTo(583));
    w.step(2);
    ASSERT_EQ(w.frame(), 583);
  }
  CardPairsActivity& game() { return *player::activityOf<CardPairsActivity>(*w.movie()); }
  rt::FieldStore& fields() { return w.page()->fields(); }
  int frameOf(const std::string& name) { return w.clip(name)->currentFrame(); }
  bool playing(const std::string& name) { return w.clip(name)->isPlaying(); }
  // Clicks the card and lets its flip end: it shows its face and reports.
  void turn(const std::string& card) {
    ASSERT_TRUE(w.click(card)) << card;
    w.step(10);
  }
  // Turns both cards of one pair in the listed order. As turn() lets each flip end, the second
  // card has reported when this returns.
  void pair(int k) {
    turn(kPairs[static_cast<std::size_t>(k)].first);
    turn(kPairs[static_cast<std::size_t>(k)].second);
  }
  // A failed try and the delay to its end.
  void failedTry(const std::string& a, const std::string& b) {
    turn(a);
    turn(b);
    w.step(60);
  }

  playertest::World w;
};

TEST_F(Game, TheFirstPickOfATryGivesNoSoundAndNoCoin) {
  toGame();
  turn("clap_02_mc");
  // A card clip stands on frame 1 face down, 2 face up and 3 matched; the flip itself plays in its
  // child "movie_carta_mc".
  EXPECT_EQ(frameOf("clap_02_mc"), 2);
  EXPECT_EQ(fields().text("carta1"), "clap");
  EXPECT_EQ(fields().list("movies"), std::vector<std::string>{"clap_02_mc"});
  EXPECT_EQ(fields().number("contadorCartas"), 1);
  // The count of coins already stands at 1 with no pair found, so after k pairs it reads k + 1.
  EXPECT_EQ(fields().number("monedas"), 1);
  EXPECT_EQ(frameOf("audio_bien_mc"), 1);
  EXPECT_EQ(frameOf("audio_bad_mc"), 1);
  EXPECT_EQ(fields().text("bloqueaCartas"), "false");
  EXPECT_EQ(w.frame(), 583);
}

TEST_F(Game, APairInEitherOrderEarnsACoinAndFreesTheTry) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    toGame();
    const auto& [a, b] = kPairs[0];
    turn(reverse ? b : a);
    turn(reverse ? a : b);
    // The meter moves with the coins: frame 1 before any pair, 2 after the first, and 7 after all
    // six.
    EXPECT_EQ(frameOf("premios_mc"), 2);
    EXPECT_EQ(frameOf(a), 3);
    EXPECT_EQ(frameOf(b), 3);
    EXPECT_TRUE(playing("audio_bien_mc"));
    EXPECT_EQ(fields().text("bloqueaCartas"), "false") << "the lock is false when the call returns";
    EXPECT_EQ(fields().number("contadorCartas"), 0);
    EXPECT_TRUE(fields().list("movies").empty());
    EXPECT_TRUE(w.click("rise_01_mc")) << "a third card turns at once";
    EXPECT_TRUE(playing("rise_01_mc.movie_carta_mc"));
    // The loop opens the page a second time for the other order, so the first one is unloaded
    // here.
    w.container->unload();
  }
}

TEST_F(Game, AFailedTryCoversTheCardsUntilTheDelayTurnsThemBack) {
  toGame();
  turn("listen_01_mc");
  turn("rise_01_mc");
  EXPECT_TRUE(playing("audio_bad_mc"));
  EXPECT_EQ(frameOf("bloquea_mc"), 2);
  EXPECT_EQ(fields().text("movie1"), "listen_01_mc");
  EXPECT_EQ(fields().text("movie2"), "rise_01_mc");
  // The lock field stays "false" even during a failed try; what stops the clicks is the overlay,
  // on its frame 2.
  EXPECT_EQ(fields().text("bloqueaCartas"), "false");
  EXPECT_FALSE(w.click("silence_01_mc")) << "the overlay takes the click";
  EXPECT_EQ(w.driver.stage().cursor(), "auto");
  // The delay clip has ended once it is back on frame 1 and stopped. Both are tested, since a clip
  // on frame 1 may still be about to play.
  rt::Clip* delay = w.clip("movieCartas_mc");
  while (delay->currentFrame() != 1 || delay->isPlaying()) w.step();
  EXPECT_EQ(frameOf("listen_01_mc"), 1);
  EXPECT_EQ(frameOf("rise_01_mc"), 1);
  // The card clips are already on frame 1 while their inner clips still play the turn back, from
  // the label "out". The six steps further down let that animation reach its rest.
  EXPECT_TRUE(playing("listen_01_mc.movie_carta_mc"));
  EXPECT_EQ(w.clip("rise_01_mc.movie_carta_mc")->currentFrame(), *w.clip("rise_01_mc.movie_carta_mc")->frameOfLabel("out"));
  EXPECT_EQ(frameOf("bloquea_mc"), 1);
  EXPECT_EQ(frameOf("premios_mc"), 1);
  EXPECT_EQ(fields().text("movie1"), "");
  EXPECT_EQ(fields().number("contadorCartas"), 0);
  w.step(6);
  EXPECT_EQ(frameOf("rise_01_mc.movie_carta_mc"), 1);
  EXPECT_TRUE(w.click("silence_01_mc"));
}

TEST_F(Game, ItsOwnGoMovieAndCartaOKActOnlyOnTheTwelveCards) {
  toGame();
  turn("clap_01_mc");
  std::vector<std::string> before = fields().names();
  // None of these is one of the twelve names: an empty one, two that are no cards, and "clap_01",
  // which lacks only the ending "_mc".
  for (const char* name : {"", "nube1", "casp", "clap_01"}) {
    w.root()->callMethod("goMovie", name);
    w.root()->callMethod("cartaOK", name);
  }
  EXPECT_EQ(frameOf("clap_01_mc"), 2);
  EXPECT_EQ(frameOf("casp"), w.clip("casp")->currentFrame());
  // Compares the names of the fields, so a call that made a new field for an unknown card would
  // show here.
  EXPECT_EQ(fields().names(), before);
  EXPECT_TRUE(w.host.calls.empty()) << "the page's own goMovie never reaches the shell";
  // The counterpart to the ignored names: with a real card's name the same method does act, moving
  // the face-up card from frame 2 to 3.
  w.root()->callMethod("cartaOK", "clap_01_mc");
  EXPECT_EQ(frameOf("clap_01_mc"), 3);
}

TEST_F(Game, ATryHoldsTwoCardsAndNoCardTakesAClickBeforeTheSetUp) {
  ASSERT_TRUE(w.open("U1/L2P4")) << w.lastError;
  ASSERT_TRUE(w.stepTo(500));
  // A true result means that the click landed on the card, not that the card turned. The frame
  // checked after the flip's time tells that.
  EXPECT_TRUE(w.click("listen_01_mc"));
  w.step(12);
  EXPECT_EQ(frameOf("listen_01_mc"), 1) << "a card takes no click before the game's set-up";
  ASSERT_TRUE(w.stepTo(583));
  // Three face-down cards within three frames: the third does not turn.
  ASSERT_TRUE(w.click("listen_01_mc"));
  // One step between clicks keeps all three within the first flip, before any card has reported.
  w.step();
  ASSERT_TRUE(w.click("rise_01_mc"));
  w.step();
  ASSERT_TRUE(w.click("silence_01_mc"));
  EXPECT_FALSE(playing("silence_01_mc.movie_carta_mc"));
  w.step(60);
  EXPECT_EQ(frameOf("silence_01_mc"), 1);
  // The first two cards were of different words, so their try failed and its delay has run out;
  // the stored word is empty again for the next try.
  EXPECT_EQ(fields().text("carta1"), "");
  // Face-up and matched cards take no click.
  turn("clap_01_mc");
  // The click lands on a card that is already face up, so its flip must not start a second time.
  ASSERT_TRUE(w.click("clap_01_mc"));
  EXPECT_FALSE(playing("clap_01_mc.movie_carta_mc"));
  turn("clap_02_mc");
  ASSERT_EQ(frameOf("clap_02_mc"), 3);
  ASSERT_TRUE(w.click("clap_02_mc"));
  w.step(12);
  EXPECT_EQ(fields().number("contadorCartas"), 0) << "a matched card never reports again";
  // Any number of failed tries, then every pair.
  for (int i = 0; i < 4; ++i) failedTry("listen_02_mc", "standup_01_mc");
  // Index 3 is left out because the clap pair was matched above. With it the six pairs are
  // complete: 1 coin at the start and 6 earned make 7, and the page plays on.
  for (int k : {0, 1, 2, 4, 5}) pair(k);
  EXPECT_EQ(fields().number("monedas"), 7);
  EXPECT_GT(w.frame(), 583);
}

TEST_F(Game, FivePairsWaitAndTheSixthPlaysTheClosingSceneToTheReportAndHandOver) {
  toGame();
  // A failed try first, to show that it adds no coin: the five pairs after it bring the count to
  // 6, that is 1 + 5.
  failedTry("sitdown_01_mc", "standup_02_mc");
  for (int k = 0; k < 5; ++k) pair(k);
  EXPECT_EQ(fields().number("monedas"), 6);
  // Thirty more steps show that five pairs do not release the page, however long it waits.
  w.step(30);
  EXPECT_EQ(w.frame(), 583);
  pair(5);
  EXPECT_EQ(fields().number("monedas"), 7);
  EXPECT_EQ(frameOf("premios_mc"), 7);
  EXPECT_TRUE(w.root()->isPlaying());
  // The report goes out by frame 740, as a single request that names step 4, the page's own number
  // in L2P4.
  ASSERT_TRUE(w.stepTo(740));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">4</nombre_paso>"), std::string::npos);
  w.answer(0, playertest::timeAnswer("4"));
  w.step(3);
  // Asserted because the next lines index the first two calls. The order matters: progress is
  // passed on before the move to the next page.
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas L2P4");
  EXPECT_EQ(w.host.calls[1], "goMovie L2P5");
  EXPECT_EQ(w.driver.stage().cursor(), "auto") << "the cards' hand ends with the page";
}

TEST_F(Game, BackDuringTheGameLeavesByItsExitFrameWithoutAReport) {
  toGame();
  turn("listen_01_mc");
  // The pointer still lies over the card just clicked, so the hand is showing; leaving the page
  // must take it away.
  EXPECT_EQ(w.driver.stage().cursor(), "button");
  ASSERT_TRUE(w.click("btnUnload"));
  w.step(3);
  EXPECT_TRUE(w.http.requests().empty());
  ASSERT_FALSE(w.host.calls.empty());
  EXPECT_EQ(w.host.calls[0], "exitMovie L2P4");
  EXPECT_EQ(w.driver.stage().cursor(), "auto");
}

// Pause keeps resting cards, flips, the delay, overlay, meter and sounds where
// they are; a flip running at the pause resumes and turns its card. Play at
// the game's stop carries the page into its closing scene.
TEST_F(Game, PauseDuringAFlipAndWhileCardsRestThenPlay) {
  toGame();
  ASSERT_TRUE(w.click("rise_02_mc"));
  // Four steps stop inside the flip, which turn() gives ten steps to end.
  w.step(4);
  ASSERT_TRUE(w.click("pause_btn"));
  // Twenty steps would be more than enough to end the flip if it ran on, so the card still on
  // frame 1 shows that the pause holds it.
  w.step(20);
  EXPECT_EQ(frameOf("rise_02_mc"), 1);
  ASSERT_TRUE(w.click("play_btn"));
  for (const auto& [a, b] : kPairs)
    for (const std::string& c : {a, b})
      if (c != "rise_02_mc") {
        // Play must not start clips that were at rest before the pause. The one card left out is
        // the one whose flip was under way.
        EXPECT_FALSE(playing(c)) << c;
      }
  EXPECT_FALSE(playing("movieCartas_mc"));
  EXPECT_FALSE(playing("bloquea_mc"));
  EXPECT_FALSE(playing("premios_mc"));
  EXPECT_FALSE(playing("audio_bien_mc"));
  // With the four steps before the pause, these eight pass the ten that a flip is given, so the
  // card has turned and reported its word.
  w.step(8);
  EXPECT_EQ(frameOf("rise_02_mc"), 2) << "the flip running at the pause turned its card";
  EXPECT_EQ(fields().text("carta1"), "raise");
  EXPECT_GT(w.frame(), 583) << "play at the game's stop carries the page on";
}

}  // namespace
}  // namespace cardtest
