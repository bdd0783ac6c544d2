// The click hunt page L7P10 on the page test host, its clock the test clock:
// counted clicks and the question they open, the 30-second tries and their
// retries, the checks of a try and where they end, the questions and stars,
// the report and hand-over, and the table against the page's description.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "games/click_hunt/click_hunt_clips.h"
#include "tests/games/click_hunt/click_hunt_world.h"

namespace {

using namespace clickhunttest;
using click_hunt::ClickHuntGame;
using click_hunt::kCorrecta;
using click_hunt::kNextLabel;
using Checks = std::vector<std::string>;

// Drives the real page frame by frame: a test steps to the frame where a try waits, clicks
// characters or sets the clock, then reads the frame, the click counter and the list of attached
// checks. Every test gets its own page, so clicks and stars never carry over. A try has to be
// reached before tickAfter is used on it, because that helper adds its milliseconds to the start
// time the game stored for the try. Clicks count at once, but the page answers them only on a
// following step.
class ClickHunt : public ::testing::Test {
 protected:
  World w;
  // Borrowed from the open page, which owns the activity; it is good only while that page stays
  // open in w.
  ClickHuntGame* game = nullptr;
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so the bodies use game
    // without a null check.
    ASSERT_TRUE(w.openPage()) << w.lastError;
    game = w.game();
    ASSERT_NE(game, nullptr);
  }
};

TEST_F(ClickHunt, TheTableIsThePagesRoundsAndLabels) {
  const auto& t = game->table();
  EXPECT_EQ(t.start, 620);
  EXPECT_EQ(t.arrayLabels, (std::vector<std::string>{"p1", "p2", "p3", "p4", "final"}));
  ASSERT_EQ(t.rounds.size(), kRounds.size());
  for (std::size_t k = 0; k < kRounds.size(); ++k) {
    const auto& want = kRounds[k];
    EXPECT_EQ(t.rounds[k].start, want.start) << k + 1;
    EXPECT_EQ(t.rounds[k].tries[0], want.tryA) << k + 1;
    EXPECT_EQ(t.rounds[k].tries[1], want.tryB) << k + 1;
    // The spacing is the same in each round. In round one the start is 620, the first try waits at
    // 637 (17 on) and the retry at 653 (16 more).
    EXPECT_EQ(t.rounds[k].tries[1] - t.rounds[k].tries[0], 16) << k + 1;
    EXPECT_EQ(t.rounds[k].tries[0] - t.rounds[k].start, 17) << k + 1;
    EXPECT_EQ(t.rounds[k].wait, want.wait) << k + 1;
    EXPECT_EQ(t.rounds[k].question, want.question);
    EXPECT_EQ(t.rounds[k].retry, want.retry);
  }
  auto closing = w.root()->frameOfLabel("final");
  ASSERT_TRUE(closing);
  // The closing label has to lie after round four's question wait at 851 and before the report
  // frame 1000.
  EXPECT_GE(*closing, 852);
  EXPECT_LE(*closing, 999);
  EXPECT_EQ(w.page()->row().report, kReport);
  EXPECT_EQ(w.page()->row().exit, 1002);
}

TEST_F(ClickHunt, TheTenCharactersAreThePagesClassesItsS74OneOfThem) {
  ASSERT_TRUE(w.stepTo(637));
  std::set<std::string> classes;
  for (int k = 1; k <= 10; ++k) {
    ASSERT_NE(w.character(k), nullptr) << k;
    classes.insert(w.character(k)->className());
    EXPECT_EQ(w.character(k)->symbol()->behaviour, click_hunt::kCharacter) << k;
  }
  // Ten names are expected from ten clips, so two characters sharing a class would shrink the set
  // and fail the comparison.
  EXPECT_EQ(classes, (std::set<std::string>{"c1a_mc_149", "c2a_mc_145", "c3a_mc_144", "c6a_mc_152", "c8a_mc_160",
                                            "c9a_mc_161", "c10a_mc_150", "Animar127_62", "S_68", "S_74"}));
}

