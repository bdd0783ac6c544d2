// The two reports' paths: transport failures in any mix, the retry sending
// only the report that failed, unreadable answers, HTTP error statuses,
// refused sends; and the back button in every state.
#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

// Fail, Http500 and Refuse each count as a failed try and lead to the retry offer, or to the final
// message on the fourth. Unreadable is a 200 answer that can't be parsed and ends the retries at
// once. RefusalAnswer is a well-formed 200 answer carrying "0", which the quiz takes just like Ok.
enum class Act { Ok, Fail, Http500, Refuse, Unreadable, RefusalAnswer };
const char* actName(Act a) {
  switch (a) {
    case Act::Ok: return "ok";
    case Act::Fail: return "fail";
    case Act::Http500: return "500";
    case Act::Refuse: return "refuse";
    case Act::Unreadable: return "unreadable";
    case Act::RefusalAnswer: return "refusal answer";
  }
  // Reached only for a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new Act has no case.
  return "?";
}

struct Step {
  char report;    // 'E' registraEvaluacion, 'T' registraTiempo: the report this step's send must be
  Act act;        // what becomes of it
  int popup;      // the popup frame after it (1: hidden)
};

struct PathCase {
  const char* name;
  std::vector<Step> steps;
  bool leaves;  // the quiz plays on to its exit at the end
  // What player().reintentos() must read at the end: it starts at 1 and goes up by one for each
  // failed try.
  std::uint32_t reintentos;
};

// Lets GoogleTest print the case by name in its messages.
std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.name; }

