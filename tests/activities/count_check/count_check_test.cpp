// The count-and-check page (L5P8) on the page test host: the count, the check
// and its one handler, the rounds replayed, and the page played to its report
// and the hand-over.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/count_check/count_check_activity.h"
#include "activities/count_check/register.h"
#include "player/page_player.h"
#include "tests/player/page_world.h"

namespace {

using count_check::CountCheckActivity;
using count_check::Round;
using testing::HasSubstr;

constexpr int kReport = 975;
constexpr int kClosing = 900;

class CountWorld : public playertest::World {
 public:
  explicit CountWorld(std::string dir = playertest::realContentDir()) : playertest::World(std::move(dir)) {
    count_check::registerKind(registry, activities, ctx);
  }
  CountCheckActivity* activity() const { return movie() ? player::activityOf<CountCheckActivity>(*movie()) : nullptr; }
  const Round& round(int k) const { return activity()->table().rounds[static_cast<std::size_t>(k - 1)]; }
  int waitOf(int k) const {
    static const int waits[] = {508, 590, 661, 736, 804, 872};
    return waits[k - 1];
  }
  int labelFrame(const std::string& l) const { return *root()->frameOfLabel(l); }
  bool item(int k) { return click("pizza" + std::to_string(k)); }
  // n clicks on items: items 1 to 8 once each, then item 1 again and again.
  void clicks(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(item(i < 8 ? i + 1 : 1));
  }
  bool check() { return click("check_btn"); }
  double suma() const { return page()->fields().number("suma"); }
  void openAt(int frame) {
    ASSERT_TRUE(open("U1/L5P8")) << lastError;
    ASSERT_TRUE(stepTo(frame));
  }
  // Plays round k's wait and wins it; the page then plays its right-answer segment.
  void win(int k) {
    ASSERT_TRUE(stepTo(waitOf(k)));
    step(2);
    ASSERT_EQ(frame(), waitOf(k));
    clicks(round(k).target);
    ASSERT_TRUE(check());
    ASSERT_EQ(frame(), labelFrame(round(k).right));
  }
};

// The check at round 1's wait, by what was clicked.
struct CheckCase {
  const char* name;
  int clicks;
  bool right;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Valida : public testing::TestWithParam<CheckCase> {};

TEST_P(Valida, AnEqualCountGoesOnAnyOtherStartsTheRoundAgain) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(508));
  w.step(3);
  w.clicks(GetParam().clicks);
  EXPECT_EQ(w.suma(), GetParam().clicks);
  ASSERT_TRUE(w.check());
  if (GetParam().right) {
    EXPECT_EQ(w.frame(), w.labelFrame("bien1"));
  } else {
    EXPECT_EQ(w.frame(), w.labelFrame("p1"));
    w.step();
    EXPECT_EQ(w.frame(), 474);
    EXPECT_EQ(w.suma(), 0) << "the start frame counts afresh";
    EXPECT_EQ(w.clip("pizza1")->currentFrame(), 1) << "the replayed round shows its items fresh";
  }
  EXPECT_TRUE(w.root()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Round1, Valida,
                         testing::Values(CheckCase{"EightItems", 8, true}, CheckCase{"NoClick", 0, false},
                                         CheckCase{"TooFew", 7, false},
                                         CheckCase{"EightMarkedOneTwice", 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountCheckPage, TheRoundStartSetsTargetCountAndNextLabel) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(2));
  EXPECT_EQ(w.page()->fields().number("suma"), 0);
  EXPECT_EQ(w.page()->fields().number("total"), 0);
  ASSERT_TRUE(w.stepTo(300));
  ASSERT_TRUE(w.item(7));
  EXPECT_EQ(w.suma(), 1) << "opening clicks count until round 1 starts";
  ASSERT_TRUE(w.stepTo(474));
  EXPECT_EQ(w.page()->fields().list("arrayLabel"),
            (std::vector<std::string>{"bien1", "bien2", "bien3", "bien4", "bien5", "bien6"}));
  EXPECT_EQ(w.page()->fields().number("total"), 8);
  EXPECT_EQ(w.suma(), 0);
  EXPECT_EQ(w.page()->fields().text("nextLabel"), "bien1");
  EXPECT_TRUE(w.clip("pizza1")->currentFrame() == 1);
}

// Each round is won with its own target; the page closes, reports and hands over to page 9.
TEST(CountCheckPage, SixRoundsWonPlayToTheReportAndTheHandOver) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(3));
  std::vector<int> targets;
  for (int k = 1; k <= 6; ++k) {
    ASSERT_NO_FATAL_FAILURE(w.win(k));
    targets.push_back(w.round(k).target);
  }
  EXPECT_EQ(targets, (std::vector<int>{8, 9, 3, 2, 7, 4}));
  ASSERT_TRUE(w.stepTo(kReport));
  w.step(3);
  EXPECT_EQ(w.frame(), kReport);
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_THAT(w.http.requests()[0].body, HasSubstr("<nombre_paso xsi:type=\"xsd:string\">8</nombre_paso>"));
  w.answer(0, playertest::timeAnswer("8"));
  w.step(3);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas L5P8");
  EXPECT_EQ(w.host.calls[1], "goMovie L5P9");
}

