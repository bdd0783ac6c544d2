// The page frame on small test pages: setup, step marks, the clock rule, the
// time report and its failures, the ways out, pause and play.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "page_world.h"
#include "platform/envelope.h"
#include "runtime/debug.h"
#include "runtime/recording_renderer.h"
#include "runtime/screen_watch.h"

using playertest::timeAnswer;
using playertest::World;

namespace {

// L2P7 (test page): report at 10, one frame without script, next-page 12, exit 13 ("back7").
constexpr int kR = 10;

// Reads the marks off the stage: a page counts as marked when its icon stands on frame 2. All
// twelve icons have to be there, as the clip is used without a null check.
std::set<int> markedPages(const World& w) {
  std::set<int> out;
  for (int k = 1; k <= 12; ++k)
    if (w.clip("ico_btn_p" + std::to_string(k))->currentFrame() == 2) out.insert(k);
  return out;
}

// ---------------------------------------------------------------- setup

struct StepCase {
  // The text as the shell hands it over, before any parsing.
  const char* list;
  std::set<int> marked;
};

class StepMarks : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepMarks, SetupFrameMarksThePagesOfTheList) {
  World w;
  w.host.state.v_modulo_pasosLeccionesApp = GetParam().list;
  ASSERT_TRUE(w.open("U1/L2P7")) << w.lastError;
  // Opening the page already ran frame 1; this tick brings the setup frame, where the list is
  // turned into marks.
  w.step();  // setup frame
  ASSERT_EQ(w.frame(), 2);
  EXPECT_EQ(markedPages(w), GetParam().marked);
  // Marks rest where the setup put them while the page plays on.
  w.step(5);
  EXPECT_EQ(markedPages(w), GetParam().marked);
  // The rest of the setup ran whatever the list held.
  EXPECT_EQ(w.page()->fields().number("origFRN"), 24);
  // The page keeps the list as it came, so "2, 03" stays "2, 03" although it marks pages 2 and 3.
  EXPECT_EQ(w.page()->fields().text("datosString"), GetParam().list);
}

// Blanks and leading zeros do not matter, a repeated number marks once, and entries that are empty
// or no number are passed over while the rest still count. "12,13" marks just 12, as the icons end
// there, and "0" marks none.
INSTANTIATE_TEST_SUITE_P(Lists, StepMarks,
                         ::testing::Values(StepCase{"0", {}}, StepCase{"1,2,5", {1, 2, 5}}, StepCase{"2, 03", {2, 3}},
                                           StepCase{"1,1", {1}}, StepCase{"12,13", {12}}, StepCase{"", {}},
                                           StepCase{"7", {7}}, StepCase{"x,,4", {4}}));

TEST(Setup, CopiesTheSessionOnceAndSetsTheSoundAndTheTags) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  // Mute frame: all sounds stop, volume 0.
  EXPECT_EQ(w.mixer.stopAlls, 1);
  // No step has been made yet, so these two effects belong to the opening of the page itself.
  EXPECT_EQ(w.mixer.vol, 0);
  w.step();
  // The setup frame turns the sound back on after the mute frame.
  EXPECT_EQ(w.mixer.vol, 1);
  const auto& f = w.page()->fields();
  EXPECT_EQ(f.text("urlIxoSoap"), "http://127.0.0.1:8642/ws/child");
  EXPECT_EQ(f.text("idUsuarioAppGrabarAvance"), "77");
  EXPECT_EQ(f.text("v_id_moduloAppGrabarAvance"), "31");
  EXPECT_EQ(f.text("LEX"), "L2");
  EXPECT_EQ(f.text("PACTUAL"), "P7");
  EXPECT_EQ(f.text("PNEXT"), "P8");
  // Later changes of the shell's fields do not reach the page.
  w.host.state.idUsuarioApp = "other";
  // The report is built at frame 10, long after the shell's user field changed, so the old 77 in
  // its body shows that the page works from its own copy.
  ASSERT_TRUE(w.stepTo(kR));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.last().body.find("<usuario_id xsi:type=\"xsd:string\">77</usuario_id>"), std::string::npos);
}