class ReportPaths : public QuizFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ReportPaths, PopupRetryAndSends) {
  const PathCase& c = GetParam();
  load("U1/evaluacion1");
  // Well-formed XML on purpose: with an unreadable body the 500 could be mistaken for the
  // Unreadable case, which shows popup 5 instead of 4.
  const std::string fault = "<soapenv:Envelope><soapenv:Body><soapenv:Fault><faultcode>x</faultcode></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
  // Arms the refusal for step i's send. It has to run before the frame that makes the send,
  // because a refusal can't be applied to a request that is already out; past the last step it
  // does nothing.
  auto prepare = [&](std::size_t i) {
    if (i < c.steps.size() && c.steps[i].act == Act::Refuse) http.refuseNext();
  };
  prepare(0);
  playToFinal();
  // A failed ASSERT inside playToFinal returns only from that helper, so the test has to stop
  // itself here.
  ASSERT_FALSE(HasFatalFailure());
  // A refused first send has failed already: refusals come back in the frame's deferred events.
  ASSERT_EQ(player().reintentos(), c.steps[0].act == Act::Refuse ? 2u : 1u);
  // Index in http.requests() of the next request to be answered. Refused sends never enter that
  // list, so this falls behind i by one for each refusal.
  std::size_t sent = 0;
  std::string firstEvaluation, firstChrono, firstTime;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + " " + s.report + " " + actName(s.act));
    if (s.act != Act::Refuse) {
      // Exactly one new request: the step before, or the countdown it ended with, must have sent
      // this report and no other.
      ASSERT_EQ(http.requests().size(), sent + 1) << "one new send";
      ASSERT_EQ(op(sent), s.report == 'E' ? "registraEvaluacion" : "registraTiempo");
      const auto& request = http.requests()[sent];
      // Every send, the first and each retry, carries each header once.
      EXPECT_EQ(request.headerCount("content-type"), 1u);
      EXPECT_EQ(request.headerCount("SOAPAction"), 1u);
      EXPECT_EQ(request.url, kEndpoint);
      if (s.report == 'E') {
        // A retry carries the same answers and start, with the chronometer of its own moment.
        const std::string& body = request.body;
        // Splits the body at the chronometer, the one part that may differ between tries. If the
        // field were missing, the substr on the next line would throw and fail the test.
        std::string stable = body.substr(0, body.find("tiempo_total"));
        // The field's name takes 12 of the 24 characters, so the other 12 reach into its value.
        std::string chrono = body.substr(body.find("tiempo_total"), 24);
        if (firstEvaluation.empty()) {
          firstEvaluation = stable;
          firstChrono = chrono;
        } else {
          EXPECT_EQ(stable, firstEvaluation);
          // Each retry is compared with the first send, not with the try just before it.
          EXPECT_NE(chrono, firstChrono) << "the chronometer of the retry's moment";
        }
      } else {
        // A time report sent again is the same report: the seconds taken at the final frame.
        if (firstTime.empty()) firstTime = request.body;
        // The first time report is compared with itself; the check bites from the second one on.
        EXPECT_EQ(request.body, firstTime);
      }
    } else {
      ASSERT_EQ(http.requests().size(), sent) << "a refused send is not sent";
    }
    // Must come before the answer is delivered: an accepted evaluation makes the quiz send the
    // time report in the very next driver.step(), and that send may be the one to refuse.
    prepare(i + 1);
    std::string opName = s.report == 'E' ? "registraEvaluacion" : "registraTiempo";
    switch (s.act) {
      case Act::Ok: ASSERT_TRUE(http.answer(sent, 200, okAnswer(opName))); break;
      case Act::RefusalAnswer: ASSERT_TRUE(http.answer(sent, 200, okAnswer(opName, "0"))); break;
      case Act::Fail: ASSERT_TRUE(http.fail(sent)); break;
      case Act::Http500: ASSERT_TRUE(http.answer(sent, 500, fault)); break;
      case Act::Unreadable: ASSERT_TRUE(http.answer(sent, 200, "<html>Service down")); break;
      case Act::Refuse: break;
    }
    if (s.act != Act::Refuse) ++sent;
    // This one frame delivers the answer or failure, sets the popup and, after an accepted
    // evaluation, sends the time report that the next pass looks for.
    driver.step();
    ASSERT_TRUE(loaded());
    // Frame 1 is the hidden popup, 4 the retry offer and 5 the final message.
    EXPECT_EQ(popupFrame(), s.popup);
    if (s.popup == 4 && i + 1 < c.steps.size()) {
      // The retry: the button's click starts the countdown; the send comes on its frame 330.
      driver.step();  // the retry button shows its ready frame
      ASSERT_TRUE(driver.click(path("popMensajes.mc_btn_reintento.cerrar_btn")));
      EXPECT_EQ(driver.frameOf(path("popMensajes.animacionReintentos")), 2);
      EXPECT_EQ(driver.frameOf(path("popMensajes.mc_btn_reintento")), 2);
      // The click left the countdown on frame 2, so 327 steps bring it to 329, one frame short of
      // the send.
      driver.step(327);
      EXPECT_EQ(driver.frameOf(path("popMensajes.animacionReintentos")), 329);
      EXPECT_EQ(http.requests().size(), sent) << "nothing before the countdown ends";
      driver.step();
      // A refused send fails again within the same frame, so the popup need not be hidden here;
      // the next pass checks it after its own step.
      if (c.steps[i + 1].act != Act::Refuse) {
        EXPECT_EQ(popupFrame(), 1) << "the countdown's end hides the popup";
      }
    }
  }
  // Both reports share this one counter, so failures of either add up.
  EXPECT_EQ(player().reintentos(), c.reintentos);
  const std::size_t finalCount = http.requests().size();
  if (c.leaves) {
    // The quiz leaves on the way and never gets to this frame, so false is the wanted result. The
    // host hears avancePaginas first and exitMovie last.
    EXPECT_FALSE(stepTo(2592));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"avancePaginas eval1", "exitMovie eval1"}));
  } else {
    // 400 frames are more than the 330 of a countdown, so one that had started without a click
    // would have sent by now.
    driver.step(400);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(frame(), 2429) << "the quiz waits on its final frame";
    EXPECT_FALSE(root()->isPlaying());
    EXPECT_EQ(http.requests().size(), finalCount) << "nothing is sent on its own";
    if (popupFrame() == 5) {
      ASSERT_TRUE(driver.click(path("popMensajes.cerrar_btn")));
      EXPECT_EQ(popupFrame(), 1);
      driver.step(400);
      EXPECT_EQ(http.requests().size(), finalCount) << "after the final message nothing is sent again";
      EXPECT_TRUE(host.calls.empty());
      ASSERT_TRUE(driver.click(path("btnUnload")));
      driver.step();
      // Leaving after a failed report calls exitMovie alone; avancePaginas belongs to the path
      // where both reports got through.
      EXPECT_EQ(host.calls, (std::vector<std::string>{"exitMovie eval1"}));
    }
  }
}

