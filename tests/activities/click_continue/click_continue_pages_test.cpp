// The click-to-continue pages L2P10, L6P4 and L6P11 on the page test host:
// each stands still at its four waits until the child clicks the continue
// clip (or presses play), and otherwise lives the page frame's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/click_continue/register.h"
#include "tests/player/page_world.h"

using playertest::timeAnswer;

namespace {

class World : public playertest::World {
 public:
  World() : playertest::World(playertest::realContentDir()) { click_continue::registerKind(registry, activities, ctx); }
};

struct Page {
  const char* tag;
  const char* control;  // the continue clip's instance
  std::vector<int> waits;
  int report, nextPage;
  const char* next;
};

const Page kL2P10{"L2P10", "m4", {415, 446, 474, 503}, 649, 651, "L2P11"};
const Page kL6P4{"L6P4", "m4", {415, 446, 474, 503}, 591, 592, "L6P5"};
const Page kL6P11{"L6P11", "sigue", {1383, 1439, 1491, 1548}, 1745, 1746, "L6P12"};

std::string nameOf(const ::testing::TestParamInfo<Page>& i) { return i.param.tag; }

bool closed(const rt::Clip* c) { return c && !c->isPlaying() && c->currentFrame() == 1; }

// Steps to the frame, releasing with a click on the continue clip every wait before it.
bool reach(World& w, const char* control, int target) {
  for (int i = 0; i < 5000 && w.movie() && w.frame() != target; ++i) {
    if (!w.root()->isPlaying() && !w.click(control)) return false;
    w.step();
  }
  return w.movie() && w.frame() == target;
}

class ClickToContinue : public ::testing::TestWithParam<Page> {};

// From the setup frame to the hand-over, each wait released by a click on the
// continue clip; the clip is shown at every wait and never at the report.
TEST_P(ClickToContinue, StandsAtEachWaitUntilAClickThenReportsAndHandsOver) {
  const Page& p = GetParam();
  World w;
  w.host.unloadOnLeave = false;
  ASSERT_TRUE(w.open(std::string("U1/") + p.tag)) << w.lastError;
  w.step();
  auto tini = static_cast<std::int64_t>(w.page()->fields().number("Tini"));
  std::vector<int> stoodAt;
  for (int wait : p.waits) {
    ASSERT_TRUE(w.stepTo(wait));
    w.driver.clock().advance(20000);  // the child takes its time
    w.step(60);
    ASSERT_EQ(w.frame(), wait);
    rt::Clip* control = w.clip(p.control);
    ASSERT_NE(control, nullptr) << wait;
    EXPECT_TRUE(control->isPlaying()) << wait;  // it loops freely while the page stands
    stoodAt.push_back(w.frame());
    ASSERT_TRUE(w.click(p.control));
    w.step();
    EXPECT_EQ(w.frame(), wait + 1);
  }
  EXPECT_EQ(stoodAt, p.waits);
  ASSERT_TRUE(w.stepTo(p.report));
  EXPECT_EQ(w.clip(p.control), nullptr);
  ASSERT_EQ(w.http.requests().size(), 1u);
  std::string number = std::string(p.tag).substr(3);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">" + number + "</nombre_paso>"),
            std::string::npos);
  // The time at the waits counts.
  std::int64_t total = player::wholeSeconds(w.driver.clock().nowMs()) - tini;
  EXPECT_GE(total, 80);
  EXPECT_EQ(w.page()->fields().number("Ttotal"), total);
  w.step(10);
  EXPECT_EQ(w.frame(), p.report);
  w.answer(0, timeAnswer("1,2"));
  std::vector<int> after;
  while (w.host.calls.empty() && after.size() < 10) {
    w.step();
    after.push_back(w.frame());
  }
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,2");
  EXPECT_EQ(after.back(), p.nextPage);
  // The answer is taken after the frame it came in; the page then plays on, through
  // the frame without script where there is one.
  std::vector<int> onward;
  for (int f = p.report + 1; f <= p.nextPage; ++f) onward.push_back(f);
  after.erase(after.begin(), std::find_if(after.begin(), after.end(), [&](int f) { return f != p.report; }));
  EXPECT_EQ(after, onward);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{std::string("avancePaginas ") + p.tag, std::string("goMovie ") + p.next}));
}