TEST(CountCheckPage, ACheckBeforeRoundOneWaitsDoesNothing) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(480));
  w.clicks(8);
  w.check();
  EXPECT_EQ(w.frame(), 480);
  EXPECT_EQ(w.activity()->checkingRound(), 0);
  w.step();
  EXPECT_EQ(w.frame(), 481);
}

// A round replayed again and again keeps one handler: one click runs one check.
TEST(CountCheckPage, AReplayedRoundKeepsOneHandler) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(3));
  ASSERT_NO_FATAL_FAILURE(w.win(1));
  for (int replay = 0; replay < 3; ++replay) {
    ASSERT_TRUE(w.stepTo(590));
    w.clicks(4);
    ASSERT_TRUE(w.check());
    ASSERT_EQ(w.frame(), w.labelFrame("p2")) << "a wrong check of round 2 replays round 2";
  }
  ASSERT_TRUE(w.stepTo(590));
  EXPECT_EQ(w.activity()->checkingRound(), 2);
  w.clicks(9);
  ASSERT_TRUE(w.check());
  EXPECT_EQ(w.frame(), w.labelFrame("bien2"));
  EXPECT_EQ(w.page()->fields().text("nextLabel"), "bien2");
}

// A check during a round's right-answer segment starts the segment over.
TEST(CountCheckPage, ACheckDuringTheRightAnswerSegmentStartsItOver) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(3));
  ASSERT_NO_FATAL_FAILURE(w.win(1));
  w.step(10);
  ASSERT_TRUE(w.check());
  EXPECT_EQ(w.frame(), w.labelFrame("bien1"));
}

// Round 1 won: from round 2's start frame to its wait the button checks
// nothing, so an unequal count never replays the round already won.
TEST(CountCheckPage, TheWonRoundsHandlerIsGoneAtTheNextRoundsStart) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(3));
  ASSERT_NO_FATAL_FAILURE(w.win(1));
  ASSERT_TRUE(w.stepTo(560));
  EXPECT_EQ(w.activity()->checkingRound(), 0);
  w.clicks(2);
  w.check();
  EXPECT_EQ(w.frame(), 560) << "no check ran";
  w.step();
  EXPECT_EQ(w.frame(), 561);
  ASSERT_TRUE(w.stepTo(590));
  EXPECT_EQ(w.activity()->checkingRound(), 2);
}

