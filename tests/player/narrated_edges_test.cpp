// The narrated pages of lessons 4 to 8 at their edges: repeated cues, the
// dialogues' mouths, the setup frame's closes, a span left open through a
// withheld report, and the ways off a page before, at and after its report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_world.h"

using playertest::timeAnswer;
using playertest::World;

namespace {

// A mouth halted in the middle of its loop still counts as talking, because it does not show its
// closed frame 1. A missing clip is neither talking nor closed, so a wrong name cannot satisfy
// closed().
bool talking(const rt::Clip* c) { return c && (c->isPlaying() || c->currentFrame() != 1); }
bool closed(const rt::Clip* c) { return c && !c->isPlaying() && c->currentFrame() == 1; }

// Cuts the page number out of the i-th request: from just behind the opening tag up to the next
// '<', so a body with ">12</nombre_paso>" gives "12". A body without the tag gives an empty
// string, and an index past the last request throws from at().
std::string nombrePaso(const World& w, std::size_t i) {
  const std::string& body = w.http.requests().at(i).body;
  std::string open = "<nombre_paso xsi:type=\"xsd:string\">";
  auto at = body.find(open);
  if (at == std::string::npos) return {};
  at += open.size();
  return body.substr(at, body.find('<', at) - at);
}

// ---------------------------------------------------------------- repeated closes

struct RepeatCase {
  const char* tag;
  int frame;
  const char* mouth;
  const char* body;  // the teacher's body, stopped again with the mouth; "" for none
};

// Each case names a frame where the sheet closes a mouth that is closed already. The close has to
// be harmless: it must not start the mouth, and where the teacher's body is stopped along with it,
// the body must not jump.
class RepeatedClose : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedClose, LeavesAClosedMouthClosed) {
  const RepeatCase& c = GetParam();
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag)) << w.lastError;
  ASSERT_TRUE(w.stepTo(c.frame - 1));
  // Checked one frame early to prove that the cue is a repeat; if the mouth were still open here,
  // the case would test an ordinary close.
  ASSERT_TRUE(closed(w.clip(c.mouth)));
  // The body halts on whatever frame it had reached, not on frame 1, so its position is remembered
  // for comparison after the second stop. The 0 is a filler for cases without a body and is not
  // read then.
  int bodyFrame = *c.body ? w.clip(c.body)->currentFrame() : 0;
  w.step();
  ASSERT_EQ(w.frame(), c.frame);
  EXPECT_TRUE(closed(w.clip(c.mouth)));
  if (*c.body) {
    EXPECT_FALSE(w.clip(c.body)->isPlaying());
    EXPECT_EQ(w.clip(c.body)->currentFrame(), bodyFrame);
  }
}

// Pages with two talkers appear once for each mouth where both have a repeat, as L5P2 does at 348
// and 2880. On L6P2 the first repeat, at 16, falls on the frame where the narrator opens: the beak
// was closed by the setup frame already.
INSTANTIATE_TEST_SUITE_P(
    Sheets, RepeatedClose,
    ::testing::Values(RepeatCase{"L4P2", 557, "profe.boca", "profe"}, RepeatCase{"L4P3", 964, "casp.cara.boca", ""},
                      RepeatCase{"L5P2", 348, "cabeza.boca", ""}, RepeatCase{"L5P2", 2880, "casp.cara.boca", ""},
                      RepeatCase{"L5P11", 1466, "cabeza.boca", ""}, RepeatCase{"L5P11", 2837, "casp.cara.boca", ""},
                      RepeatCase{"L6P2", 16, "randy.pico", ""}, RepeatCase{"L6P2", 423, "randy.pico", ""},
                      RepeatCase{"L6P2", 995, "randy.pico", ""}, RepeatCase{"L7P2", 454, "randy.pico", ""},
                      RepeatCase{"L7P2", 834, "randy.pico", ""}, RepeatCase{"L7P6", 67, "casp.cara.boca", ""},
                      RepeatCase{"L7P11", 98, "casp.cara.boca", ""}, RepeatCase{"L8P2", 599, "profe.boca", "profe"},
                      RepeatCase{"L8P11", 596, "profe.boca", "profe"}));