TEST_F(ClickHunt, TheIntroductionStartsThePencilCaseAtFrame369) {
  ASSERT_TRUE(w.stepTo(368));
  EXPECT_EQ(w.clip("estuche")->currentFrame(), 1);
  w.step();
  EXPECT_EQ(w.clip("estuche")->currentFrame(), 2);
  EXPECT_TRUE(w.clip("estuche")->isPlaying());
}

TEST_F(ClickHunt, EightClicksOnOneCharacterOrSpreadOverSeveralOpenTheQuestion) {
  for (bool spread : {false, true}) {
    // Each way of clicking needs a page of its own, since the first pass leaves its page in the
    // question with eight clicks counted. The fixture's w takes no part here.
    World v;
    ASSERT_TRUE(v.openPage());
    ASSERT_TRUE(v.stepTo(637));
    EXPECT_EQ(v.game()->attachedChecks(), (Checks{"mover1a", "showClock1a"}));
    EXPECT_EQ(v.fields().text(kNextLabel), "p2");
    if (spread) {
      // Characters 3 to 10 get one click each with no step between them, so the sum counts and not
      // any one character's share.
      for (int k = 1; k <= 8; ++k) ASSERT_TRUE(v.hit(k + 2)) << k;
    } else {
      v.hits(1, 8);
    }
    // hits steps between clicks but not after the last, so the eighth click is counted here while
    // the page has not yet reacted to it.
    EXPECT_EQ(v.number(kCorrecta), 8);
    EXPECT_EQ(v.frame(), 637) << "the count check sees the clicks on the next frame";
    v.step();
    EXPECT_EQ(v.frame(), *v.root()->frameOfLabel("pregunta1")) << spread;
    EXPECT_TRUE(v.game()->attachedChecks().empty());
    ASSERT_TRUE(v.stepTo(677));
    ASSERT_NE(v.question(), nullptr);
    // Frame 15 is where the question clip stands once the page has reached its wait at 677.
    EXPECT_EQ(v.question()->currentFrame(), 15);
  }
}

TEST_F(ClickHunt, AClickDuringAReactionStartsItOverAndCountsAgain) {
  ASSERT_TRUE(w.stepTo(637));
  rt::Clip* c = w.character(1);
  const int in = *c->frameOfLabel("in");
  ASSERT_TRUE(w.hit(1));
  EXPECT_EQ(c->currentFrame(), in);
  // Ten frames leave the reaction unfinished, so the next click falls in the middle of it and the
  // return to "in" can be told from a first start.
  w.step(10);
  EXPECT_EQ(c->currentFrame(), in + 10);
  ASSERT_TRUE(w.hit(1));
  EXPECT_EQ(c->currentFrame(), in);
  EXPECT_EQ(w.number(kCorrecta), 2);
  // A reaction runs to its end and the character rests again, still clickable.
  w.step(40);
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_FALSE(c->isPlaying());
  ASSERT_TRUE(w.hit(1));
  EXPECT_EQ(w.number(kCorrecta), 3);
}

TEST_F(ClickHunt, CharactersRestOrLoopAndReactFromTheirInFrame) {
  ASSERT_TRUE(w.stepTo(637));
  // c2_mc loops from its frame 82 back to 1; c4_mc rests and keeps its end pose.
  rt::Clip* loops = w.character(2);
  rt::Clip* poses = w.character(4);
  ASSERT_EQ(loops->className(), "c2a_mc_145");
  ASSERT_EQ(poses->className(), "Animar127_62");
  EXPECT_TRUE(loops->isPlaying());
  EXPECT_FALSE(poses->isPlaying());
  EXPECT_EQ(poses->currentFrame(), 1);
  // A hundred steps are more than one pass of the loop, so the jump back from frame 82 is crossed
  // at least once.
  for (int i = 0; i < 100; ++i) {
    w.step();
    ASSERT_LT(loops->currentFrame(), 82) << "the rest loop never runs into the reaction";
  }
  ASSERT_TRUE(w.hit(4));
  EXPECT_EQ(poses->currentFrame(), 2);
  // The click put the clip on frame 2, so 62 steps reach frame 64; the other eight show that it
  // stays there.
  w.step(70);
  EXPECT_EQ(poses->currentFrame(), 64) << "the end pose is kept";
  EXPECT_EQ(w.number(kCorrecta), 1);
}