TEST(Setup, MuteFrameExtraStepClosesTheMouthOnFrame1) {
  World w;  // L3P11 test page: its mouth inside cabeza talks unless the mute frame closes it
  ASSERT_TRUE(w.open("U1/L3P11")) << w.lastError;
  // A nested clip, reached by its path through cabeza.
  rt::Clip* mouth = w.clip("cabeza.boca");
  ASSERT_NE(mouth, nullptr);
  EXPECT_EQ(w.mixer.vol, 0);  // after the common steps
  EXPECT_EQ(mouth->currentFrame(), 1);
  EXPECT_FALSE(mouth->isPlaying());
  // Five more ticks show that the mouth stays closed and was not merely on frame 1 by chance.
  w.step(5);
  EXPECT_EQ(mouth->currentFrame(), 1);
}

TEST(Setup, BadRowsRefuseTheLoad) {
  // A row that contradicts itself is a load error naming the field, never a page that misbehaves.
  rt::Movie movie("x");
  auto sym = std::make_shared<rt::Symbol>();
  // Length and label fit the good row below: its exit frame 13 is the last frame and carries
  // back7.
  sym->totalFrames = 13;
  sym->labels = {{"back7", 13}};
  movie.setRoot(std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, &movie)));
  platform::Context ctx;
  // The numbers agree with one another: report 10 plus one frame without script puts the next page
  // at 12, and the exit follows at 13.
  nlohmann::json row = {{"LEX", "L2"}, {"PACTUAL", "P7"}, {"PNEXT", "P8"}, {"number", 7}, {"report", 10},
                        {"withoutScript", 1}, {"nextPage", 12}, {"exit", 13}, {"backLabel", "back7"}};
  // The untouched row has to load, or the refusals below would prove nothing about the changed
  // field.
  EXPECT_NO_THROW(player::PagePlayer(movie, {{"page", row}}, ctx));
  for (auto [key, value] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"nextPage", 11}, {"exit", 14}, {"backLabel", "back8"}, {"PNEXT", "P9"}, {"LEX", "L9"}, {"withoutScript", 4}}) {
    // A fresh copy each round, so one field at a time is wrong. With nextPage 11 the frame without
    // script has no room; with withoutScript 4 the next page would have to be 15; exit 14 lies
    // past the movie's last frame.
    nlohmann::json bad = row;
    bad[key] = value;
    EXPECT_THROW(player::PagePlayer(movie, {{"page", bad}}, ctx), std::runtime_error) << key;
  }
}

// ---------------------------------------------------------------- clock and request

struct ClockCase {
  // The clock readings at the setup frame and at the report frame, in milliseconds.
  std::uint64_t setupMs, reportMs;
  const char* ttotal;
};

class ClockRule : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockRule, TtotalIsTheDifferenceOfTheRoundedReadings) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  w.tickAt(GetParam().setupMs);
  ASSERT_EQ(w.frame(), 2);
  // Frames 3 to 9 run at the setup's reading, so the report frame is the first to see the later
  // time.
  for (int f = 3; f < kR; ++f) w.tickAt(GetParam().setupMs);
  w.tickAt(GetParam().reportMs);
  ASSERT_EQ(w.frame(), kR);
  ASSERT_EQ(w.http.requests().size(), 1u);
  // Matches the opening tag, the value and the closing tag together, so "1" cannot pass for "11".
  EXPECT_NE(w.http.last().body.find(std::string("<Ttotal xsi:type=\"xsd:string\">") + GetParam().ttotal + "</Ttotal>"),
            std::string::npos)
      << w.http.last().body;
}

// Each reading is rounded to whole seconds before the subtraction. 400 and 10500 become 0 and 11,
// which gives 11 although 10.1 seconds passed; 1499 and 1500 become 1 and 2, so a single
// millisecond counts as 1; 600 and 1400 both become 1 and give 0.
INSTANTIATE_TEST_SUITE_P(Readings, ClockRule,
                         ::testing::Values(ClockCase{600, 1400, "0"}, ClockCase{400, 10500, "11"},
                                           ClockCase{1499, 1500, "1"}, ClockCase{0, 0, "0"}));