TEST(DialoguePage, AnOpenOnATalkingMouthStartsItsLoopAgain) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L5P11"));
  ASSERT_TRUE(w.stepTo(484));
  rt::Clip* mouth = w.clip("casp.cara.boca");
  ASSERT_TRUE(mouth->isPlaying());  // opened at 474
  // Moves the mouth away from the start of its loop, so that frame 2 after the next step can come
  // from the open cue on 485 and not from the loop's own progress from 4.
  mouth->gotoAndPlay(4);
  w.step();
  ASSERT_EQ(w.frame(), 485);
  EXPECT_EQ(mouth->currentFrame(), 2);
  EXPECT_TRUE(mouth->isPlaying());
  // The second open needs no close of its own: the loop runs on through 495 and the one close on
  // 496 ends both.
  ASSERT_TRUE(w.stepTo(495));
  EXPECT_TRUE(mouth->isPlaying());
  w.step();
  EXPECT_TRUE(closed(mouth));
}

// ---------------------------------------------------------------- two talkers

struct PairCase {
  const char* tag;
  const char* first;
  const char* second;
};

// The two mouths share one scene, and their spans must not overlap. The run goes frame by frame to
// the report, because a single shared frame is the fault looked for.
class DialogueMouths : public ::testing::TestWithParam<PairCase> {};

// From the setup frame on (the scene may place both talking; that frame closes them).
TEST_P(DialogueMouths, NeverTalkTogether) {
  const PairCase& c = GetParam();
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
  int report = w.page()->row().report;
  int spoken[2] = {0, 0};
  // The step comes before the check, so frame 1 is not judged and the setup frame 2 is the first
  // one looked at. The report frame is judged too.
  while (w.frame() != report) {
    w.step();
    bool a = talking(w.clip(c.first)), b = talking(w.clip(c.second));
    ASSERT_FALSE(a && b) << "frame " << w.frame();
    // Adds one for each frame on which that mouth talks.
    spoken[0] += a;
    spoken[1] += b;
  }
  // Without these two counts a page whose mouths stay shut throughout would pass as one where they
  // take turns.
  EXPECT_GT(spoken[0], 0);
  EXPECT_GT(spoken[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, DialogueMouths,
                         ::testing::Values(PairCase{"L5P2", "casp.cara.boca", "cabeza.boca"},
                                           PairCase{"L5P11", "casp.cara.boca", "cabeza.boca"},
                                           PairCase{"L8P1", "randy.pico", "casp.cara.boca"},
                                           PairCase{"L8P2", "profe.boca", "casp.cara.boca"},
                                           PairCase{"L8P11", "profe.boca", "casp.cara.boca"}));

// Unlike the dialogue pages, here two mouths may move at once: the bird speaks while the
// narrator's span stays open. On L6P2 the narrator plays from 16 to 872 and the beak from 358 to
// 378 within it, 21 shared frames.
TEST(BirdPage, TheBeakTalksInsideTheNarratorsSpan) {
  struct Span {
    const char* tag;
    int narratorFrom, narratorTo;  // the narrator talks through these frames
    int bothFrom, bothTo;          // the bird's first span inside it
  };
  for (const Span& s : {Span{"L6P2", 16, 872, 358, 378}, Span{"L7P2", 16, 903, 389, 409}}) {
    SCOPED_TRACE(s.tag);
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + s.tag));
    // Stops one frame short so that the first step of the loop lands on narratorFrom and f equals
    // the page's frame from then on.
    ASSERT_TRUE(w.stepTo(s.narratorFrom - 1));
    for (int f = s.narratorFrom; f <= s.narratorTo; ++f) {
      w.step();
      ASSERT_TRUE(w.clip("casp.cara.boca")->isPlaying()) << f;
      if (f >= s.bothFrom && f <= s.bothTo) {
        ASSERT_TRUE(w.clip("randy.pico")->isPlaying()) << f;
      }
    }
    // Read on the narrator's last frame, where the beak must be shut; the narrator closes one step
    // later, on 873 for L6P2.
    EXPECT_TRUE(closed(w.clip("randy.pico")));
    w.step();
    EXPECT_TRUE(closed(w.clip("casp.cara.boca")));
  }
}