TEST_P(ClickToContinue, PlayEndsAWaitAsTheClickDoes) {
  const Page& p = GetParam();
  World w;
  ASSERT_TRUE(w.open(std::string("U1/") + p.tag));
  for (int wait : p.waits) {
    ASSERT_TRUE(w.stepTo(wait));
    w.step(5);
    ASSERT_TRUE(w.click("play_btn"));
    w.step();
    ASSERT_EQ(w.frame(), wait + 1);
  }
  ASSERT_TRUE(w.stepTo(p.report));
}

TEST_P(ClickToContinue, AClickWhileThePagePlaysSkipsNothing) {
  const Page& p = GetParam();
  World w;
  ASSERT_TRUE(w.open(std::string("U1/") + p.tag));
  ASSERT_TRUE(w.stepTo(p.waits[0]));
  ASSERT_TRUE(w.click(p.control));
  w.step();
  for (int f = p.waits[0] + 1; f < p.waits[1]; ++f) {
    ASSERT_TRUE(w.click(p.control));
    ASSERT_EQ(w.frame(), f);
    w.step();
  }
  ASSERT_EQ(w.frame(), p.waits[1]);
  w.step(30);
  EXPECT_EQ(w.frame(), p.waits[1]);  // the next wait still stops the page
}

TEST_P(ClickToContinue, SeveralClicksAtAWaitReleaseThatWaitOnly) {
  const Page& p = GetParam();
  World w;
  ASSERT_TRUE(w.open(std::string("U1/") + p.tag));
  ASSERT_TRUE(reach(w, p.control, p.waits[1]));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.click(p.control));
  ASSERT_TRUE(w.stepTo(p.waits[2]));
  w.step(30);
  EXPECT_EQ(w.frame(), p.waits[2]);
}

TEST_P(ClickToContinue, AClickWhilePausedMovesNothingUntilPlay) {
  const Page& p = GetParam();
  World w;
  ASSERT_TRUE(w.open(std::string("U1/") + p.tag));
  ASSERT_TRUE(reach(w, p.control, p.waits[2]));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click(p.control));
  EXPECT_TRUE(w.root()->isPlaying());
  w.step(50);
  EXPECT_EQ(w.frame(), p.waits[2]);
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), p.waits[2] + 1);
}

TEST_P(ClickToContinue, BackOrAPageButtonAtAWaitLeavesWithoutAReport) {
  const Page& p = GetParam();
  for (const char* button : {"btnUnload", "btn_p1"}) {
    SCOPED_TRACE(button);
    World w;
    w.host.unloadOnLeave = false;
    ASSERT_TRUE(w.open(std::string("U1/") + p.tag));
    ASSERT_TRUE(reach(w, p.control, p.waits[3]));
    ASSERT_TRUE(w.click(button));
    w.step(3);
    EXPECT_TRUE(w.http.requests().empty());
    std::string lesson = std::string(p.tag).substr(0, 2);
    EXPECT_EQ(w.host.calls, std::vector<std::string>{std::string(button) == "btnUnload"
                                                         ? std::string("exitMovie ") + p.tag
                                                         : "goMovie " + lesson + "P1"});
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, ClickToContinue, ::testing::Values(kL2P10, kL6P4, kL6P11), nameOf);

// The continue clip binds its click on each pass through its frame 1, and one
// click plays the page on once, however many passes it has made.
TEST(ContinueClip, LoopsFreelyAndOneClickIsOnePlay) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P10"));
  ASSERT_TRUE(w.stepTo(415));
  rt::Clip* m4 = w.clip("m4");
  std::vector<int> frames;
  for (int i = 0; i < 40; ++i) {
    w.step();
    frames.push_back(m4->currentFrame());
  }
  EXPECT_EQ(std::count(frames.begin(), frames.end(), 1), 3);  // twelve frames a pass, round again
  EXPECT_TRUE(m4->hasEventListener(rt::EventType::Click, "presionado"));
  ASSERT_TRUE(w.click("m4"));
  w.step();
  EXPECT_EQ(w.frame(), 416);
  w.root()->stop();  // stands on 416: a further play would show
  w.step(3);
  EXPECT_EQ(w.frame(), 416);
}

