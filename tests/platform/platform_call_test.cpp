/*
 * Drives a PlatformCall through a fake HTTP client and checks which of its outcome handlers are
 * told, and when. A test sends, sets the answer on the fake, then drains the event queue; the
 * handlers from recording() append a word to the shared log, which is compared with the expected
 * order. Except for a refused send, an outcome reaches the log during the drain and not before.
 * The later tests end, replace, move or destroy the call between those steps and expect the
 * dropped request to stay silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_call.h"
#include "runtime/fake_http.h"
#include "runtime/stage.h"

namespace {

const char* kGood = "<E><B><R><return>1</return></R></B></E>";
// A response element with no return element inside: enough under Reads::Response, unreadable under
// Reads::ReturnElement.
const char* kResponseOnly = "<E><B><R/></B></E>";

class PlatformCallTest : public ::testing::Test {
 protected:
  rt::EventQueue events;
  rt::FakeHttpClient http{events};
  platform::PlatformClient client{http, events};
  std::vector<std::string> log;  // the outcomes told, in order

  // The handlers capture the fixture and write to its log, so a call built from them must not
  // outlive the test; here the calls are locals of the test bodies.
  platform::Outcomes recording(platform::Reads reads = platform::Reads::ReturnElement) {
    return {.answered = [this](const platform::SoapAnswer&) { log.push_back("answered"); },
            .unreadable = [this](const platform::SoapAnswer&) { log.push_back("unreadable"); },
            .failed = [this](const rt::HttpResult&) { log.push_back("failed"); },
            .refused = [this] { log.push_back("refused"); },
            .httpStatus = [this](int s) { log.push_back("status " + std::to_string(s)); },
            .security = [this] { log.push_back("security"); },
            .reads = reads};
  }
  // Uses the two-id form, so neither the status nor the security handler is attached and the log
  // holds no status words.
  platform::PlatformCall make(platform::Reads reads = platform::Reads::ReturnElement) {
    return platform::PlatformCall(client, "https://platform.example/soap", platform::HandlerIds::of("Login"),
                                  recording(reads));
  }
};

TEST_F(PlatformCallTest, HandlerIdsFollowTheCallsName) {
  platform::HandlerIds two = platform::HandlerIds::of("Login");
  EXPECT_EQ(two.complete, "completeHandlerLogin");
  EXPECT_EQ(two.ioError, "ioErrorHandlerLogin");
  EXPECT_TRUE(two.security.empty());
  EXPECT_TRUE(two.httpStatus.empty());
  platform::HandlerIds four = platform::HandlerIds::withAllFour("DatosModulo");
  EXPECT_EQ(four.security, "securityErrorHandlerDatosModulo");
  EXPECT_EQ(four.httpStatus, "httpStatusHandlerDatosModulo");

  // No outcome functions are given, yet the runner holds four handlers: the count follows the ids
  // that are filled in and not the functions supplied.
  platform::PlatformCall call(client, "https://platform.example/soap", four, {});
  ASSERT_NE(call.runner(), nullptr);
  EXPECT_EQ(call.runner()->handlerCount(), 4u);
  EXPECT_EQ(platform::PlatformCall(client, "https://p.example/", two, {}).runner()->handlerCount(), 2u);
}

TEST_F(PlatformCallTest, EachOutcomeReachesItsHandler) {
  struct Case {
    const char* what;
    platform::Reads reads;
    int status;  // 0: a transport failure without an answer
    const char* body;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases{
      {"return element", platform::Reads::ReturnElement, 200, kGood, {"answered"}},
      {"no return element", platform::Reads::ReturnElement, 200, kResponseOnly, {"unreadable"}},
      {"response is enough", platform::Reads::Response, 200, kResponseOnly, {"answered"}},
      {"no XML", platform::Reads::Response, 200, "not xml", {"unreadable"}},
      {"SOAP fault", platform::Reads::ReturnElement, 500, "<fault/>", {"failed"}},
      {"no connection", platform::Reads::ReturnElement, 0, "", {"failed"}},
  };
  for (const Case& c : cases) {
    log.clear();
    platform::PlatformCall call = make(c.reads);
    ASSERT_TRUE(call.send("x")) << c.what;
    EXPECT_TRUE(call.inFlight());
    if (c.status == 0) http.failNext();
    else http.answerNext(c.status, c.body);
    EXPECT_TRUE(log.empty()) << "outcomes wait for the event queue";
    events.drain();
    // The status handler is not attached under a call with two ids.
    EXPECT_EQ(log, c.told) << c.what;
  }
}

TEST_F(PlatformCallTest, StatusAndSecurityHandlersUnderAllFourIds) {
  // With all four ids, the same 500 that gave just "failed" in the table above is told twice,
  // first as a status and then as the failure.
  platform::PlatformCall call(client, "https://platform.example/soap", platform::HandlerIds::withAllFour("X"),
                              recording());
  ASSERT_TRUE(call.send("x"));
  http.answerNext(500, "<fault/>");
  events.drain();
  EXPECT_EQ(log, (std::vector<std::string>{"status 500", "failed"}));
}

TEST_F(PlatformCallTest, RefusedSendIsToldAtOnceAndNothingLater) {
  platform::PlatformCall call = make();
  // The fake turns the next send down, so no request is recorded and the queue has nothing to
  // deliver. The refusal is told inside send() itself.
  http.refuseNext();
  EXPECT_FALSE(call.send("x"));
  EXPECT_EQ(log, std::vector<std::string>{"refused"});
  events.drain();
  EXPECT_EQ(log, std::vector<std::string>{"refused"});
  EXPECT_TRUE(http.requests().empty());
}

TEST_F(PlatformCallTest, AnswersOfAnEndedWatchAreDropped) {
  rt::Lifetime visit;
  platform::PlatformCall call = make();
  ASSERT_TRUE(call.send("x", visit.watch()));
  http.answerNext(200, kGood);
  // The answer is already queued at this point. renew() ends the watch taken at the send, and the
  // watch is looked at when the queue runs, so the old answer is dropped.
  visit.renew();  // the screen was left and entered again
  events.drain();
  EXPECT_TRUE(log.empty());

  // A send in the new visit is answered.
  ASSERT_TRUE(call.send("x", visit.watch()));
  http.answerNext(200, kGood);
  events.drain();
  EXPECT_EQ(log, std::vector<std::string>{"answered"});
}

// A send without a watch is tied to no lifetime. The Lifetime of the first send is already
// destroyed here, and the second send on the same call must not inherit its ended watch.
TEST_F(PlatformCallTest, AnUnownedWatchAlwaysLives) {
  platform::PlatformCall call = make();
  {
    rt::Lifetime gone;
    ASSERT_TRUE(call.send("x", gone.watch()));
  }
  ASSERT_TRUE(call.send("y"));  // replaces the first, under no watch at all
  // Index 1 is the second request; request 0 was dropped when the same call sent again.
  http.answer(1, 200, kGood);
  events.drain();
  EXPECT_TRUE(http.dropped(0));
  EXPECT_EQ(log, std::vector<std::string>{"answered"});
}

TEST_F(PlatformCallTest, ReplacingOrDestroyingTheCallDropsItsRequest) {
  platform::PlatformCall call = make();
  ASSERT_TRUE(call.send("x"));
  // Assigning over the call gives up the old runner, and the request it had on its way is dropped
  // with it.
  call = make();
  EXPECT_TRUE(http.dropped(0));
  ASSERT_TRUE(call.send("y"));
  {
    // The move takes the pending request along: the source turns false, and the request is dropped
    // as the new owner leaves this scope.
    platform::PlatformCall moved = std::move(call);
    EXPECT_FALSE(call);
    EXPECT_TRUE(moved.inFlight());
  }
  EXPECT_TRUE(http.dropped(1));
  events.drain();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(call.send("z")) << "a call moved from sends nothing";
  EXPECT_EQ(http.requests().size(), 2u);
}

TEST_F(PlatformCallTest, AHandlerMayReplaceItsOwnCall) {
  platform::PlatformCall call;
  int answers = 0;
  // The handler assigns to the very call that is running it and then uses its captures again to
  // send, so they have to stay alive until it returns even though their call has been replaced.
  call = platform::PlatformCall(client, "https://platform.example/soap", platform::HandlerIds::of("Again"),
                                {.answered = [&](const platform::SoapAnswer&) {
                                  ++answers;
                                  call = make();
                                  call.send("second");
                                }});
  ASSERT_TRUE(call.send("first"));
  http.answerNext(200, kGood);
  events.drain();
  rt::flushGraveyard();
  EXPECT_EQ(answers, 1);
  ASSERT_EQ(http.requests().size(), 2u);
  http.answerNext(200, kGood);
  events.drain();
  // The replacement came from make(), so its answer goes to the log and the counter stays at 1.
  EXPECT_EQ(log, std::vector<std::string>{"answered"});
}

// This call comes with all four ids, so a 200 is logged as a status before the answer.
TEST_F(PlatformCallTest, TimeReportCallUsesTheGrabarAvanceIds) {
  platform::PlatformCall call = platform::timeReportCall(client, "https://platform.example/soap", recording());
  ASSERT_TRUE(call.send(platform::envelopeRegistraTiempo({.usuario_id = "7", .nombre_paso = "3", .Ttotal = "12"})));
  EXPECT_NE(http.last().body.find("registraTiempo"), std::string::npos);
  EXPECT_EQ(call.runner()->handlerCount(), 4u);
  http.answerNext(200, kGood);
  events.drain();
  EXPECT_EQ(log, (std::vector<std::string>{"status 200", "answered"}));
}

}  // namespace