// ---------------------------------------------------------------- setup closes

struct SetupCase {
  const char* tag;
  std::vector<std::string> mouths;
  // The mouths have to stay shut up to the frame before this one.
  int firstCue;
};

class SetupCloses : public ::testing::TestWithParam<SetupCase> {};

// The setup frame must close the mouths whatever state the scene left them in, so the test
// overrides that state on frame 1, before the setup runs on frame 2.
TEST_P(SetupCloses, WhateverThePlacedState) {
  const SetupCase& c = GetParam();
  // Placed talking, stopped mid-loop, or closed already.
  for (int placed : {0, 4, 1}) {
    SCOPED_TRACE(placed);
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
    ASSERT_EQ(w.frame(), 1);
    for (const auto& m : c.mouths) {
      // Clip frames start at 1, so 0 is free to mean a mouth playing from frame 3. The values 4
      // and 1 are real frames on which the mouth is stopped.
      if (placed == 0) w.clip(m)->gotoAndPlay(3);
      else w.clip(m)->gotoAndStop(placed);
    }
    w.step();
    ASSERT_EQ(w.frame(), 2);
    for (const auto& m : c.mouths) EXPECT_TRUE(closed(w.clip(m))) << m;
    // Closing once is not enough: nothing between the setup frame and the first cue may set a
    // mouth going again.
    ASSERT_TRUE(w.stepTo(c.firstCue - 1));
    for (const auto& m : c.mouths) EXPECT_TRUE(closed(w.clip(m))) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, SetupCloses,
                         ::testing::Values(SetupCase{"L4P3", {"casp.cara.boca"}, 14},
                                           SetupCase{"L5P2", {"cabeza.boca", "casp.cara.boca"}, 19},
                                           SetupCase{"L5P11", {"cabeza.boca", "casp.cara.boca"}, 19},
                                           SetupCase{"L6P2", {"randy.pico", "casp.cara.boca"}, 16},
                                           SetupCase{"L7P2", {"randy.pico", "casp.cara.boca"}, 16}));

// ---------------------------------------------------------------- the open last span

enum class Way { Answer, Pause, Back, PageButton };

struct OpenSpanCase {
  const char* tag;
  Way way;
  std::vector<std::string> calls;
};

// The last speech on these pages has no close before the report, so the mouth goes on while the
// page waits. Each way out must stop it, either by the child's hand or by the handing over to the
// next page.
class OpenLastSpan : public ::testing::TestWithParam<OpenSpanCase> {};

TEST_P(OpenLastSpan, TalksThroughAWithheldReportUntilTheChildOrTheHandOverStopsIt) {
  const OpenSpanCase& c = GetParam();
  World w(playertest::realContentDir());
  w.host.unloadOnLeave = false;  // the page stays to be looked at
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
  int report = w.page()->row().report;
  ASSERT_TRUE(w.stepTo(report));
  rt::Clip* mouth = w.clip("casp.cara.boca");
  std::vector<int> shown;
  // The page stands on its report frame for these 40 steps, so whatever frames the mouth shows
  // come from its own loop.
  for (int i = 0; i < 40; ++i) {
    w.step();
    shown.push_back(mouth->currentFrame());
  }
  ASSERT_EQ(w.frame(), report);  // no answer yet
  EXPECT_TRUE(mouth->isPlaying());
  // More than two different frames tell a running loop from a mouth that is stuck or flips between
  // two pictures.
  EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 2u);  // its loop goes round
  switch (c.way) {
    case Way::Answer:
      w.answer(0, timeAnswer("5"));
      // The button cases need no step, since their click stops the mouth at once. The answer is
      // acted on by the page's following frames, and two steps cover both host calls.
      w.step(2);
      break;
    case Way::Pause: ASSERT_TRUE(w.click("pause_btn")); break;
    case Way::Back: ASSERT_TRUE(w.click("btnUnload")); break;
    case Way::PageButton: ASSERT_TRUE(w.click("btn_p1")); break;
  }
  EXPECT_FALSE(mouth->isPlaying());
  // Pause must leave the list empty: it stops the mouth but does not leave the page. The exact
  // comparison also proves that leaving by Back or a page button makes no avancePaginas call.
  EXPECT_EQ(w.host.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OpenLastSpan,
    ::testing::Values(OpenSpanCase{"L5P5", Way::Answer, {"avancePaginas L5P5", "goMovie L5P6"}},
                      OpenSpanCase{"L5P5", Way::Pause, {}}, OpenSpanCase{"L5P5", Way::Back, {"exitMovie L5P5"}},
                      OpenSpanCase{"L5P5", Way::PageButton, {"goMovie L5P1"}},
                      OpenSpanCase{"L8P6", Way::Answer, {"avancePaginas L8P6", "goMovie L8P7"}},
                      OpenSpanCase{"L8P6", Way::Back, {"exitMovie L8P6"}}));

// ---------------------------------------------------------------- step marks and leaving early

TEST(NarratedStepMarks, AListHoldingThePagesOwnNumberMarksItAndThePageStillReports) {
  for (const char* tag : {"L4P2", "L5P7", "L8P6", "L5P12"}) {
    SCOPED_TRACE(tag);
    World w(playertest::realContentDir());
    // Drops the lesson part of the tag: "L5P12" gives "12" and "L4P2" gives "2". It counts on a
    // one-digit lesson number.
    std::string number = std::string(tag).substr(3);
    w.host.state.v_modulo_pasosLeccionesApp = "1," + number;
    ASSERT_TRUE(w.open(std::string("U1/") + tag));
    w.step();
    // The setup frame puts the mark of each listed page on frame 2 and leaves the others on 1.
    // Page 3 serves as the unlisted one, because none of the four tags is a page 3.
    EXPECT_EQ(w.clip("ico_btn_p" + number)->currentFrame(), 2);
    EXPECT_EQ(w.clip("ico_btn_p1")->currentFrame(), 2);
    EXPECT_EQ(w.clip("ico_btn_p3")->currentFrame(), 1);
    // Being listed already does not excuse the page from reporting its number again.
    ASSERT_TRUE(w.stepTo(w.page()->row().report));
    ASSERT_EQ(w.http.requests().size(), 1u);
    EXPECT_EQ(nombrePaso(w, 0), number);
  }
}

struct EarlyCase {
  const char* tag;
  const char* button;
  int at;
  std::vector<std::string> calls;
};

// Leaving before the report frame must leave no trace in the requests, however close to that frame
// it happens. L5P12 is left on 299, one frame before its report on 300.
class LeftBeforeTheReport : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(LeftBeforeTheReport, SendsNoReport) {
  const EarlyCase& c = GetParam();
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
  ASSERT_TRUE(w.stepTo(c.at));
  ASSERT_TRUE(w.click(c.button));
  // A few steps more, so that a report sent late by a page on its way out would show up.
  w.step(3);
  EXPECT_TRUE(w.http.requests().empty());
  // Guards the range built below, which would run past the end of a shorter list. Just the first
  // calls are compared, so further host calls after them do not fail the case.
  ASSERT_GE(w.host.calls.size(), c.calls.size());
  EXPECT_EQ(std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + c.calls.size()), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LeftBeforeTheReport,
    ::testing::Values(EarlyCase{"L4P7", "btnUnload", 500, {"exitMovie L4P7"}},
                      EarlyCase{"L4P7", "btn_p8", 999, {"goMovie L4P8"}},
                      EarlyCase{"L5P2", "btnUnload", 3955, {"exitMovie L5P2"}},
                      EarlyCase{"L5P12", "btnUnload", 299, {"exitMovie L5P12"}},
                      EarlyCase{"L6P12", "btn_p11", 120, {"goMovie L6P11"}},
                      EarlyCase{"L8P2", "btn_p12", 700, {"goMovie L8P12", "menu unidad1"}}));

// Pressing the page's own button has to start it afresh and not resume it. The cut run must add no
// request, and the new run must send exactly one.
TEST(NarratedOwnButton, ReloadsThePageAndTheCutRunSendsNothing) {
  for (const char* tag : {"L4P3", "L7P12"}) {
    SCOPED_TRACE(tag);
    World w(playertest::realContentDir());
    std::string number = std::string(tag).substr(3);
    ASSERT_TRUE(w.open(std::string("U1/") + tag));
    int report = w.page()->row().report;
    bool resting = w.page()->row().form == player::PageForm::Resting;
    if (resting) {
      // A closing page reports early: cut it after its report, on its way to rest.
      ASSERT_TRUE(w.stepTo(report));
      w.answer(0, timeAnswer("12"));
      ASSERT_TRUE(w.stepTo(900));
    } else {
      // Half way is well before the report, so a narrated page is cut with nothing sent. The
      // closing page above is cut with one request sent and answered.
      ASSERT_TRUE(w.stepTo(report / 2));
    }
    // 1 for the closing page and 0 for the other. It is also the index of the new run's request,
    // as requests are numbered from 0, and nombrePaso uses it so below.
    std::size_t sent = w.http.requests().size();
    ASSERT_TRUE(w.click("btn_p" + number));
    w.step();
    EXPECT_EQ(w.host.calls.back(), "goMovie " + std::string(tag));
    ASSERT_EQ(w.tag(), tag);
    EXPECT_LT(w.frame(), 3);  // from its mute frame again
    EXPECT_EQ(w.http.requests().size(), sent);
    ASSERT_TRUE(w.stepTo(report));
    ASSERT_EQ(w.http.requests().size(), sent + 1);
    EXPECT_EQ(nombrePaso(w, sent), number);
  }
}

// ---------------------------------------------------------------- pause, failure

TEST(DialoguePause, OnlyTheTalkerResumesAndRestingClipsStayOnTheirFrame) {
  World w(playertest::realContentDir());
  // With "1" as the list, the mark of page 1 rests on frame 2 and the marks 2 to 12 on frame 1, so
  // both resting frames are covered.
  w.host.state.v_modulo_pasosLeccionesApp = "1";
  ASSERT_TRUE(w.open("U1/L5P2"));
  ASSERT_TRUE(w.stepTo(200));  // the narrator talks, the head is closed
  rt::Clip* narrator = w.clip("casp.cara.boca");
  rt::Clip* head = w.clip("cabeza.boca");
  ASSERT_TRUE(narrator->isPlaying());
  ASSERT_TRUE(closed(head));
  ASSERT_TRUE(w.click("pause_btn"));
  EXPECT_FALSE(narrator->isPlaying());
  int held = narrator->currentFrame();
  // A pause has to hold the nested mouth as well as the page's own timeline, so both are compared
  // after 30 steps.
  w.step(30);
  EXPECT_EQ(w.frame(), 200);
  EXPECT_EQ(narrator->currentFrame(), held);
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_TRUE(narrator->isPlaying());
  EXPECT_TRUE(closed(head));
  EXPECT_EQ(w.clip("ico_btn_p1")->currentFrame(), 2);
  for (int k = 2; k <= 12; ++k) {
    rt::Clip* mark = w.clip("ico_btn_p" + std::to_string(k));
    EXPECT_EQ(mark->currentFrame(), 1) << k;
    EXPECT_FALSE(mark->isPlaying()) << k;
  }
  EXPECT_EQ(w.clip("popMensajes")->currentFrame(), 1);
  EXPECT_FALSE(w.clip("popMensajes")->isPlaying());
  w.step(5);
  EXPECT_TRUE(closed(head));
  EXPECT_EQ(w.frame(), 205);
}

TEST(NarratedReportFailure, ShowsThePopupAndPlayLeadsOn) {
  for (const char* tag : {"L4P2", "L8P11"}) {
    SCOPED_TRACE(tag);
    World w(playertest::realContentDir());
    // With the page kept in place after it leaves, the popup can be looked at and exactly two host
    // calls are expected.
    w.host.unloadOnLeave = false;
    ASSERT_TRUE(w.open(std::string("U1/") + tag));
    int report = w.page()->row().report;
    ASSERT_TRUE(w.stepTo(report));
    ASSERT_TRUE(w.http.fail(0));
    // After the failure the page does not move on by itself: it holds the report frame with the
    // popup on frame 4 until the child presses play.
    w.step(10);
    EXPECT_EQ(w.frame(), report);
    EXPECT_EQ(w.clip("popMensajes")->currentFrame(), 4);
    EXPECT_TRUE(w.host.calls.empty());
    ASSERT_TRUE(w.click("play_btn"));
    w.step();
    ASSERT_EQ(w.host.calls.size(), 2u);
    EXPECT_EQ(w.host.calls[0], "avancePaginas " + std::string(tag));
    EXPECT_EQ(w.http.requests().size(), 1u);  // no retry
  }
}

// A pause holds the frames, not the clock: the report comes later, and its Ttotal includes the
// time spent paused.
TEST(PlainPagePause, DelaysTheReportAndThePausedTimeCounts) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L7P7"));
  w.step();
  // Tini is set by the setup frame, hence the single step before it is read.
  std::int64_t tini = static_cast<std::int64_t>(w.page()->fields().number("Tini"));
  ASSERT_TRUE(w.stepTo(500));
  ASSERT_TRUE(w.click("pause_btn"));
  // 90000 ms pass while the page stands on frame 500. The 200 steps after it then show that no
  // report slips out of a paused page.
  w.driver.clock().advance(90000);
  w.step(200);
  EXPECT_EQ(w.frame(), 500);
  EXPECT_TRUE(w.http.requests().empty());
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(1935));
  ASSERT_EQ(w.http.requests().size(), 1u);
  std::int64_t expected = player::wholeSeconds(w.driver.clock().nowMs()) - tini;
  EXPECT_EQ(w.page()->fields().number("Ttotal"), expected);
  // A lower bound that does not depend on the page's own sum: 1932 / 24 is 80 in whole numbers, so
  // at least 170 seconds. Had the pause been left out, the total would fall about 90 short.
  EXPECT_GE(expected, 90 + 1932 / 24);
  EXPECT_NE(w.http.last().body.find("<Ttotal xsi:type=\"xsd:string\">" + std::to_string(expected) + "</Ttotal>"),
            std::string::npos);
}