TEST(ClockRule, PausedTimeCounts) {
  // Plays the page to its report in a world of its own, with or without a pause, and returns the
  // time it would report.
  auto run = [](bool pause) {
    World w;
    EXPECT_TRUE(w.open("U1/L2P7"));
    w.step(4);
    if (pause) {
      EXPECT_TRUE(w.click("pause_btn"));
      w.driver.clock().advance(60000);
      w.step(3);  // no frame advances at rate 0
      EXPECT_TRUE(w.click("play_btn"));
    }
    EXPECT_TRUE(w.stepTo(kR));
    return w.page()->fields().number("Ttotal");
  };
  // The 60000 ms spent paused appear in full as 60 seconds; the two runs are compared so that the
  // ordinary playing time drops out.
  EXPECT_EQ(run(true), run(false) + 60);
}

TEST(Report, TheExactRequest) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  // The setup reads 2000 and the report 5000, which makes the 3 at the end of the expected report.
  w.tickAt(2000);
  for (int f = 3; f <= kR; ++f) w.tickAt(5000);
  ASSERT_EQ(w.http.requests().size(), 1u);
  const auto& rq = w.http.last();
  EXPECT_EQ(rq.url, "http://127.0.0.1:8642/ws/child");
  // Counted as well as read, because a header sent twice would still give the right value.
  EXPECT_EQ(rq.headerCount("content-type"), 1u);
  EXPECT_EQ(rq.headerCount("SOAPAction"), 1u);
  EXPECT_EQ(rq.header("SOAPAction").value_or(""), "/soap/action/query");
  platform::TimeReport expected{"77", "5", "31", "9", "1", "7", "3"};
  // Compares the whole body with the envelope built from the expected values; the checks below
  // then pin details that a change in the envelope builder itself could alter on both sides.
  EXPECT_EQ(rq.body, platform::envelopeRegistraTiempo(expected));
  EXPECT_LT(rq.body.find("<id_modulo"), rq.body.find("<id_unidad"));
  EXPECT_NE(rq.body.find("<paso xsi:type=\"xsd:string\">1</paso>"), std::string::npos);
  EXPECT_NE(rq.body.find("<nombre_paso xsi:type=\"xsd:string\">7</nombre_paso>"), std::string::npos);
  // The page waits on its report frame.
  w.step(20);
  EXPECT_EQ(w.frame(), kR);
}

// ---------------------------------------------------------------- answers and failures

enum class Reply { Refused, Transport, NotXml, NoChain, EmptyHeaderFirst, OneChild, EmptySecond, Pasos13, Nothing };

struct FailureCase {
  const char* name;
  Reply reply;
  // 1 is the hidden popup, 4 the message for a failed transport.
  int popupFrame;
  const char* stepList;  // the shell's list afterwards
  // True when the page leaves its report frame after the reply; false when it stays there with its
  // buttons working.
  bool playsOn;
};

