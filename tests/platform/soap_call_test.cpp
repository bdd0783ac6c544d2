/*
 * Exercises the SOAP runner that PlatformClient makes, against a fake HTTP client, so that no
 * network is used. Handlers are attached under string ids, send() hands the request to the fake,
 * the test answers or fails it, and draining the event queue runs the handlers, which append to
 * the fixture's log. The tests settle what a reused, replaced or destroyed runner may still
 * report. Those on debug lines swap in a sink of their own and put the old one back before their
 * final checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform_client.h"
#include "runtime/debug.h"
#include "runtime/fake_http.h"

namespace {

const char* kGood =
    "<E><B><R><return><a>1</a></return></R></B></E>";

class SoapCallTest : public ::testing::Test {
 protected:
  rt::EventQueue events;
  rt::FakeHttpClient http{events};
  platform::PlatformClient client{http, events};
  std::vector<std::string> log;  // what the handlers saw, in order

  std::unique_ptr<platform::SoapCall> makeWithFour(const std::string& url = "https://platform.example/soap") {
    auto c = client.makeCall(url);
    attachFour(*c);
    return c;
  }
  // An answer with status 200 completes whether or not its body can be read; the complete handler
  // tells the two apart by readable().
  void attachFour(platform::SoapCall& c) {
    c.onComplete("complete", [this](const platform::SoapAnswer& a) { log.push_back(a.readable() ? "complete" : "unreadable"); });
    c.onTransportFailure("ioError", [this](const rt::HttpResult& r) { log.push_back("ioError " + std::to_string(r.status)); });
    c.onHttpStatus("status", [this](int s) { log.push_back("status " + std::to_string(s)); });
    c.onSecurityError("security", [this]() { log.push_back("security"); });
  }
};

TEST_F(SoapCallTest, ReusedRunnerCarriesEachHeaderOnceAndHandlesEachAnswerOnce) {
  auto call = makeWithFour();
  for (int i = 0; i < 5; ++i) {
    attachFour(*call);  // the shell attaches its handlers again at every send
    ASSERT_TRUE(call->send(platform::envelopeObtieneWSUsuario("ana")));
    ASSERT_EQ(http.requests().size(), static_cast<std::size_t>(i + 1));
    const auto& req = http.last();
    EXPECT_EQ(req.url, "https://platform.example/soap");
    // Two headers after each send: a reused request that appended its headers instead of setting
    // them would carry ten by the fifth.
    EXPECT_EQ(req.headers.size(), 2u);
    EXPECT_EQ(req.headerCount("content-type"), 1u);
    EXPECT_EQ(req.header("content-type"), "text/xml");
    EXPECT_EQ(req.headerCount("SOAPAction"), 1u);
    EXPECT_EQ(req.header("SOAPAction"), "/soap/action/query");
    EXPECT_EQ(req.body, platform::envelopeObtieneWSUsuario("ana"));
    http.failNext();
    events.drain();
  }
  // The four handlers were attached six times, 24 calls in all, and 4 remain: an id that is
  // already held gets its handler replaced.
  EXPECT_EQ(call->handlerCount(), 4u);
  // failNext() gives no HTTP answer, so the failure carries status 0 and the status handler stays
  // silent.
  EXPECT_EQ(log, std::vector<std::string>(5, "ioError 0"));
}

TEST_F(SoapCallTest, OutcomesReachTheirHandlers) {
  auto call = makeWithFour();
  ASSERT_TRUE(call->send("x"));
  EXPECT_TRUE(call->inFlight());
  http.answerNext(200, kGood);
  EXPECT_TRUE(log.empty()) << "completions wait for the event queue";
  events.drain();
  EXPECT_FALSE(call->inFlight());
  ASSERT_TRUE(call->send("x"));
  http.answerNext(200, "not xml");
  events.drain();
  ASSERT_TRUE(call->send("x"));
  http.answerNext(500, "<fault/>");
  events.drain();
  // The status is told before the outcome of the same answer, and a body that is not XML still
  // arrives as a completion.
  EXPECT_EQ(log, (std::vector<std::string>{"status 200", "complete", "status 200", "unreadable", "status 500",
                                           "ioError 500"}));
}

TEST_F(SoapCallTest, RefusedSendReturnsFalseAndCallsNothing) {
  auto call = makeWithFour();
  http.refuseNext();
  EXPECT_FALSE(call->send("x"));
  events.drain();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(call->send("x")) << "only the next send was refused";

  std::vector<platform::Outcome> seen;
  // Unlike send() on a runner, the one-shot call tells its callback about the refusal, and does so
  // before it returns: the queue is not drained here.
  http.refuseNext();
  auto none = client.call("https://platform.example/soap", "x",
                          [&](const platform::CallResult& r) { seen.push_back(r.outcome); });
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(seen, std::vector<platform::Outcome>{platform::Outcome::Refused});
}

TEST_F(SoapCallTest, DestroyedRunnerNeverCallsBack) {
  auto call = makeWithFour();
  ASSERT_TRUE(call->send("x"));
  // Destroying the runner drops its request, so the late answer below finds nothing pending and
  // answer() returns false.
  call.reset();
  EXPECT_TRUE(http.dropped(0));
  EXPECT_FALSE(http.answer(0, 200, kGood));
  events.drain();

  // Answered first, destroyed before the queue ran: still nothing.
  auto second = makeWithFour();
  ASSERT_TRUE(second->send("x"));
  // Here the answer is accepted and waits in the queue, so delivery itself has to notice that the
  // runner is gone.
  ASSERT_TRUE(http.answer(1, 200, kGood));
  second.reset();
  events.drain();
  EXPECT_TRUE(log.empty());
}

TEST_F(SoapCallTest, HandlerMayDestroyItsRunner) {
  std::unique_ptr<platform::SoapCall> call = client.makeCall("https://platform.example/soap");
  int after = 0;
  // Destroys the runner from inside its own dispatch. The dispatch has to stop there, without
  // touching the runner again or going on to the second handler.
  call->onComplete("first", [&](const platform::SoapAnswer&) { call.reset(); });
  call->onComplete("second", [&](const platform::SoapAnswer&) { ++after; });
  ASSERT_TRUE(call->send("x"));
  http.answerNext(200, kGood);
  events.drain();
  EXPECT_EQ(call, nullptr);
  EXPECT_EQ(after, 0);
}

TEST_F(SoapCallTest, HandlerMaySendAgainOnTheSameRunner) {
  auto call = client.makeCall("https://platform.example/soap");
  int answers = 0;
  call->onComplete("again", [&](const platform::SoapAnswer&) {
    if (++answers == 1) {
      // The nested send puts a new request on its way while the first answer is still being
      // handled. Finishing that answer must not clear it: request 1 is still pending after the
      // drain.
      EXPECT_TRUE(call->send("second"));
    }
  });
  ASSERT_TRUE(call->send("first"));
  http.answerNext(200, kGood);
  events.drain();
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_TRUE(http.pending(1));
  http.answerNext(200, kGood);
  events.drain();
  EXPECT_EQ(answers, 2);
}

TEST_F(SoapCallTest, ANewSendReplacesTheOneOnItsWay) {
  auto call = makeWithFour();
  ASSERT_TRUE(call->send("first"));
  ASSERT_TRUE(call->send("second"));
  // A runner has one request on its way at a time, so the second send drops request 0 and the log
  // holds one answer.
  EXPECT_TRUE(http.dropped(0));
  EXPECT_FALSE(http.answer(0, 200, kGood));
  http.answer(1, 200, kGood);
  events.drain();
  EXPECT_EQ(log, (std::vector<std::string>{"status 200", "complete"}));
}

TEST_F(SoapCallTest, EndpointNotAllowedIsNeverSentAndIsUnreadable) {
  std::vector<std::string> debug;
  auto old = rt::setDebugSink([&](const std::string& l) { debug.push_back(l); });
  for (const char* url : {"http://platform.example/soap", "ftp://127.0.0.1/x", "", "file:///etc/passwd"}) {
    log.clear();
    auto call = makeWithFour(url);
    // send() returns true even for an address that is turned down. The result comes through the
    // queue as an unreadable answer with no status before it, and the HTTP client sees no request.
    EXPECT_TRUE(call->send(platform::envelopeLogin("ana", "topsecret", "m")));
    EXPECT_TRUE(log.empty()) << "not inside the send";
    events.drain();
    EXPECT_EQ(log, std::vector<std::string>{"unreadable"}) << url;
  }
  rt::setDebugSink(old);
  EXPECT_TRUE(http.requests().empty());
  bool named = false;
  for (const auto& l : debug) {
    EXPECT_EQ(l.find("topsecret"), std::string::npos) << l;
    if (l.find("http://platform.example/soap") != std::string::npos) named = true;
  }
  EXPECT_TRUE(named) << "a debug line names the refused endpoint";
}

TEST_F(SoapCallTest, PasswordNeverReachesADebugLine) {
  std::vector<std::string> debug;
  auto old = rt::setDebugSink([&](const std::string& l) { debug.push_back(l); });
  auto call = makeWithFour("http://127.0.0.1:9/soap");
  // The password holds characters that XML escapes, so the debug lines are searched for both the
  // raw and the escaped spelling.
  ASSERT_TRUE(call->send(platform::envelopeLogin("ana", "pa<ss&word", "m")));
  http.failNext("connection refused");
  events.drain();
  rt::setDebugSink(old);
  ASSERT_FALSE(debug.empty());
  for (const auto& l : debug) {
    EXPECT_EQ(l.find("pa&lt;ss"), std::string::npos) << l;
    EXPECT_EQ(l.find("pa<ss"), std::string::npos) << l;
  }
  EXPECT_NE(http.last().body.find("pa&lt;ss&amp;word"), std::string::npos) << "the platform does get it";
}

TEST_F(SoapCallTest, OneShotCallReportsEachOutcome) {
  std::vector<platform::Outcome> seen;
  auto record = [&](const platform::CallResult& r) { seen.push_back(r.outcome); };
  auto a = client.call("https://p.example/", "x", record);
  auto b = client.call("https://p.example/", "x", record);
  auto c = client.call("https://p.example/", "x", record);
  // Answers go by request index. Request 1 gets well-formed XML that holds no response, which is
  // Unreadable; request 2 fails without an HTTP answer.
  http.answer(0, 200, kGood);
  http.answer(1, 200, "<E/>");
  http.fail(2);
  events.drain();
  EXPECT_EQ(seen, (std::vector<platform::Outcome>{platform::Outcome::Success, platform::Outcome::Unreadable,
                                                  platform::Outcome::TransportFailure}));
}

// kGood padded with blanks inside its root (which the reader drops) to `size` bytes.
std::string goodOfSize(std::size_t size) {
  std::string body = kGood;
  // The closing tag of the root has 4 characters, so the blanks go in just before it. size must be
  // at least the 46 bytes of kGood, as the unsigned subtraction would wrap; a size of 1048576
  // takes 1048530 blanks.
  body.insert(body.size() - 4, size - body.size(), ' ');
  return body;
}

TEST_F(SoapCallTest, AnAnswerPastTheSizeLimitIsATransportFailureAndADebugLineSaysSo) {
  std::vector<std::string> debug;
  auto old = rt::setDebugSink([&](const std::string& l) { debug.push_back(l); });
  std::vector<platform::Outcome> seen;
  auto record = [&](const platform::CallResult& r) { seen.push_back(r.outcome); };
  const std::size_t limit = rt::HttpClient::kDefaultAnswerLimit;
  // The limit is inclusive: an answer of exactly that many bytes succeeds, and one byte more is a
  // transport failure although its status is 200.
  auto atLimit = client.call("https://p.example/", "x", record);
  auto over = client.call("https://p.example/", "x", record);
  http.answer(0, 200, goodOfSize(limit));
  http.answer(1, 200, goodOfSize(limit + 1));
  events.drain();
  rt::setDebugSink(old);
  EXPECT_EQ(seen, (std::vector<platform::Outcome>{platform::Outcome::Success, platform::Outcome::TransportFailure}));
  EXPECT_NE(std::find(debug.begin(), debug.end(),
                      "soapTransportFailure-->the answer passed the size limit of 1048576 bytes"),
            debug.end());
}

TEST_F(SoapCallTest, DebugLinesKeepTheFirstPartOfALongRequestWithThePasswordMasked) {
  std::vector<std::string> debug;
  auto old = rt::setDebugSink([&](const std::string& l) { debug.push_back(l); });
  auto call = makeWithFour("http://127.0.0.1:9/soap");
  // The password comes early; a module name of 20,000 characters follows it.
  ASSERT_TRUE(call->send(platform::envelopeLogin("ana", "pa<ss&word", std::string(20000, 'm'))));
  http.answerNext(200, goodOfSize(100000));
  events.drain();
  rt::setDebugSink(old);
  ASSERT_FALSE(debug.empty());
  bool request = false;
  for (const auto& l : debug) {
    EXPECT_LE(l.size(), rt::kDebugLineCap);
    EXPECT_EQ(l.find("pa&lt;ss"), std::string::npos) << l;
    // rfind() at position 0 tests for a prefix. The other debug lines are held just to the cap and
    // the masking.
    if (l.rfind("soapRequest-->http://127.0.0.1:9/soap", 0) != 0) continue;
    request = true;
    // The user name and the start of the module name must survive, so masking takes out the
    // password and leaves what surrounds it.
    EXPECT_NE(l.find("ana"), std::string::npos);
    EXPECT_NE(l.find("mmmm"), std::string::npos);
    // A line that was cut ends in the three UTF-8 bytes of an ellipsis, and they count towards the
    // cap checked above.
    EXPECT_EQ(l.substr(l.size() - 3), "\xE2\x80\xA6");
  }
  EXPECT_TRUE(request);
}

}  // namespace