TEST_F(ClickHunt, FiveClicksThenTheTimeoutThenThreeMoreClicksOpenTheQuestion) {
  ASSERT_TRUE(w.stepTo(637));
  w.hits(1, 5);
  // Only whole seconds count: 29999 ms is still 29 and the try goes on, while 30000 ms is 30 and
  // sends the page to the retry.
  w.tickAfter(1, 0, 29999);
  EXPECT_EQ(w.frame(), 637);
  w.tickAfter(1, 0, 30000);
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("reload1b"));
  EXPECT_TRUE(game->attachedChecks().empty());
  ASSERT_TRUE(w.stepTo(653));
  EXPECT_EQ(game->attachedChecks(), (Checks{"mover1b", "showClock1b"}));
  EXPECT_EQ(w.number(kCorrecta), 5) << "the retry keeps the clicks counted";
  w.step(30);
  // Three clicks are enough because the five from the first try still count: 5 + 3 = 8. The step
  // after them lets the count check see the total.
  w.hits(2, 3);
  w.step();
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("pregunta1"));
}

TEST_F(ClickHunt, EightClicksOnTheFrameTheTimeRunsOutOpenTheQuestionForTheCountIsCheckedFirst) {
  ASSERT_TRUE(w.stepTo(637));
  // No step comes between these clicks, so the full count and the thirtieth second are both met
  // for the first time in the same tick.
  for (int k = 1; k <= 8; ++k) ASSERT_TRUE(w.hit(k));
  w.tickAfter(1, 0, 30000);
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("pregunta1"));
  EXPECT_TRUE(game->attachedChecks().empty());
  w.step(3);
  EXPECT_GT(w.frame(), *w.root()->frameOfLabel("pregunta1")) << "the removed clock check did not run in that frame";
}

TEST_F(ClickHunt, ATryWithNoFrameInItsThirtiethSecondGoesOnToNinetySeconds) {
  ASSERT_TRUE(w.stepTo(637));
  // Each tick is a single frame, so the clock jumps from 29 seconds to 31 and no frame falls in
  // second 30. A missed second is not made up for: 31, 60 and 89 seconds all leave the try
  // waiting, and 90 ends it.
  for (std::uint64_t ms : {29900u, 31000u, 60000u, 89999u}) {
    w.tickAfter(1, 0, ms);
    EXPECT_EQ(w.frame(), 637) << ms;
  }
  w.tickAfter(1, 0, 90000);
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("reload1b"));
}

TEST_F(ClickHunt, TheClockCheckTakesWholeSecondsOfAThirtyTwoBitDifference) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t now, start;
    std::int64_t seconds;
  };
  // The third case wraps: from kMax - 500 to kMin + 500 is 1001 ms in 32 bits, hence 1 second. The
  // last is -999 ms and gives -1, so the division rounds down and not towards zero.
  for (const Case& c : {Case{30999, 1000, 29}, Case{31000, 1000, 30}, Case{kMin + 500, kMax - 500, 1},
                        Case{1000, 1999, -1}}) {
    EXPECT_EQ(ClickHuntGame::elapsedSeconds(c.now, c.start), c.seconds) << c.now << " - " << c.start;
  }
}