TEST(ContinueClip, NotShownOutsideTheWaits) {
  World w;
  ASSERT_TRUE(w.open("U1/L6P4"));
  ASSERT_TRUE(w.stepTo(414));
  EXPECT_EQ(w.clip("m4"), nullptr);
  w.step();
  EXPECT_NE(w.clip("m4"), nullptr);
  ASSERT_TRUE(reach(w, "m4", 503));
  ASSERT_TRUE(w.click("m4"));
  w.step();
  EXPECT_EQ(w.frame(), 504);
  EXPECT_EQ(w.clip("m4"), nullptr);
}

// The narrator of L6P11 falls silent at each wait and talks again as the page plays on.
TEST(DialogueWithWaits, TheMouthClosesAtEachWaitAndOpensAgainAfterIt) {
  struct AtWait {
    int wait, opensAt;
  };
  World w;
  ASSERT_TRUE(w.open("U1/L6P11"));
  for (const AtWait& a : {AtWait{1383, 1384}, AtWait{1439, 1440}, AtWait{1491, 1493}, AtWait{1548, 1549}}) {
    SCOPED_TRACE(a.wait);
    ASSERT_TRUE(w.stepTo(a.wait));
    w.step(20);
    rt::Clip* mouth = w.clip("casp.cara.boca");
    EXPECT_TRUE(closed(mouth));
    ASSERT_TRUE(w.click("sigue"));
    while (w.frame() < a.opensAt - 1) {
      w.step();
      EXPECT_TRUE(closed(mouth)) << w.frame();
    }
    w.step();
    EXPECT_EQ(w.frame(), a.opensAt);
    EXPECT_EQ(mouth->currentFrame(), 2);
    EXPECT_TRUE(mouth->isPlaying());
  }
}

TEST(DialogueWithWaits, EveryCueRunsOnItsFrameAlsoWhenTheLoopRunsLate) {
  World w;
  ASSERT_TRUE(w.open("U1/L6P11"));
  std::vector<std::pair<int, int>> ran;  // cue frame, frame shown
  w.page()->cues().observer = [&](int f, const player::Cue&) { ran.emplace_back(f, w.frame()); };
  // The course's loop turns every 10 ms and now and then comes half a second
  // late; the frames it owes come one a turn.
  int released = 0;
  const std::uint64_t start = w.driver.clock().nowMs();
  long ticks = 0;
  for (int i = 0; w.frame() != 1745 && i < 100000; ++i) {
    w.driver.clock().advance(i % 70 == 69 ? 500 : 10);
    if (!w.root()->isPlaying()) {
      ASSERT_TRUE(w.click("sigue"));
      ++released;
    }
    ticks += w.driver.turn();
  }
  ASSERT_EQ(w.frame(), 1745);
  // It was late, and caught up: with the clock held, one frame for every
  // frame's time since the first turn.
  while (w.driver.turn()) ++ticks;
  // (Give or take the one frame that falls due on the very millisecond.)
  const auto owed = static_cast<long>((w.driver.clock().nowMs() - start) * 24 / 1000 + 1);
  EXPECT_GE(ticks, owed - 1);
  EXPECT_LE(ticks, owed);
  EXPECT_EQ(released, 4);
  std::vector<std::pair<int, int>> expected;
  for (const auto& f : w.page()->cues().sheet().frames)
    for (std::size_t k = 0; k < f.cues.size(); ++k) expected.emplace_back(f.frame, f.frame);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(ran.size(), 43u);
}

}  // namespace