class ReportOutcome : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReportOutcome, FollowsTheFailureTable) {
  const FailureCase& c = GetParam();
  World w;
  // The list starts as "2", so a reply that is ignored leaves "2", while one that is taken in
  // replaces it, even with nothing.
  w.host.state.v_modulo_pasosLeccionesApp = "2";
  ASSERT_TRUE(w.open("U1/L2P7"));
  // Stops one frame short, because the refusal has to be set up before the report frame sends its
  // request.
  ASSERT_TRUE(w.stepTo(kR - 1));
  if (c.reply == Reply::Refused) w.http.refuseNext();
  w.step();
  ASSERT_EQ(w.frame(), kR);
  switch (c.reply) {
    // A refused request is not recorded at all, which is why the later check allows zero requests
    // as well as one.
    case Reply::Refused: EXPECT_TRUE(w.http.requests().empty()); break;
    case Reply::Transport: w.http.fail(0); break;
    case Reply::NotXml: w.answer(0, "this is not xml"); break;
    case Reply::NoChain: w.answer(0, "<Envelope/>"); break;
    // The body holds a complete result, but an empty header stands before it, and the page must
    // then treat the reply as having no result.
    case Reply::EmptyHeaderFirst:
      w.answer(0, "<E><Header/><Body><r><return><res>1</res><m>1,3</m></return></r></Body></E>");
      break;
    // A null list makes an answer without a second child; the next case has that child but leaves
    // it empty.
    case Reply::OneChild: w.answer(0, timeAnswer(nullptr)); break;
    case Reply::EmptySecond: w.answer(0, timeAnswer("")); break;
    case Reply::Pasos13: w.answer(0, timeAnswer("1,3")); break;
    case Reply::Nothing: break;
  }
  // Replies are queued and reach the page on this tick, with the page still on the report frame.
  w.step();
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, c.stepList);
  if (!c.playsOn) {
    w.step(30);
    EXPECT_EQ(w.frame(), kR);
    EXPECT_EQ(w.clip("popMensajes")->currentFrame(), c.popupFrame);
    EXPECT_TRUE(w.host.calls.empty());
    EXPECT_LE(w.http.requests().size(), 1u);  // never a second attempt
    // The buttons still work on the waiting page.
    ASSERT_TRUE(w.click("btnUnload"));
    // Leaving by the button works without an answer and calls neither avancePaginas nor goMovie.
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L2P7", "menu unidad1"}));
  } else {
    // Frame 11 has no script; frame 12 hands over; the next page reads the new list.
    w.step(2);
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P7", "goMovie L2P8"}));
    // The host's goMovie takes effect on this tick, and the next page is then on its first frame;
    // its marks need one more.
    w.step();
    ASSERT_EQ(w.tag(), "L2P8");
    w.step();
    // The other replies that let the page go on leave an empty list, so nothing is marked.
    std::set<int> expected;
    if (c.reply == Reply::Pasos13) expected = {1, 3};
    EXPECT_EQ(markedPages(w), expected);
  }
}

// The line runs between replies that have a result chain and those that do not. A missing or empty
// second child still counts as an answer: it clears "2" and the page plays on. Unreadable text or
// a broken chain keeps "2" and the page waits, without a popup.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportOutcome,
    ::testing::Values(FailureCase{"refused", Reply::Refused, 1, "2", false},
                      FailureCase{"transport", Reply::Transport, 4, "2", false},
                      FailureCase{"notxml", Reply::NotXml, 1, "2", false},
                      FailureCase{"nochain", Reply::NoChain, 1, "2", false},
                      FailureCase{"emptyheader", Reply::EmptyHeaderFirst, 1, "2", false},
                      FailureCase{"onechild", Reply::OneChild, 1, "", true},
                      FailureCase{"emptysecond", Reply::EmptySecond, 1, "", true},
                      FailureCase{"pasos", Reply::Pasos13, 1, "1,3", true},
                      FailureCase{"noanswer", Reply::Nothing, 1, "2", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The second child is taken as a list even when it holds elements instead of text: the page goes
// on, but nothing in it reads as a page number.
TEST(Report, ASecondChildHoldingElementsMarksNoPage) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(kR));
  w.answer(0, "<E><B><r><return><res>1</res><modulo_pasos><a>1</a><b>3</b></modulo_pasos></return></r></B></E>");
  // One tick takes in the answer, the next two play frames 11 and 12.
  w.step(3);  // the page plays on and hands over
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P7", "goMovie L2P8"}));
  // What the list holds is left open here; it has to be something other than empty, yet mark no
  // icon.
  EXPECT_FALSE(w.host.state.v_modulo_pasosLeccionesApp.empty());
  // The first tick loads L2P8, the second runs its setup frame, where marks would show.
  w.step(2);
  ASSERT_EQ(w.tag(), "L2P8");
  EXPECT_TRUE(markedPages(w).empty());
}

TEST(Report, AnswerAfterThePageWasLeftChangesNothing) {
  // One way leaves for the menu, the other for another page; the request must end in both.
  for (const char* way : {"btnUnload", "btn_p3"}) {
    World w;
    w.host.state.v_modulo_pasosLeccionesApp = "2";
    ASSERT_TRUE(w.open("U1/L2P7"));
    ASSERT_TRUE(w.stepTo(kR));
    ASSERT_TRUE(w.click(way));
    // The request died with the page: the answer has nowhere to go.
    EXPECT_TRUE(w.http.dropped(0)) << way;
    // False means that the request is no longer open to answers.
    EXPECT_FALSE(w.http.answer(0, 200, timeAnswer("1,2,3")));
    EXPECT_FALSE(w.http.fail(0));
    w.step(5);
    EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "2");
    // The first call tells how the page was left, which shows that the right button was at work.
    EXPECT_EQ(w.host.calls.front(), std::string(way) == "btnUnload" ? "exitMovie L2P7" : "goMovie L2P3");
  }
}