TEST_F(ClickHunt, APauseAcrossTheThirtiethSecondThenPlayLeavesOnePairOfChecks) {
  ASSERT_TRUE(w.stepTo(637));
  ASSERT_TRUE(w.click("pause_btn"));
  // The two ticks carry the clock past second 30 during the pause, so the first try can no longer
  // end by its own timeout at that second.
  w.tickAfter(1, 0, 30500);
  w.tickAfter(1, 0, 31500);
  EXPECT_EQ(w.frame(), 637) << "no check runs while paused";
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), 638) << "play moves the page on from its wait";
  EXPECT_TRUE(game->attachedChecks().empty()) << "the first try's checks end with it";
  // Characters resting when the pause came stay at rest: no reaction, no count.
  for (int k : {1, 4, 5, 7}) EXPECT_EQ(w.character(k)->currentFrame(), 1) << k;
  EXPECT_EQ(w.number(kCorrecta), 0);
  ASSERT_TRUE(w.stepTo(653));
  // The list is compared whole, so a check left over from the first try would show up beside the
  // retry's pair.
  EXPECT_EQ(game->attachedChecks(), (Checks{"mover1b", "showClock1b"}));
  w.tickAfter(1, 1, 29000);
  EXPECT_EQ(w.frame(), 653) << "the retry's clock starts at the retry";
}

TEST_F(ClickHunt, PlayFromARetryIntoTheQuestionLeavesNoCheckToSendTheRoundBack) {
  ASSERT_TRUE(w.stepTo(637));
  w.tickAfter(1, 0, 30000);
  ASSERT_TRUE(w.stepTo(653));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(677));
  EXPECT_TRUE(game->attachedChecks().empty());
  // This is the moment the retry would have timed out; a clock check still attached would pull the
  // page out of the question here.
  w.tickAfter(1, 1, 30000);
  w.step(5);
  EXPECT_EQ(w.frame(), 677) << "the question still waits";
  ASSERT_TRUE(w.driver.click(w.option("bien")));
  // The page stays on 677 while the right answer plays out. The limit of 60 steps turns a page
  // that never leaves into a failed check and not an endless loop.
  for (int i = 0; i < 60 && w.frame() == 677; ++i) w.step();
  EXPECT_EQ(w.frame(), 678);
  // The meter's frame is one more than the stars won, so the first star shows frame 2.
  EXPECT_EQ(w.meter(), 2);
}

TEST_F(ClickHunt, AWrongOptionPutsTheQuestionAgainAndClicksDuringItAreClearedAtTheNextRound) {
  w.winRound(1);
  ASSERT_TRUE(w.stepTo(695));
  w.hits(1, 8);
  w.step();
  ASSERT_TRUE(w.stepTo(735));
  rt::Clip* q = w.question();
  ASSERT_NE(q, nullptr);
  ASSERT_TRUE(w.driver.click(w.option("mal")));
  EXPECT_EQ(q->currentFrame(), *q->frameOfLabel("mal"));
  // These 22 steps play the wrong answer's run out and land on the question's first frame; 20 more
  // are enough for it to reach its wait on frame 15 again.
  w.step(38 - 16);
  EXPECT_EQ(q->currentFrame(), 1) << "the wrong run puts the question again";
  w.step(20);
  EXPECT_EQ(q->currentFrame(), 15);
  EXPECT_EQ(w.frame(), 735);
  w.hits(3, 2);
  // The eight clicks that opened the question are still in the counter, so two more make 10; it
  // goes back to 0 on frame 736, where round three starts.
  EXPECT_EQ(w.number(kCorrecta), 10) << "clicks while the question waits count";
  ASSERT_TRUE(w.driver.click(w.option("bien")));
  for (int i = 0; i < 60 && w.frame() == 735; ++i) w.step();
  EXPECT_EQ(w.frame(), 736);
  EXPECT_EQ(w.number(kCorrecta), 0);
  EXPECT_EQ(w.meter(), 3);
  // A question's field turns 1 when that round is won, so round three's must still be 0 at its
  // start.
  EXPECT_EQ(w.number("pregunta3"), 0);
}

TEST_F(ClickHunt, ARollOverPlaysTheOptionAndAClickDuringItAnswers) {
  w.winRound(1);
  ASSERT_TRUE(w.stepTo(695));
  w.hits(1, 8);
  w.step();
  ASSERT_TRUE(w.stepTo(735));
  rt::Clip* wrong = w.option("mal");
  ASSERT_TRUE(w.driver.moveOnto(wrong));
  EXPECT_EQ(wrong->currentFrame(), *wrong->frameOfLabel("over"));
  // Five frames in, the roll-over run is still playing, so the click has to be taken without
  // waiting for its end.
  w.step(5);
  EXPECT_TRUE(wrong->isPlaying());
  ASSERT_TRUE(w.driver.click(wrong));
  EXPECT_EQ(w.question()->currentFrame(), *w.question()->frameOfLabel("mal"));
}