// A pause sets the stage's rate to 0. Leaving has to put 24 back before the next page loads,
// because that page keeps the rate it finds as its origFRN and would otherwise take over the 0.
TEST(PlainPagePause, APausedPageLeftByAPageButtonHandsTheRealRateOn) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L7P7"));
  ASSERT_TRUE(w.stepTo(400));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_EQ(w.driver.stage().frameRate(), 0);
  ASSERT_TRUE(w.click("btn_p12"));
  w.step();
  ASSERT_EQ(w.tag(), "L7P12");
  ASSERT_EQ(w.host.ratesAtLoad.size(), 1u);
  EXPECT_EQ(w.host.ratesAtLoad[0], 24);
  w.step();
  EXPECT_EQ(w.page()->fields().number("origFRN"), 24);
}

// ---------------------------------------------------------------- closing pages at rest

enum class Off { Back, Play, PageButton, LateAnswer, BackWhileWaiting };

struct RestCase {
  const char* tag;
  Off way;
  std::vector<std::string> calls;
};

// A closing page reports on its way, then goes on to its rest frame and stands there. The answer
// alone does not take it away when it comes before the rest; at rest, a button or an answer still
// owed does.
class ClosingPageAtRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(ClosingPageAtRest, LeavesOnlyByTheChildsActionOrALateAnswer) {
  const RestCase& c = GetParam();
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
  int rest = w.page()->row().rest;
  ASSERT_TRUE(w.stepTo(300));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_EQ(nombrePaso(w, 0), "12");
  // This way leaves at frame 300 and does not reach the rest, so it has its own checks and returns
  // before the common part.
  if (c.way == Off::BackWhileWaiting) {
    ASSERT_TRUE(w.click("btnUnload"));
    w.step();
    EXPECT_FALSE(w.http.answer(0, 200, timeAnswer("12")));  // the report died with the page
    w.step(3);
    EXPECT_EQ(w.host.calls, c.calls);
    EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "0");
    return;
  }
  // Play carries the page on while the request stays open, which leaves an answer to arrive at
  // rest. In the other cases the answer is in before the rest begins.
  if (c.way == Off::LateAnswer) ASSERT_TRUE(w.click("play_btn"));  // on without the answer
  else w.answer(0, timeAnswer("1,12"));
  ASSERT_TRUE(w.stepTo(rest));
  w.step(20);
  ASSERT_EQ(w.frame(), rest);
  EXPECT_FALSE(w.root()->isPlaying());
  EXPECT_TRUE(w.host.calls.empty());
  switch (c.way) {
    case Off::Back: ASSERT_TRUE(w.click("btnUnload")); break;
    case Off::Play: ASSERT_TRUE(w.click("play_btn")); break;
    case Off::PageButton: ASSERT_TRUE(w.click("btn_p2")); break;
    case Off::LateAnswer: w.answer(0, timeAnswer("1,12")); break;
    // Returned above; listed so that the switch covers each value of Off.
    case Off::BackWhileWaiting: break;
  }
  w.step(2);
  // As in LeftBeforeTheReport, the size check protects the range and later host calls are allowed.
  ASSERT_GE(w.host.calls.size(), c.calls.size());
  EXPECT_EQ(std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + c.calls.size()), c.calls);
  EXPECT_EQ(w.http.requests().size(), 1u);
  // The answer's list is the shell's now; the page's own marks stay as its setup frame set them.
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,12");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ClosingPageAtRest,
    ::testing::Values(RestCase{"L5P12", Off::Back, {"exitMovie L5P12"}}, RestCase{"L5P12", Off::Play, {"exitMovie L5P12"}},
                      RestCase{"L5P12", Off::PageButton, {"goMovie L5P2"}},
                      RestCase{"L5P12", Off::LateAnswer, {"exitMovie L5P12"}},
                      RestCase{"L6P12", Off::LateAnswer, {"exitMovie L6P12"}},
                      RestCase{"L6P12", Off::BackWhileWaiting, {"exitMovie L6P12", "menu unidad1"}},
                      RestCase{"L7P12", Off::Play, {"exitMovie L7P12"}},
                      RestCase{"L7P12", Off::PageButton, {"goMovie L7P2"}}));

// The marks are set once, on the setup frame, from the list as it was then. An answer replaces the
// shell's list but does not repaint them; a page loaded afterwards shows the new list.
TEST(ClosingPageAtRest, AnAnswerNamingTwelveLeavesTheOwnMarkAsItWas) {
  World w(playertest::realContentDir());
  w.host.unloadOnLeave = false;
  ASSERT_TRUE(w.open("U1/L7P12"));
  ASSERT_TRUE(w.stepTo(300));
  w.answer(0, timeAnswer("3,12"));
  ASSERT_TRUE(w.stepTo(1806));
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "3,12");
  EXPECT_EQ(w.clip("ico_btn_p12")->currentFrame(), 1);
  EXPECT_EQ(w.clip("ico_btn_p3")->currentFrame(), 1);
}

}  // namespace