TEST(Report, PlayerFreedWhileTheAnswerIsQueuedIsNeverReached) {
  // The answer is already in the event queue when the page goes.
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(kR));
  // Accepted while the page still lives, but no tick has run, so the answer is waiting in the
  // queue.
  ASSERT_TRUE(w.http.answer(0, 200, timeAnswer("9")));
  w.container->unload();
  // Frees the unloaded objects now. Without it the player might still be in memory, and a late
  // callback into it could go unnoticed.
  rt::flushGraveyard();
  w.step(3);
  // The starting list "0" is still there, so the queued "9" was dropped.
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "0");
}

TEST(Popup, TransportFailureShowsFrame4OnceAndCloseHidesIt) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(kR));
  w.http.fail(0);
  w.step();
  ASSERT_EQ(w.clip("popMensajes")->currentFrame(), 4);
  ASSERT_TRUE(w.click("popMensajes.cerrar_btn"));
  EXPECT_EQ(w.clip("popMensajes")->currentFrame(), 1);
  // Ten more ticks bring neither a second request nor the popup back, and closing the message does
  // not move the page on.
  w.step(10);
  EXPECT_EQ(w.http.requests().size(), 1u);
  EXPECT_EQ(w.frame(), kR);
  EXPECT_EQ(w.clip("popMensajes")->currentFrame(), 1);
}

// ---------------------------------------------------------------- ways out

TEST(HandOver, FramesWithoutScriptPlayAfterTheAnswer) {
  // The next-page frame is the report plus the two empty frames plus one: 8 + 2 + 1 = 11.
  World w;  // L1P1 test page: report 8, g = 2, next-page 11
  ASSERT_TRUE(w.open("U1/L1P1"));
  ASSERT_TRUE(w.stepTo(8));
  w.answer(0, timeAnswer("1"));
  w.step();  // the answer is handled after this tick's frames
  EXPECT_EQ(w.frame(), 8);
  w.step();
  EXPECT_EQ(w.frame(), 9);
  w.step();
  EXPECT_EQ(w.frame(), 10);
  EXPECT_TRUE(w.host.calls.empty());
  w.step();
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L1P1", "goMovie L1P2", "menu unidad1"}));
  // Handing over mutes the sound, as leaving by a button does.
  EXPECT_EQ(w.mixer.vol, 0);
}

TEST(HandOver, L8P11EndsOnTheUnitMenuAfterItsReport) {
  World w;
  ASSERT_TRUE(w.open("U1/L8P11"));
  // This test page reports at frame 6.
  ASSERT_TRUE(w.stepTo(6));
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">11</nombre_paso>"), std::string::npos);
  w.answer(0, timeAnswer("1,11"));
  // The first tick takes in the answer, and the hand-over follows within the next two.
  w.step(3);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L8P11", "goMovie L8P12", "menu unidad1"}));
  // The new list reaches the shell even though the page ends on the menu.
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,11");
}

// Where the page stands when the button is clicked: amid its content or waiting on the report
// frame, playing or paused.
enum class When { Content, Report, Paused, PausedOnReport };

