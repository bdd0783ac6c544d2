// The companion page L7P4 on the page test host: counted clicks on the click
// area step the page through its run in step with Ammy's segments; clicks that
// do not count change nothing; Ammy's end plays the page on; the talk clips,
// the decoy, play on a run frame and a fresh load.
#include <gtest/gtest.h>

#include <vector>

#include "tests/activities/step_click/step_click_world.h"
#include "tests/player/report_check.h"

namespace {

using stepclicktest::World;

// Drives L7P4 through its run, frames 331 to 355, and checks how clicks on zona, Ammy's segments
// and the page's own frame depend on one another. A click that counts moves the page one frame at
// once and starts Ammy, who must stop on a hold frame before another can count. The fixture opens
// the page at the start of the run for each of its tests, while the plain TEST cases set up their
// own World. After the 25th counted click control passes to Ammy, whose end sets the page playing
// again.
constexpr int kFirst = 331, kLast = 355, kAfter = 356, kReport = 482;
// Entry k - 1 is where Ammy rests before click k of a full run, one hold for each of the 25 run
// frames. The gaps are her segment lengths, so order matters: click 1 plays her from 1 to 16,
// which is 15 steps.
const std::vector<int> kHolds = {1,   16,  33,  47,  60,  78,  95,  111, 127, 138, 151, 164, 176,
                                 187, 199, 211, 222, 232, 244, 254, 264, 275, 284, 293, 304};
constexpr int kAmmyEnd = 342;

class Companion : public ::testing::Test {
 protected:
  World w;
  void SetUp() override { ASSERT_TRUE(w.openAt("L7P4", kFirst)) << w.lastError; }
  // A counted click, then Ammy plays her segment to her next hold frame (or her end).
  void countedClick(int k) {
    ASSERT_TRUE(w.resting("ammy", kHolds[static_cast<std::size_t>(k - 1)])) << k;
    ASSERT_TRUE(w.click("zona"));
    ASSERT_EQ(w.frame(), kFirst + k) << k;
    const int next = k < 25 ? kHolds[static_cast<std::size_t>(k)] : kAmmyEnd;
    const int frames = next - kHolds[static_cast<std::size_t>(k - 1)];
    // The 25th click is left unstepped, so the caller can watch the last segment, 304 to 342,
    // while the page waits on 356.
    if (k < 25) w.step(frames);
  }
  // The defaulted == compares all four members, so a single EXPECT_EQ shows that a click moved
  // neither page nor clips and did not change whether Ammy plays.
  struct Snapshot {
    int page, ammy, boton;
    bool ammyPlaying;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot now() const { return {w.frame(), w.frameOf("ammy"), w.frameOf("boton"), w.clip("ammy")->isPlaying()}; }
};

TEST_F(Companion, TwentyFiveCountedClicksLeaveThePageOn356UntilAmmysEndPlaysItOnToItsReportAndHandOver) {
  w.step(20);
  EXPECT_EQ(w.frame(), kFirst) << "the page waits in its run";
  EXPECT_TRUE(w.resting("ammy", 1));
  for (int k = 1; k <= 24; ++k) {
    countedClick(k);
    EXPECT_EQ(w.frame(), kFirst + k);
    EXPECT_FALSE(w.root()->isPlaying());
  }
  countedClick(25);
  EXPECT_EQ(w.frame(), kAfter);
  // 342 - 304 - 1 is 37 steps, one short of her end, so the single step after it must be the one
  // that frees the page.
  w.step(kAmmyEnd - kHolds.back() - 1);
  EXPECT_EQ(w.frame(), kAfter) << "the page waits for Ammy's 38-frame last segment";
  w.step();
  EXPECT_TRUE(w.resting("ammy", kAmmyEnd));
  EXPECT_TRUE(w.root()->isPlaying());
  ASSERT_TRUE(w.stepTo(362));
  EXPECT_EQ(w.frameOf("randy.pico"), 1);
  playertest::expectReportAndHandOver(w, kReport, "4", "L7P4", "L7P5");
}

TEST_F(Companion, ACountedClickPlaysAmmyStepsThePageAndPlaysBotonOn) {
  const int boton = w.frameOf("boton");
  ASSERT_TRUE(w.click("zona"));
  EXPECT_TRUE(w.clip("ammy")->isPlaying());
  EXPECT_EQ(w.frame(), kFirst + 1);
  EXPECT_TRUE(w.clip("boton")->isPlaying());
  w.step();
  EXPECT_EQ(w.frameOf("boton"), boton + 1);
  EXPECT_EQ(w.frameOf("ammy"), 2);
}

TEST_F(Companion, ClicksWhileAmmyPlaysChangeNothing) {
  ASSERT_TRUE(w.click("zona"));
  w.step(3);
  const Snapshot before = now();
  ASSERT_TRUE(w.click("zona"));
  ASSERT_TRUE(w.click("zona"));
  EXPECT_EQ(now(), before);
  // Three of the 15 frames from 1 to 16 have already run, which leaves 12. Had a dropped click
  // restarted or held Ammy, she would miss 16 here.
  w.step(kHolds[1] - 1 - 3);
  EXPECT_TRUE(w.resting("ammy", kHolds[1]));
  EXPECT_EQ(w.frame(), kFirst + 1);
}

TEST(CompanionOutsideTheRun, ClicksBeforeTheRunAndAfterTheLastCountedOneChangeNothing) {
  World w;
  ASSERT_TRUE(w.openAt("L7P4", 200)) << w.lastError;
  auto snapshot = [&] { return std::vector<int>{w.frame(), w.frameOf("ammy"), w.frameOf("boton"), w.clip("ammy")->isPlaying()}; };
  auto before = snapshot();
  ASSERT_TRUE(w.click("zona"));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(w.root()->isPlaying());
  ASSERT_TRUE(w.stepTo(kFirst));
  // Ammy is stepped to rest before each click, since a click during a segment is dropped and the
  // page would end short of 356.
  for (int k = 1; k <= 25; ++k) {
    while (w.clip("ammy")->isPlaying()) w.step();
    ASSERT_TRUE(w.click("zona"));
  }
  ASSERT_EQ(w.frame(), kAfter);
  w.step(5);
  before = snapshot();
  ASSERT_TRUE(w.click("zona"));
  EXPECT_EQ(snapshot(), before) << "while the last segment plays";
  while (w.frame() < 400) w.step();
  before = snapshot();
  ASSERT_TRUE(w.click("zona"));
  EXPECT_EQ(snapshot(), before) << "after the run, with Ammy ended";
}

// A click counts only on a run frame with Ammy stopped on a hold frame.
TEST(CompanionCount, AClickCountsOnlyOnARunFrameWithAmmyHolding) {
  struct Case {
    int page;
    int ammy;
    bool counts;
  };
  // The page frame and the hold are tested separately and need not match: 340 is the tenth run
  // frame and 95 only the seventh hold, yet the click counts. 330 and 356 lie just outside the
  // run, 20 is between holds, and Ammy's end, 342, is not a hold.
  for (Case c : {Case{kFirst, 1, true}, Case{340, 95, true}, Case{kLast, 304, true}, Case{330, 1, false},
                 Case{kAfter, 304, false}, Case{kFirst, 20, false}, Case{kFirst, kAmmyEnd, false}}) {
    World w;
    ASSERT_TRUE(w.open("U1/L7P4"));
    w.step(3);
    w.root()->gotoAndStop(c.page);
    w.clip("ammy")->gotoAndStop(c.ammy);
    EXPECT_EQ(w.activity()->countedClick(), c.counts) << c.page << " " << c.ammy;
    EXPECT_EQ(w.frame(), c.counts ? c.page + 1 : c.page) << c.page << " " << c.ammy;
    EXPECT_EQ(w.clip("ammy")->isPlaying(), c.counts) << c.page << " " << c.ammy;
  }
}

TEST_F(Companion, PlayOnARunFrameStepsToTheNextOneAndOnTheLastGoesPastTheRunWithoutWaitingForAmmy) {
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), kFirst + 1);
  w.step(3);
  EXPECT_EQ(w.frame(), kFirst + 1);
  EXPECT_TRUE(w.resting("ammy", 1)) << "play moves no resting companion";
  w.root()->gotoAndStop(kLast);
  ASSERT_TRUE(w.click("play_btn"));
  // Three steps give 356, 357 and 358. Ammy still rests on 1, so frame 356 alone does not hold the
  // page back.
  w.step(3);
  EXPECT_EQ(w.frame(), kAfter + 2);
}