// The fourth failure is final whichever report it hits. In the mixed case the counter goes 1, 2 (E
// fails), 2 (E accepted), 3 (T gets 500), 4, 5, and the popup turns from 4 to 5 on that last
// failure. An unreadable answer shows 5 without adding to the counter, so one after a single
// failure ends at 2.
const PathCase kPaths[] = {
    {"both_accepted", {{'E', Act::Ok, 1}, {'T', Act::Ok, 1}}, true, 1},
    {"a_platform_refusal_in_the_answer_still_counts_as_received", {{'E', Act::RefusalAnswer, 1}, {'T', Act::Ok, 1}}, true, 1},
    {"four_evaluation_failures", {{'E', Act::Fail, 4}, {'E', Act::Fail, 4}, {'E', Act::Fail, 4}, {'E', Act::Fail, 5}}, false, 5},
    {"mixed_failures_of_both_reports",
     {{'E', Act::Fail, 4}, {'E', Act::Ok, 1}, {'T', Act::Http500, 4}, {'T', Act::Fail, 4}, {'T', Act::Fail, 5}}, false, 5},
    {"time_report_failure_retries_only_the_time_report",
     {{'E', Act::Fail, 4}, {'E', Act::Fail, 4}, {'E', Act::Ok, 1}, {'T', Act::Fail, 4}, {'T', Act::Ok, 1}}, true, 4},
    {"fourth_failure_after_a_time_retry_is_final",
     {{'E', Act::Fail, 4}, {'E', Act::Fail, 4}, {'E', Act::Ok, 1}, {'T', Act::Fail, 4}, {'T', Act::Fail, 5}}, false, 5},
    {"http_500_is_a_transport_failure", {{'E', Act::Http500, 4}, {'E', Act::Ok, 1}, {'T', Act::Ok, 1}}, true, 2},
    {"refused_sends_offer_the_retry",
     {{'E', Act::Refuse, 4}, {'E', Act::Ok, 1}, {'T', Act::Refuse, 4}, {'T', Act::Ok, 1}}, true, 3},
    {"refused_at_every_try_ends_with_the_final_message",
     {{'E', Act::Refuse, 4}, {'E', Act::Refuse, 4}, {'E', Act::Refuse, 4}, {'E', Act::Refuse, 5}}, false, 5},
    {"unreadable_evaluation_answer_is_final_at_once", {{'E', Act::Unreadable, 5}}, false, 1},
    {"unreadable_answer_after_failures_is_final_at_once", {{'E', Act::Fail, 4}, {'E', Act::Unreadable, 5}}, false, 2},
    {"unreadable_time_answer_is_final_at_once", {{'E', Act::Ok, 1}, {'T', Act::Unreadable, 5}}, false, 1},
};

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Quiz1, ReportPaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- back button

enum class BackAt { Question1, EvaluationInFlight, TimeInFlight, RetryOffer, Retrying, FinalMessage, GivenUp, Closing };

struct BackCase {
  const char* name;
  BackAt at;
  std::size_t requestsBefore;  // requests sent when the back button is pressed
};