struct LeaveCase {
  const char* name;
  When when;
  const char* button;
  std::vector<std::string> calls;
};

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, ButtonsLeaveAndTheNextMovieRunsAtTheSavedRate) {
  const LeaveCase& c = GetParam();
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  // Frame 5 is content before the report; the other two cases go on to the report frame, where a
  // request is already open.
  ASSERT_TRUE(w.stepTo(c.when == When::Content || c.when == When::Paused ? 5 : kR));
  if (c.when == When::Paused || c.when == When::PausedOnReport) {
    ASSERT_TRUE(w.click("pause_btn"));
    // Pausing sets the stage's frame rate to 0, so a way out that forgot to restore it would
    // freeze the movie that follows.
    ASSERT_EQ(w.driver.stage().frameRate(), 0);
  }
  // Counted before the click, since the cases on the report frame have sent one request by then.
  std::size_t requests = w.http.requests().size();
  ASSERT_TRUE(w.click(c.button));
  EXPECT_EQ(w.host.calls, c.calls);
  // Checked before any tick, so the rate has to be restored during the click itself.
  EXPECT_EQ(w.driver.stage().frameRate(), 24);
  EXPECT_EQ(w.mixer.vol, 0);
  EXPECT_EQ(w.http.requests().size(), requests);  // leaving sends no report
  w.step();
  // True when the first call begins with goMovie and a movie is there after the tick; a button for
  // a page that cannot be opened leaves none to look at.
  if (c.calls.front().rfind("goMovie", 0) == 0 && w.movie()) {
    // The next movie started at the saved rate and plays on by itself.
    ASSERT_EQ(w.host.ratesAtLoad, std::vector<double>{24});
    // From frame 1, where the load left it, three ticks lead to frame 4.
    w.step(3);
    EXPECT_EQ(w.frame(), 4);
    // The new page saves the rate it finds at its setup. Had it started at 0, it would have saved
    // 0 and its own play button could not bring it back to speed.
    EXPECT_EQ(w.page()->fields().number("origFRN"), 24);
  }
}

// Every way in which the page can be left is tried playing and paused; btn_p7 is the page's own
// button, and btn_p4 points to a page for which just the goMovie call is checked.
INSTANTIATE_TEST_SUITE_P(
    Ways, Leaving,
    ::testing::Values(
        LeaveCase{"backContent", When::Content, "btnUnload", {"exitMovie L2P7", "menu unidad1"}},
        LeaveCase{"backReport", When::Report, "btnUnload", {"exitMovie L2P7", "menu unidad1"}},
        LeaveCase{"backPaused", When::Paused, "btnUnload", {"exitMovie L2P7", "menu unidad1"}},
        LeaveCase{"backPausedReport", When::PausedOnReport, "btnUnload", {"exitMovie L2P7", "menu unidad1"}},
        LeaveCase{"pageContent", When::Content, "btn_p8", {"goMovie L2P8"}},
        LeaveCase{"pageReport", When::Report, "btn_p8", {"goMovie L2P8"}},
        LeaveCase{"pagePaused", When::Paused, "btn_p8", {"goMovie L2P8"}},
        LeaveCase{"ownPagePaused", When::PausedOnReport, "btn_p7", {"goMovie L2P7"}},
        LeaveCase{"missingPage", When::Content, "btn_p4", {"goMovie L2P4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Leaving, APausedPageThatItsContentSendsToTheExitFrameLeavesTheRateRunning) {
  // An activity's own routine may jump to the exit label while the child has paused.
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(5));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_EQ(w.driver.stage().frameRate(), 0);
  // Goes to the exit label directly, so no button handler runs that could restore the rate; the
  // exit frame has to do it.
  w.root()->gotoAndPlay("back7");
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L2P7", "menu unidad1"}));
  EXPECT_EQ(w.driver.stage().frameRate(), 24);
}

TEST(Leaving, OwnButtonStartsThePageAgainWithANewStartMark) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  w.tickAt(1000);
  // The start mark is in whole seconds: the setup ran at 1000 ms, so it is 1.
  ASSERT_EQ(w.page()->fields().number("Tini"), 1);
  w.tickAt(3000);
  ASSERT_TRUE(w.click("btn_p7"));
  w.tickAt(7000);  // the reload runs between frames; its frame 1 ran
  ASSERT_EQ(w.tag(), "L2P7");
  EXPECT_EQ(w.frame(), 1);
  w.tickAt(8000);
  // The reloaded page runs its setup at 8000 ms and takes its own start mark, 8, instead of
  // keeping the old 1.
  EXPECT_EQ(w.page()->fields().number("Tini"), 8);
  EXPECT_TRUE(w.http.requests().empty());
}

TEST(Leaving, L8P10SecondBackListenerLeavesOnce) {
  for (bool unloads : {true, false}) {
    World w;
    int gameEnded = 0;
    // Registered before the page is opened, because its objects get their behaviours while it
    // loads.
    w.registry.registerBehaviour("test.game", [&gameEnded](rt::DisplayObject& o, rt::Movie&, const nlohmann::json&) {
      // A weak reference: the method is stored on the object itself, and a strong one would keep
      // that object alive for good.
      std::weak_ptr<rt::DisplayObject> self = o.weak_from_this();
      o.defineMethod("finJuego", [self, &gameEnded](const std::string&) {
        auto me = self.lock();
        // When the host unloads the page at once, the object is gone before the routine is
        // reached, and it must not count or jump.
        if (!me || me->destroyed()) return;
        ++gameEnded;
        // A second route to the exit frame, beside the one the button itself takes; this is what
        // could produce a second exit call.
        me->root()->gotoAndPlay("back10");
      });
    });
    // The host either drops the page during the exit call or keeps it, which decides whether the
    // second listener still finds its object.
    w.host.unloadOnLeave = unloads;
    ASSERT_TRUE(w.open("U1/L8P10")) << w.lastError;
    w.step();
    EXPECT_EQ(w.clip("fondo_mc")->currentFrame(), 1);
    EXPECT_FALSE(w.clip("fondo_mc")->isPlaying());
    ASSERT_TRUE(w.stepTo(8));
    ASSERT_TRUE(w.click("btnUnload"));
    w.step(3);
    int exits = 0;
    // The comparison adds 1 for a match and 0 otherwise, so other calls do not disturb the count.
    for (const auto& c : w.host.calls) exits += c == "exitMovie L8P10";
    EXPECT_EQ(exits, 1) << unloads;
    // With a host that keeps the page, the game's routine runs too, and still only one exit.
    EXPECT_EQ(gameEnded, unloads ? 0 : 1);
  }
}

// ---------------------------------------------------------------- pause and play

TEST(PauseAndPlay, APausedPageDrawsNothingAndAPlayingOneDraws) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(3));
  rt::ScreenWatch screen;
  rt::RecordingRenderer renderer;
  // Offers the stage to the screen watch after every tick and returns how many frames the renderer
  // really received.
  auto drawnOver = [&](int ticks) {
    int before = renderer.frames();
    for (int i = 0; i < ticks; ++i) {
      w.step();
      screen.draw(w.driver.stage(), renderer);
    }
    return renderer.frames() - before;
  };
  EXPECT_GT(drawnOver(24), 1);  // the teacher talks
  ASSERT_TRUE(w.click("pause_btn"));
  // Lets the change made by the click itself be drawn, so the hundred ticks after it start from a
  // settled picture.
  drawnOver(1);
  EXPECT_EQ(drawnOver(100), 0);
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_GT(drawnOver(24), 1);
}