TEST_F(ClickHunt, FourQuestionsShowStarFrames2To5ThenFinalAndThePageReportsAndHandsOver) {
  for (int n = 1; n <= 4; ++n) {
    w.winRound(n);
    EXPECT_EQ(w.meter(), n + 1) << n;
    EXPECT_EQ(w.number("pregunta" + std::to_string(n)), 1);
    EXPECT_EQ(game->numEstrellas()[n - 1], 1);
  }
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("final"));
  EXPECT_EQ(w.number(click_hunt::kTotalEstrellas), 4);
  EXPECT_TRUE(game->attachedChecks().empty());
  ASSERT_TRUE(w.stepTo(kReport));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">10<"), std::string::npos);
  w.answer(0, playertest::timeAnswer("10"));
  // The settle lets the page take in the service's answer before the host calls are read; the
  // progress call has to come before the move to the next page.
  w.driver.settle();
  w.step(2);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas L7P10");
  EXPECT_EQ(w.host.calls[1], "goMovie L7P11");
}

TEST_F(ClickHunt, RoundFourLeftByPlayEndsOnFinalWithNoCheckHoldingThePage) {
  for (int n = 1; n <= 3; ++n) w.winRound(n);
  // 827 - 16 = 811, the wait of round four's first try. Timing that try out leads to the retry at
  // 827, which pause and play then leave without eight clicks.
  ASSERT_TRUE(w.stepTo(827 - 16));
  w.tickAfter(4, 0, 30000);
  ASSERT_TRUE(w.stepTo(827));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(851));
  ASSERT_TRUE(w.driver.click(w.option("bien")));
  for (int i = 0; i < 60 && w.frame() == 851; ++i) w.step();
  EXPECT_EQ(w.frame(), *w.root()->frameOfLabel("final"));
  // Thirty seconds after the retry began, a clock check that had outlived it would send the page
  // back from the closing frames.
  w.tickAfter(4, 1, 30000);
  EXPECT_TRUE(w.stepTo(kReport)) << "no stale check holds the page";
}

TEST(ClickHuntTable, ATableThatDoesNotFitThePageIsRefused) {
  struct Fault {
    const char* what;
    std::function<void(nlohmann::json&)> apply;
    // The path below tables.activityTable that the error has to name, so that a page refused for
    // some other reason does not pass.
    const char* field;
  };
  std::vector<Fault> faults = {
      {"a retry label after the retry's wait", [](nlohmann::json& t) { t["rounds"][0]["tries"][1] = 644; },
       "rounds[0].retry"},
      {"a question label the page lacks", [](nlohmann::json& t) { t["rounds"][1]["question"] = "q2"; }, "rounds[1].question"},
      {"a round start not after the last question", [](nlohmann::json& t) { t["rounds"][1]["wait"] = 736; },
       "arrayLabels[2]"},
      {"one try", [](nlohmann::json& t) { t["rounds"][2]["tries"] = {753}; }, "rounds[2].tries"},
      {"no closing label", [](nlohmann::json& t) { t["arrayLabels"].erase(4); }, "arrayLabels"},
      {"a meter the page does not place", [](nlohmann::json& t) { t["meter"] = "estrellas_mc"; }, "meter"},
  };
  for (const auto& f : faults) {
    // Each fault gets a freshly changed package, so the edits never add up and the error belongs
    // to one fault alone.
    playertest::ChangedPackage pkg(playertest::realContentDir(), "L7P10",
                                   [&](nlohmann::json& tables) { f.apply(tables["activityTable"]); });
    World w(pkg.dir());
    EXPECT_FALSE(w.openPage()) << f.what;
    EXPECT_NE(w.lastError.find(std::string("tables.activityTable.") + f.field), std::string::npos)
        << f.what << ": " << w.lastError;
  }
}

}  // namespace