class BackButton : public QuizFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButton, LeavesAtOnceAndNothingReachesTheQuizAfterwards) {
  const BackCase& c = GetParam();
  load("U1/evaluacion1");
  if (c.at == BackAt::Question1) {
    // Still inside question 1, before any report is due, hence no requests.
    ASSERT_TRUE(stepTo(600));
  } else {
    playToFinal();
    ASSERT_FALSE(HasFatalFailure());
    switch (c.at) {
      case BackAt::EvaluationInFlight: break;
      // Accepting the evaluation and stepping one frame puts the time report on its way, so two
      // requests exist.
      case BackAt::TimeInFlight:
        http.answer(0, 200, okAnswer("registraEvaluacion"));
        driver.step();
        break;
      case BackAt::RetryOffer:
      case BackAt::Retrying:
        http.fail(0);
        // The first frame shows the popup, the second brings the retry button to its ready frame,
        // without which the click below would not count.
        driver.step(2);
        ASSERT_EQ(popupFrame(), 4);
        if (c.at == BackAt::Retrying) {
          ASSERT_TRUE(driver.click(path("popMensajes.mc_btn_reintento.cerrar_btn")));
          // The countdown stands near frame 102 of 330, so the retry is still to come when the
          // child leaves.
          driver.step(100);
        }
        break;
      case BackAt::FinalMessage:
      case BackAt::GivenUp:
        http.answer(0, 200, "no xml");
        driver.step();
        ASSERT_EQ(popupFrame(), 5);
        if (c.at == BackAt::GivenUp) {
          ASSERT_TRUE(driver.click(path("popMensajes.cerrar_btn")));
        }
        break;
      case BackAt::Closing:
        http.answer(0, 200, okAnswer("registraEvaluacion"));
        driver.step();
        http.answer(1, 200, okAnswer("registraTiempo"));
        // Between the final frame, 2429, and the exit: both reports are in and the quiz is playing
        // its closing part.
        ASSERT_TRUE(stepTo(2500));
        break;
      default: break;
    }
  }
  ASSERT_EQ(http.requests().size(), c.requestsBefore);
  // Sounds may have been stopped earlier in the quiz, so only a rise from this count proves that
  // the click did it.
  const int stops = mixer.stopAlls;
  ASSERT_TRUE(driver.click(path("btnUnload")));
  EXPECT_GT(mixer.stopAlls, stops) << "the back button stops all sounds";
  driver.step(2);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"exitMovie eval1"})) << "only exitMovie, never avancePaginas";
  EXPECT_FALSE(loaded());
  // Whatever was on its way is dropped with the quiz; late answers reach nothing.
  for (std::size_t i = 0; i < http.requests().size(); ++i) {
    // The loop also covers requests answered before the click; for those too, answer and fail must
    // return false.
    EXPECT_FALSE(http.pending(i)) << "request " << i << " still on its way";
    EXPECT_FALSE(http.answer(i, 200, okAnswer("registraEvaluacion")));
    EXPECT_FALSE(http.fail(i));
  }
  // Longer than a full countdown, so a retry that had survived the quiz would show up as an extra
  // request.
  driver.step(400);
  EXPECT_EQ(http.requests().size(), c.requestsBefore);
  EXPECT_EQ(host.calls.size(), 1u);
}

const BackCase kBack[] = {
    {"during_question_1", BackAt::Question1, 0},
    {"evaluation_in_flight", BackAt::EvaluationInFlight, 1},
    {"time_report_in_flight", BackAt::TimeInFlight, 2},
    {"retry_offer", BackAt::RetryOffer, 1},
    {"retry_countdown", BackAt::Retrying, 1},
    {"final_message", BackAt::FinalMessage, 1},
    {"given_up", BackAt::GivenUp, 1},
    {"closing_segment", BackAt::Closing, 2},
};

INSTANTIATE_TEST_SUITE_P(Quiz1, BackButton, ::testing::ValuesIn(kBack),
                         [](const auto& info) { return std::string(info.param.name); });

// The retry countdown that outlives its quiz sends nothing: the child leaves
// with the back button on the countdown's last frame before it would send.
TEST_F(QuizFixture, RetryCountdownCutShortByLeavingSendsNothing) {
  load("U1/evaluacion1");
  playToFinal();
  ASSERT_FALSE(HasFatalFailure());
  http.fail(0);
  driver.step(2);
  ASSERT_TRUE(driver.click(path("popMensajes.mc_btn_reintento.cerrar_btn")));
  // A second click while the countdown runs does nothing.
  driver.step(10);
  // The click may be accepted or not, but it must not put the countdown back to frame 2.
  EXPECT_FALSE(driver.click(path("popMensajes.mc_btn_reintento.cerrar_btn")) &&
               driver.frameOf(path("popMensajes.animacionReintentos")) == 2);
  // 2 plus the 10 steps: the countdown ran on undisturbed.
  EXPECT_EQ(driver.frameOf(path("popMensajes.animacionReintentos")), 12);
  // 317 more frames end on 329; the next one would send the retry.
  driver.step(329 - 12);
  ASSERT_EQ(driver.frameOf(path("popMensajes.animacionReintentos")), 329);
  ASSERT_TRUE(driver.click(path("btnUnload")));
  driver.step(400);
  EXPECT_FALSE(loaded());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"exitMovie eval1"}));
  EXPECT_EQ(http.requests().size(), 1u) << "the failed send only, never the retry";
}

}  // namespace
}  // namespace quiztest