TEST(PauseAndPlay, OnlyTheClipsPauseStoppedResume) {
  World w;
  w.host.state.v_modulo_pasosLeccionesApp = "3";
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(3));
  rt::Clip* talking = w.clip("profe.boca");
  // This mouth was closed before the pause and stands beside one that talks, so resuming too much
  // and resuming too little both show.
  rt::Clip* closed = w.clip("casp.cara.boca");
  rt::Clip* casp = w.clip("casp");
  ASSERT_TRUE(talking->isPlaying());
  ASSERT_FALSE(closed->isPlaying());
  ASSERT_EQ(closed->currentFrame(), 1);
  ASSERT_TRUE(w.click("pause_btn"));
  EXPECT_EQ(w.driver.stage().frameRate(), 0);
  EXPECT_FALSE(talking->isPlaying());
  EXPECT_FALSE(w.root()->isPlaying());
  // The frames at the moment of the pause, to show later that nothing moved and that play goes on
  // from the same place.
  int talkingAt = talking->currentFrame(), caspAt = casp->currentFrame();
  // The first pause's saved rate and its stopped clips must survive this click; saving again would
  // record a rate of 0 and find nothing playing.
  ASSERT_TRUE(w.click("pause_btn"));  // a second pause changes nothing
  w.step(5);
  EXPECT_EQ(w.frame(), 3);
  EXPECT_EQ(talking->currentFrame(), talkingAt);
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_EQ(w.driver.stage().frameRate(), 24);
  EXPECT_TRUE(talking->isPlaying());
  EXPECT_TRUE(casp->isPlaying());
  EXPECT_FALSE(closed->isPlaying());
  // The icons and the popup were at rest before the pause, so play must leave them there; a
  // running icon would lose its mark.
  EXPECT_FALSE(w.clip("ico_btn_p1")->isPlaying());
  EXPECT_FALSE(w.clip("ico_btn_p3")->isPlaying());
  EXPECT_FALSE(w.clip("popMensajes")->isPlaying());
  w.step();
  EXPECT_EQ(w.frame(), 4);
  EXPECT_NE(talking->currentFrame(), talkingAt);
  // Exactly one frame further: the clip neither restarted nor skipped ahead.
  EXPECT_EQ(casp->currentFrame(), caspAt + 1);
  EXPECT_EQ(w.clip("ico_btn_p3")->currentFrame(), 2);
  EXPECT_EQ(w.clip("ico_btn_p1")->currentFrame(), 1);
  EXPECT_EQ(w.clip("popMensajes")->currentFrame(), 1);
}

