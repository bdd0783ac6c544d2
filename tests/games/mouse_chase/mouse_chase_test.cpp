// The mouse chase page L1P4 on the page test host, its draws seeded: hits and
// the question they open, the chain of mice and its draws, the answers and
// the score, pause and play, the table against the page's description.
#include <gtest/gtest.h>

#include <set>

#include "runtime/geometry.h"
#include "tests/games/mouse_chase/mouse_chase_world.h"

namespace {

using namespace mousechasetest;
using mouse_chase::kGoPregunta;
using mouse_chase::kNextClic;
using mouse_chase::kNumeroRand;
using mouse_chase::kPuntaje;
using mouse_chase::kSuma;

// A seed whose first two draws are the same mouse (same == true) or differ.
std::uint64_t seedWhoseSecondDraw(bool same) {
  // Seeds are tried in order from 1, so the same one is found on every run. If none of the 999
  // fits, the failure is recorded without ending the test and seed 1 goes back, so the caller
  // still has a value to run with.
  for (std::uint64_t s = 1; s < 1000; ++s) {
    auto d = drawsOf(s, 2);
    if ((d[0] == d[1]) == same) return s;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

class MouseChase : public ::testing::Test {
 protected:
  // This stays a void function because gtest's fatal ASSERT macros return from the function that
  // holds them. A failed ASSERT here therefore leaves this helper, not the test body that called
  // it.
  void open(World& w) {
    ASSERT_TRUE(w.openPage()) << w.lastError;
    ASSERT_NE(w.game(), nullptr);
  }
};

TEST_F(MouseChase, TheTableIsThePagesRoundsAndLabels) {
  World w;
  open(w);
  const auto& rounds = w.game()->table().rounds;
  ASSERT_EQ(rounds.size(), kRounds.size());
  for (std::size_t k = 0; k < rounds.size(); ++k) {
    const auto& want = kRounds[k];
    EXPECT_EQ(rounds[k].start, want.start) << k + 1;
    EXPECT_EQ(rounds[k].chase, want.chase) << k + 1;
    EXPECT_EQ(rounds[k].question, "p" + std::to_string(k + 1) + "P4");
    EXPECT_EQ(rounds[k].questionFrame, want.question) << k + 1;
    EXPECT_EQ(rounds[k].stop, want.stop) << k + 1;
    EXPECT_EQ(rounds[k].next, want.next) << k + 1;
    // Round 1 is left out of the label check. From round 2 on, the label must sit on the round's
    // start frame: k = 1 looks up "c2" and expects 517.
    if (k > 0) {
      EXPECT_EQ(w.root()->frameOfLabel("c" + std::to_string(k + 1)), want.start);
    }
  }
  // The closing label has no exact frame here, only a range: from 639, the frame after the last
  // stop at 638, to 739, the frame before the report at 740.
  auto closing = w.root()->frameOfLabel("final_p4");
  ASSERT_TRUE(closing);
  EXPECT_GE(*closing, 639);
  EXPECT_LE(*closing, 739);
  EXPECT_EQ(w.page()->row().report, kReport);
  EXPECT_EQ(w.page()->row().nextPage, 741);
  EXPECT_EQ(w.page()->row().exit, 742);
}

TEST_F(MouseChase, ARoundStartsEmptyAndItsChaseFrameWaitsWithTheDrawnMouseUp) {
  World w(11);
  open(w);
  ASSERT_TRUE(w.stepTo(502));
  EXPECT_EQ(w.fields().text(kGoPregunta), "");
  EXPECT_EQ(w.fields().text(kNextClic), "");
  EXPECT_EQ(w.number(kPuntaje), 0);
  EXPECT_EQ(w.number(kSuma), 0);
  EXPECT_EQ(w.score(), "0");
  EXPECT_EQ(w.miceOnStage(), 0);
  ASSERT_TRUE(w.stepTo(506));
  // The expected mouse comes from a second random source with the same seed. That works only while
  // the chase makes the page's first draw; a draw added earlier on the page would shift the
  // sequence and break this test.
  int drawn = drawsOf(11, 1)[0];
  EXPECT_EQ(w.number(kNumeroRand), drawn);
  EXPECT_EQ(w.fields().text(kGoPregunta), "p1P4");
  EXPECT_EQ(w.miceOnStage(), 5);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(w.mouse(k)->currentFrame(), k == drawn ? 2 : 1) << k;
  w.step(100);
  EXPECT_EQ(w.frame(), 506) << "the chase waits for the hits";
}

TEST_F(MouseChase, FourHitsOnOneAppearanceOpenTheQuestionAndTakeTheMiceOff) {
  World w;
  open(w);
  ASSERT_TRUE(w.stepTo(506));
  int m = drawsOf(7, 1)[0];
  // The drawn mouse already stands on its frame 2 when the chase frame is reached, so 11 - 2 = 9
  // steps bring it to frame 11, the first one where a hit counts.
  w.step(kMouseWire - 2);
  ASSERT_EQ(w.mouse(m)->currentFrame(), kMouseWire);
  // The bounds are read now because the mouse is gone from the stage after the fourth hit.
  rt::Rect spot = w.mouse(m)->getBounds();
  // No step is taken between the hits, so all four fall on one frame of one appearance, and the
  // page must jump from 506 to 507 within the fourth click itself.
  for (int hits = 1; hits <= 3; ++hits) {
    ASSERT_TRUE(w.hit(m));
    EXPECT_EQ(w.number(kSuma), hits);
    EXPECT_EQ(w.frame(), 506);
  }
  EXPECT_EQ(w.clip("sonidoclic")->currentFrame(), 2) << "every hit clicks";
  ASSERT_TRUE(w.hit(m));
  EXPECT_EQ(w.frame(), 507);
  EXPECT_EQ(w.fields().text(kNextClic), "c2");
  EXPECT_EQ(w.miceOnStage(), 0) << "the question takes every mouse off the stage";
  // Where the mouse stood nothing counts any more: the question segment plays on.
  w.driver.clickAt(spot.x + spot.w / 2, spot.y + spot.h / 2);
  EXPECT_EQ(w.number(kSuma), 4);
  w.step(3);
  EXPECT_EQ(w.frame(), 510);
  ASSERT_TRUE(w.stepTo(516));
  w.step(200);
  EXPECT_EQ(w.frame(), 516);
  EXPECT_EQ(w.miceOnStage(), 0);
}

TEST_F(MouseChase, AClickBeforeAMousesFrame11DoesNothing) {
  World w;
  open(w);
  ASSERT_TRUE(w.stepTo(506));
  int m = drawsOf(7, 1)[0];
  // Eight steps from frame 2 end on frame 10, one short of the frame where hits begin to count.
  w.step(kMouseWire - 3);
  ASSERT_EQ(w.mouse(m)->currentFrame(), kMouseWire - 1);
  // The click is taken by the mouse and hit() returns true, so only the unchanged sum and the
  // silent click sound show that it had no effect.
  ASSERT_TRUE(w.hit(m)) << "the mouse shows";
  EXPECT_EQ(w.number(kSuma), 0);
  EXPECT_EQ(w.clip("sonidoclic")->currentFrame(), 1);
  w.step();
  ASSERT_TRUE(w.hit(m));
  EXPECT_EQ(w.number(kSuma), 1);
}

TEST_F(MouseChase, FrameTwentyNineDrawsTheNextMouseAndADrawOfTheShowingMouseRestartsIt) {
  for (bool same : {true, false}) {
    std::uint64_t seed = seedWhoseSecondDraw(same);
    World w(seed);
    open(w);
    auto draws = drawsOf(seed, 2);
    ASSERT_TRUE(w.stepTo(506));
    // From frame 2, 26 steps lead to 28, and the single step after that enters 29, where the next
    // draw happens.
    w.step(kMouseNext - 3);
    ASSERT_EQ(w.mouse(draws[0])->currentFrame(), kMouseNext - 1) << same;
    w.step();
    for (int k = 1; k <= 5; ++k) {
      // The second draw is tested first because both conditions hold when the same mouse is drawn
      // twice. That mouse must be back on 2, while a mouse followed by another one stands on 29.
      int want = k == draws[1] ? 2 : (k == draws[0] ? kMouseNext : 1);
      EXPECT_EQ(w.mouse(k)->currentFrame(), want) << "mouse " << k << (same ? ", drawn again" : ", another drawn");
    }
  }
}

TEST_F(MouseChase, TheChainDrawsAmongTheFourMiceAndNeverStartsRaton5) {
  World w(3);
  open(w);
  ASSERT_TRUE(w.stepTo(506));
  std::set<int> started;
  // A mouse takes 27 steps from its frame 2 to the draw on 29, so 3000 steps hold about 111 draws,
  // ample for each of the four mice to turn up.
  for (int i = 0; i < 3000; ++i) {
    w.step();
    for (int k = 1; k <= 4; ++k)
      if (w.mouse(k)->currentFrame() == 2) started.insert(k);
    ASSERT_EQ(w.mouse(5)->currentFrame(), 1) << "tick " << i;
  }
  EXPECT_EQ(started, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(w.frame(), 506);
  int up = 0;
  // More than one mouse can be up at once, since a mouse plays on past frame 29 after the next has
  // started. The check therefore asks for at least one.
  for (int k = 1; k <= 4; ++k) up += w.mouse(k)->currentFrame() > 1;
  EXPECT_GE(up, 1) << "the chain goes on while the chase waits";
}

TEST_F(MouseChase, AWrongThenTheRightAnswerAddsAHundredOnceAndCoversTheOptions) {
  World w;
  open(w);
  w.chaseRound(1);
  ASSERT_TRUE(w.stepTo(516));
  rt::Clip* wrong = w.option(1, false);
  rt::Clip* right = w.option(1, true);
  ASSERT_NE(wrong, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(w.clip("bloqueaBotones_mc")->currentFrame(), 1);
  ASSERT_TRUE(w.driver.click(wrong));
  for (const char* c : {"audioMal_mc", "audioClic_mc", "estrellasMal_mc"}) EXPECT_EQ(w.clip(c)->currentFrame(), 2) << c;
  // Sixty steps are more than the 48 that a right answer needs to move the page, so a wrong answer
  // that also moved it would show here.
  w.step(60);
  EXPECT_EQ(w.frame(), 516) << "the question stays open";
  EXPECT_EQ(w.number(kPuntaje), 0);
  ASSERT_TRUE(w.driver.click(wrong)) << "and can be answered again";
  ASSERT_TRUE(w.driver.click(right));
  EXPECT_EQ(wrong->currentFrame(), 2);
  EXPECT_EQ(right->currentFrame(), 2);
  EXPECT_EQ(w.clip("bloqueaBotones_mc")->currentFrame(), 2);
  for (const char* c : {"audioBien_mc", "audioClic_mc", "estrellasBien_mc"}) EXPECT_EQ(w.clip(c)->currentFrame(), 2) << c;
  EXPECT_FALSE(w.driver.click(right)) << "covered options take no click";
  EXPECT_FALSE(w.driver.click(wrong));
  // The star clip stands on frame 2 right after the click and moves the page on its frame 50,
  // hence 50 - 2 = 48 steps. The limit of 100 keeps the loop finite if the page never leaves 516.
  int steps = 0;
  while (w.frame() == 516 && steps < 100) {
    w.step();
    ++steps;
  }
  EXPECT_EQ(steps, 48) << "the stars move the game on at their frame 50";
  EXPECT_EQ(w.frame(), 517);
  EXPECT_EQ(w.number(kPuntaje), 100);
  EXPECT_EQ(w.score(), "100");
  EXPECT_EQ(w.number(kSuma), 0);
  // The blocker is looked for on 521, the chase frame of round 2, where it must be absent: it
  // belongs to the question segment only.
  ASSERT_TRUE(w.stepTo(522 - 1));
  EXPECT_EQ(w.clip("bloqueaBotones_mc"), nullptr);
  // Question 2 brings its own blocker, off.
  w.chaseRound(2);
  EXPECT_EQ(w.clip("bloqueaBotones_mc")->currentFrame(), 1);
  ASSERT_TRUE(w.stepTo(531));
  ASSERT_TRUE(w.driver.click(w.option(2, true)));
}

TEST_F(MouseChase, NineRoundsShowZeroToEightHundredAndEndOnNineHundredAtTheReport) {
  World w(5);
  open(w);
  for (int k = 1; k <= 9; ++k) {
    ASSERT_TRUE(w.stepTo(kRounds[k - 1].start)) << k;
    // The score text is written when a round starts, so it shows the points of the rounds before:
    // "0" in round 1 and "800" in round 9. The ninth hundred reaches the number field but not the
    // text.
    EXPECT_EQ(w.score(), std::to_string((k - 1) * 100)) << k;
    w.chaseRound(k);
    w.answerRound(k);
  }
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("final_p4"));
  EXPECT_EQ(w.number(kPuntaje), 900);
  EXPECT_EQ(w.score(), "800") << "no frame writes the last points";
  ASSERT_TRUE(w.stepTo(kReport));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">4<"), std::string::npos);
  // The test supplies the reply to the report request itself, and the two host calls are looked
  // for after that, in this order.
  w.answer(0, playertest::timeAnswer("1,2,3,4"));
  w.driver.settle();
  w.step(2);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas L1P4");
  EXPECT_EQ(w.host.calls[1], "goMovie L1P5");
}

TEST_F(MouseChase, PlayAfterPauseMovesTheChaseOnWithoutHitsAndTheQuestionOnWithoutPoints) {
  World w;
  open(w);
  ASSERT_TRUE(w.stepTo(506));
  int m = drawsOf(7, 1)[0];
  // Five steps take the mouse from frame 2 to 7, and it must still be on 7 after ten more steps
  // under pause.
  w.step(5);
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(10);
  EXPECT_EQ(w.mouse(m)->currentFrame(), 7) << "pause holds the mouse";
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), 507);
  EXPECT_EQ(w.miceOnStage(), 0);
  EXPECT_EQ(w.number(kSuma), 0);
  ASSERT_TRUE(w.stepTo(516));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), 517);
  EXPECT_EQ(w.number(kPuntaje), 0);
  EXPECT_EQ(w.score(), "0");
  // On round 2's chase frame the newly drawn mouse is on 2 and the others on 1. A higher frame
  // would mean that a mouse had carried on from round 1.
  ASSERT_TRUE(w.stepTo(521));
  for (int k = 1; k <= 5; ++k) EXPECT_LE(w.mouse(k)->currentFrame(), 2) << "round 2's mice are fresh";
}