// In rounds 4 to 6 the handler comes with the prompt: a check during the
// prompt compares the count so far.
TEST(CountCheckPage, ACheckDuringRoundFoursPromptComparesTheCountSoFar) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(3));
  for (int k = 1; k <= 3; ++k) ASSERT_NO_FATAL_FAILURE(w.win(k));
  ASSERT_TRUE(w.stepTo(728));
  EXPECT_EQ(w.activity()->checkingRound(), 4);
  w.clicks(1);
  ASSERT_TRUE(w.check());
  EXPECT_EQ(w.frame(), w.labelFrame("p4"));
  ASSERT_TRUE(w.stepTo(728));
  w.clicks(2);
  ASSERT_TRUE(w.check());
  EXPECT_EQ(w.frame(), w.labelFrame("bien4"));
}

// After round 6's right-answer segment the button checks nothing: the closing
// and the report frame are entered once, and one report is sent.
TEST(CountCheckPage, AfterTheLastRoundTheButtonChecksNothing) {
  for (int at : {kClosing + 10, kReport}) {
    SCOPED_TRACE(at);
    CountWorld w;
    ASSERT_NO_FATAL_FAILURE(w.openAt(3));
    for (int k = 1; k <= 6; ++k) ASSERT_NO_FATAL_FAILURE(w.win(k));
    ASSERT_TRUE(w.stepTo(at));
    EXPECT_EQ(w.activity()->checkingRound(), 0);
    w.check();
    EXPECT_EQ(w.frame(), at);
    ASSERT_TRUE(w.stepTo(kReport));
    w.check();
    w.step(5);
    EXPECT_EQ(w.frame(), kReport);
    EXPECT_EQ(w.page()->reportsSent(), 1u);
  }
}

// Play at a wait carries the page on without a check; unmarked items and the
// closed mouths stay at rest.
TEST(CountCheckPage, PlayAtAWaitGoesOnAndRestingClipsStayAtRest) {
  CountWorld w;
  ASSERT_NO_FATAL_FAILURE(w.openAt(508));
  w.step(2);
  w.clicks(3);
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(3);
  ASSERT_TRUE(w.click("play_btn"));
  w.step(2);
  EXPECT_GT(w.frame(), 508);
  EXPECT_EQ(w.clip("pizza1")->currentFrame(), 2);
  EXPECT_FALSE(w.clip("pizza5")->isPlaying());
  EXPECT_EQ(w.clip("pizza5")->currentFrame(), 1);
  EXPECT_EQ(w.clip("cabeza.boca")->currentFrame(), 1);
  EXPECT_EQ(w.clip("casp.cara.boca")->currentFrame(), 1);
}

struct Refusal {
  const char* name;
  std::function<void(nlohmann::json&)> change;
  const char* field;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusedCountCheck : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedCountCheck, RefusesTheLoadNamingTheField) {
  playertest::ChangedPackage pkg(playertest::realContentDir(), "L5P8", GetParam().change);
  CountWorld w(pkg.dir());
  EXPECT_FALSE(w.open("U1/L5P8"));
  EXPECT_THAT(w.lastError, HasSubstr(pkg.file() + ": " + GetParam().field + ": "));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCountCheck,
    testing::Values(
        Refusal{"NoButton", [](nlohmann::json& t) { t["activityTable"]["checkButton"] = "ok_btn"; },
                "tables.activityTable.checkButton"},
        Refusal{"TargetZero", [](nlohmann::json& t) { t["activityTable"]["rounds"][2]["target"] = 0; },
                "tables.activityTable.rounds[2].target"},
        Refusal{"NoSuchLabel", [](nlohmann::json& t) { t["activityTable"]["rounds"][1]["label"] = "q2"; },
                "tables.activityTable.rounds[1].label"},
        Refusal{"RightBeforeTheCheck", [](nlohmann::json& t) { t["activityTable"]["rounds"][3]["right"] = "p4"; },
                "tables.activityTable.rounds[3].right"},
        Refusal{"AttachBeforeTheStart", [](nlohmann::json& t) { t["activityTable"]["rounds"][0]["attach"] = 400; },
                "tables.activityTable.rounds[0].attach"},
        Refusal{"ClosingBeforeTheLastRight", [](nlohmann::json& t) { t["activityTable"]["closing"] = 870; },
                "tables.activityTable.closing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