TEST(PauseAndPlay, AClipParkedByAHandlerDuringThePauseStaysParked) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(3));
  rt::Clip* talking = w.clip("profe.boca");
  ASSERT_TRUE(talking->isPlaying());
  ASSERT_TRUE(w.click("pause_btn"));
  // A click on the content while paused closes the mouth (its handler's own cue).
  player::applyCue(*w.root(), {player::CueKind::MouthClose, "profe.boca", 0, ""});
  // The mouth was among the clips that pause stopped, yet play must respect what was done to it
  // since.
  ASSERT_TRUE(w.click("play_btn"));
  w.step(3);
  EXPECT_EQ(talking->currentFrame(), 1);
  EXPECT_FALSE(talking->isPlaying());
  EXPECT_TRUE(w.clip("casp")->isPlaying());  // what pause stopped and nothing touched goes on
}

TEST(PauseAndPlay, PlayWithoutPauseKeepsRestingClipsAtRestAndMovesTheReportOn) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(kR));
  // Nothing was paused, so there are no clips to resume; the click moves the root on from the
  // report frame although no answer has come.
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_EQ(w.driver.stage().frameRate(), 24);
  EXPECT_FALSE(w.clip("ico_btn_p1")->isPlaying());
  EXPECT_FALSE(w.clip("popMensajes")->isPlaying());
  EXPECT_FALSE(w.clip("casp.cara.boca")->isPlaying());
  // Frame 11 and then frame 12, which hands over with the request still unanswered.
  w.step(2);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P7", "goMovie L2P8"}));
  // The answer that comes after the hand-over changes nothing: the next page uses the old list.
  EXPECT_FALSE(w.http.answer(0, 200, timeAnswer("1,2")));
  w.step(2);
  // The page left with the list it had, and the late answer did not change it.
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "0");
}

TEST(PauseAndPlay, AnswerWhilePausedWaitsForPlay) {
  World w;
  ASSERT_TRUE(w.open("U1/L2P7"));
  ASSERT_TRUE(w.stepTo(kR));
  ASSERT_TRUE(w.click("pause_btn"));
  w.answer(0, timeAnswer("5"));
  // Answers are still taken in at rate 0, so the list is updated at once while the frame stands
  // still.
  w.step(5);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "5");
  EXPECT_EQ(w.frame(), kR);
  EXPECT_TRUE(w.host.calls.empty());
  // The answer did not start the page behind the child's back; it takes this click to move on.
  ASSERT_TRUE(w.click("play_btn"));
  w.step(2);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L2P7", "goMovie L2P8"}));
}

TEST(PauseAndPlay, NoFrameScriptRunsTwice) {
  World w;
  ASSERT_TRUE(w.open("U1/L1P1"));
  w.step();
  ASSERT_EQ(w.frame(), 2);
  // Setup sets the volume, so the number of settings so far shows whether it runs a second time.
  int volumes = static_cast<int>(w.mixer.volumes.size());
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  // Resuming must continue after frame 2 and not enter it again, or the session would be copied
  // and the start mark taken anew.
  EXPECT_EQ(static_cast<int>(w.mixer.volumes.size()), volumes);  // setup did not run again
  ASSERT_TRUE(w.stepTo(8));
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  // The same on the report frame, where a second run would send a second report.
  EXPECT_EQ(w.http.requests().size(), 1u);  // the report frame did not run again
}

}  // namespace