TEST_F(MouseChase, ThePromptReplaysFromInAndRestsAgainOnFrameOne) {
  World w;
  open(w);
  ASSERT_TRUE(w.stepTo(506));
  auto* prompt = w.driver.findByClass("S_74");
  ASSERT_NE(prompt, nullptr);
  rt::Clip* s74 = prompt->asClip();
  EXPECT_EQ(s74->currentFrame(), 1);
  EXPECT_FALSE(s74->isPlaying());
  ASSERT_TRUE(w.driver.click(s74));
  EXPECT_EQ(s74->currentFrame(), *s74->frameOfLabel("in"));
  int steps = 0;
  // The clip has to come back to frame 1 by itself; the limit ends the loop if it never does, and
  // the check below then fails.
  while (s74->currentFrame() != 1 && steps < 100) {
    w.step();
    ++steps;
  }
  EXPECT_EQ(s74->currentFrame(), 1);
  EXPECT_FALSE(s74->isPlaying());
  EXPECT_EQ(w.number(kSuma), 0) << "no effect on the game";
  EXPECT_EQ(w.frame(), 506);
}

TEST_F(MouseChase, ATableThatDoesNotFitThePageIsRefused) {
  struct Fault {
    const char* what;
    std::function<void(nlohmann::json&)> apply;
    const char* field;
  };
  std::vector<Fault> faults = {
      {"a question label not after its chase frame", [](nlohmann::json& t) { t["rounds"][2]["chase"] = 535; },
       "rounds[2].question"},
      {"a next label not after the stop frame", [](nlohmann::json& t) { t["rounds"][0]["stop"] = 515; }, "rounds[0].next"},
      {"a label the page lacks", [](nlohmann::json& t) { t["rounds"][4]["question"] = "p5"; }, "rounds[4].question"},
      {"the closing label at the report frame", [](nlohmann::json& t) { t["rounds"][8]["next"] = "back4"; }, "rounds[8].next"},
      {"no rounds", [](nlohmann::json& t) { t["rounds"] = nlohmann::json::array(); }, "rounds"},
  };
  // Each case changes one value in its own copy of the real content, so a refusal can be traced to
  // that value. The first sets chase to 535 while the question label stays on 537, which is no
  // longer the frame directly after it.
  for (const auto& f : faults) {
    playertest::ChangedPackage pkg(playertest::realContentDir(), "L1P4",
                                   [&](nlohmann::json& tables) { f.apply(tables["activityTable"]); });
    // The seed is the default one, given only because the content directory is the second
    // parameter.
    World w(7, pkg.dir());
    EXPECT_FALSE(w.openPage()) << f.what;
    // The error must name the field that fails the check, which may differ from the one changed: a
    // wrong chase frame is reported on the question label.
    EXPECT_NE(w.lastError.find(std::string("tables.activityTable.") + f.field), std::string::npos)
        << f.what << ": " << w.lastError;
  }
}

}  // namespace