TEST_F(Companion, PauseAndPlayKeepAmmyOnHerHoldFrame) {
  countedClick(1);
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step(3);
  EXPECT_TRUE(w.resting("ammy", kHolds[1]));
  EXPECT_TRUE(w.resting("pelota", 1));
}

TEST(CompanionScene, ATalkClipHaltsTheBeakWhereItStandsAndTheNextCloseShutsIt) {
  World w;
  ASSERT_TRUE(w.openAt("L7P4", 227)) << w.lastError;
  ASSERT_TRUE(w.resting("randy.pico", 1)) << "closed at 226";
  ASSERT_TRUE(w.stepTo(252));
  EXPECT_TRUE(w.clip("randy.pico")->isPlaying()) << "the talk clip's frame 2 plays the beak on";
  // Only the stop is checked here, not the beak's frame, because the talk clip halts it wherever
  // it stands.
  ASSERT_TRUE(w.stepTo(250 + 23));
  EXPECT_FALSE(w.clip("randy.pico")->isPlaying()) << "halted at the talk clip's frame 24";
  ASSERT_TRUE(w.stepTo(kFirst));
  EXPECT_TRUE(w.resting("randy.pico", 1));
}

TEST_F(Companion, TheDecoyStartsAgainFromInWhilePlayingAndThePageStays) {
  ASSERT_TRUE(w.click("pelota"));
  w.step(10);
  EXPECT_EQ(w.frameOf("pelota"), 12);
  ASSERT_TRUE(w.click("pelota"));
  EXPECT_EQ(w.frameOf("pelota"), 2);
  EXPECT_EQ(w.frame(), kFirst);
  // From 2 the clip needs 25 steps to reach 27, so 40 leave time to show that it stays there.
  w.step(40);
  EXPECT_TRUE(w.resting("pelota", 27));
  EXPECT_EQ(w.frame(), kFirst);
}

TEST_F(Companion, APageButtonLoadsThePageAfreshWithAmmyOnHerFrameOne) {
  countedClick(1);
  countedClick(2);
  ASSERT_TRUE(w.click("btn_p4"));
  w.driver.settle();
  // The two counted clicks had left the page on 333 and Ammy on 33, so finding her on 1 at frame
  // 331 shows that no progress was carried over.
  ASSERT_TRUE(w.stepTo(kFirst));
  EXPECT_TRUE(w.resting("ammy", 1));
}

}  // namespace
