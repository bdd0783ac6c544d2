#include "runtime/backends/curl_http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A loopback server on an ephemeral port, run on its own thread.
class LoopbackServer {
 public:
  LoopbackServer() {
    // A client that stops reading an answer closes the connection while it is written.
    std::signal(SIGPIPE, SIG_IGN);
    server_.Post("/soap", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(m_);
        contentTypes_.push_back(req.get_header_value_count("Content-Type"));
        actions_.push_back(req.get_header_value_count("SOAPAction"));
        expects_.push_back(req.get_header_value_count("Expect"));
        bodies_.push_back(req.body);
        lastContentType_ = req.get_header_value("Content-Type");
      }
      res.set_content("<E><B><R><return>1</return></R></B></E>", "text/xml");
    });
    server_.Post("/fault", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("<E><B><Fault>boom</Fault></B></E>", "text/xml");
    });
    server_.Post("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.status = 302;
      res.set_header("Location", "/soap");
    });
    server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(m_);
      slowArrived_ = true;
      // Held until the test lets go (or a generous bound passes).
      released_.wait_for(lock, 10s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // The body asks for an answer of so many bytes; "chunked" sends it without a length.
    server_.Post("/sized", [](const httplib::Request& req, httplib::Response& res) {
      auto text = std::make_shared<std::string>(std::stoul(req.body), 'a');
      if (req.body.find("chunked") == std::string::npos) {
        res.set_content(*text, "text/plain");
        return;
      }
      res.set_chunked_content_provider("text/plain", [text](std::size_t offset, httplib::DataSink& sink) {
        const std::size_t piece = std::min<std::size_t>(16384, text->size() - offset);
        if (piece > 0) sink.write(text->data() + offset, piece);
        if (offset + piece >= text->size()) sink.done();
        return true;
      });
    });
    // One request per connection, so stopping never waits on an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listened_ = true;
    });
    // The socket is bound and listening already; connections wait in its
    // backlog until the loop runs. But stopping a server whose loop has not
    // started yet does nothing, and the loop would then run on for ever: wait
    // until it runs (or could not), however long a loaded machine takes.
    while (!server_.is_running() && !listened_) std::this_thread::sleep_for(1ms);  // pacing only
  }
  ~LoopbackServer() {
    release();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  void release() {
    std::lock_guard<std::mutex> lock(m_);
    release_ = true;
    released_.notify_all();
  }
  bool slowArrived() {
    std::lock_guard<std::mutex> lock(m_);
    return slowArrived_;
  }
  std::vector<size_t> contentTypes() { std::lock_guard<std::mutex> l(m_); return contentTypes_; }
  std::vector<size_t> actions() { std::lock_guard<std::mutex> l(m_); return actions_; }
  std::vector<size_t> expects() { std::lock_guard<std::mutex> l(m_); return expects_; }
  std::vector<std::string> bodies() { std::lock_guard<std::mutex> l(m_); return bodies_; }
  std::string lastContentType() { std::lock_guard<std::mutex> l(m_); return lastContentType_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::atomic<bool> listened_{false};
  std::thread thread_;
  std::mutex m_;
  std::condition_variable released_;
  bool release_ = false;
  bool slowArrived_ = false;
  std::vector<size_t> contentTypes_, actions_, expects_;
  std::vector<std::string> bodies_;
  std::string lastContentType_;
};

const std::vector<rt::HttpHeader> kHeaders{{"content-type", "text/xml"}, {"SOAPAction", "/soap/action/query"}};

class CurlHttpTest : public ::testing::Test {
 protected:
  rt::EventQueue events;
  rt::CurlHttpClient http{events};

  // Polls and drains until the condition holds or a generous bound passes.
  template <class Pred>
  bool pump(Pred done, std::chrono::milliseconds bound = 20s) {
    auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      http.poll();
      events.drain();
      std::this_thread::sleep_for(1ms);  // pacing only; nothing is asserted on time
    }
    return true;
  }
  // Polls without draining until a completion waits in the queue (pump would
  // run it as soon as it came).
  bool pollUntilQueued(std::chrono::milliseconds bound = 20s) {
    auto until = std::chrono::steady_clock::now() + bound;
    while (events.empty()) {
      if (std::chrono::steady_clock::now() > until) return false;
      http.poll();
      std::this_thread::sleep_for(1ms);  // pacing only
    }
    return true;
  }
};

TEST_F(CurlHttpTest, FiveSendsEachCarryOneOfEachHeader) {
  LoopbackServer server;
  std::vector<rt::HttpResult> results;
  for (int i = 0; i < 5; ++i) {
    std::string body = "<x>" + std::to_string(i) + "</x>";
    auto req = http.post(server.url("/soap"), kHeaders, body, [&](const rt::HttpResult& r) { results.push_back(r); });
    ASSERT_NE(req, nullptr);
    ASSERT_TRUE(pump([&] { return results.size() == static_cast<size_t>(i + 1); }));
    EXPECT_TRUE(results.back().ok) << results.back().error;
    EXPECT_EQ(results.back().status, 200);
    EXPECT_EQ(results.back().body, "<E><B><R><return>1</return></R></B></E>");
  }
  EXPECT_EQ(server.contentTypes(), std::vector<size_t>(5, 1));
  EXPECT_EQ(server.actions(), std::vector<size_t>(5, 1));
  EXPECT_EQ(server.expects(), std::vector<size_t>(5, 0));
  EXPECT_EQ(server.lastContentType(), "text/xml");
  ASSERT_EQ(server.bodies().size(), 5u);
  EXPECT_EQ(server.bodies()[4], "<x>4</x>");
  EXPECT_FALSE(http.busy());
}

TEST_F(CurlHttpTest, ErrorStatusIsATransportFailureWithItsStatus) {
  LoopbackServer server;
  std::optional<rt::HttpResult> fault, redirect;
  auto a = http.post(server.url("/fault"), kHeaders, "x", [&](const rt::HttpResult& r) { fault = r; });
  auto b = http.post(server.url("/redirect"), kHeaders, "x", [&](const rt::HttpResult& r) { redirect = r; });
  ASSERT_TRUE(pump([&] { return fault && redirect; }));
  EXPECT_FALSE(fault->ok);
  EXPECT_EQ(fault->status, 500);
  EXPECT_EQ(fault->body, "<E><B><Fault>boom</Fault></B></E>");
  EXPECT_FALSE(redirect->ok) << "redirects are not followed";
  EXPECT_EQ(redirect->status, 302);
}

TEST_F(CurlHttpTest, RefusedConnectionIsATransportFailure) {
  int port;
  {
    LoopbackServer gone;
    port = gone.port();
  }
  std::optional<rt::HttpResult> result;
  auto req = http.post("http://127.0.0.1:" + std::to_string(port) + "/soap", kHeaders, "x",
                       [&](const rt::HttpResult& r) { result = r; });
  ASSERT_NE(req, nullptr);
  EXPECT_FALSE(result) << "never inside post";
  ASSERT_TRUE(pump([&] { return result.has_value(); }));
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->status, 0);
  EXPECT_FALSE(result->error.empty());
}

TEST_F(CurlHttpTest, SlowServerPastTheTimeOutIsATransportFailure) {
  LoopbackServer server;
  http.setTimeouts(2000ms, 300ms);
  std::optional<rt::HttpResult> result;
  auto req = http.post(server.url("/slow"), kHeaders, "x", [&](const rt::HttpResult& r) { result = r; });
  ASSERT_NE(req, nullptr);
  ASSERT_TRUE(pump([&] { return result.has_value(); }));
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->status, 0);
  server.release();
}

TEST_F(CurlHttpTest, DroppedRequestNeverCallsBack) {
  LoopbackServer server;
  bool called = false;
  auto req = http.post(server.url("/slow"), kHeaders, "x", [&](const rt::HttpResult&) { called = true; });
  ASSERT_NE(req, nullptr);
  ASSERT_TRUE(pump([&] { return server.slowArrived(); }));
  req.reset();
  EXPECT_FALSE(http.busy());
  server.release();
  // A request that still runs alongside shows the loop kept going past the
  // moment the dropped one would have been answered.
  std::optional<rt::HttpResult> other;
  auto next = http.post(server.url("/soap"), kHeaders, "x", [&](const rt::HttpResult& r) { other = r; });
  ASSERT_TRUE(pump([&] { return other.has_value(); }));
  for (int i = 0; i < 50; ++i) {
    http.poll();
    events.drain();
  }
  EXPECT_FALSE(called);
}

TEST_F(CurlHttpTest, CompletionDroppedWhenHandleGoesBeforeTheQueueRuns) {
  LoopbackServer server;
  bool called = false;
  auto req = http.post(server.url("/soap"), kHeaders, "x", [&](const rt::HttpResult&) { called = true; });
  ASSERT_TRUE(pollUntilQueued());
  req.reset();
  events.drain();
  EXPECT_FALSE(called);
}

TEST_F(CurlHttpTest, RefusesOtherSchemesAndBadHeadersAtOnce) {
  auto noop = [](const rt::HttpResult&) {};
  EXPECT_EQ(http.post("ftp://127.0.0.1/x", kHeaders, "x", noop), nullptr);
  EXPECT_EQ(http.post("file:///etc/passwd", kHeaders, "x", noop), nullptr);
  EXPECT_EQ(http.post("", kHeaders, "x", noop), nullptr);
  EXPECT_EQ(http.post("http://127.0.0.1/a b", kHeaders, "x", noop), nullptr);
  EXPECT_EQ(http.post("http://127.0.0.1/", {{"X", "a\r\nInjected: 1"}}, "x", noop), nullptr);
  EXPECT_FALSE(http.busy());
}

TEST_F(CurlHttpTest, ClientMayGoBeforeItsHandles) {
  LoopbackServer server;
  std::unique_ptr<rt::HttpRequest> req;
  {
    rt::CurlHttpClient shortLived(events);
    req = shortLived.post(server.url("/slow"), kHeaders, "x", [](const rt::HttpResult&) {});
    ASSERT_NE(req, nullptr);
  }
  req.reset();  // must not touch the client that is gone
  server.release();
  SUCCEED();
}

// The answer's size is bounded whether the server announces its length or
// sends it in chunks; the bound is a setting, 1 MiB unless set.
TEST_F(CurlHttpTest, AnAnswerPastTheSizeLimitIsATransportFailure) {
  LoopbackServer server;
  const std::size_t mib = rt::HttpClient::kDefaultAnswerLimit;
  EXPECT_EQ(http.answerLimit(), mib);
  struct Case {
    std::size_t limit, size;
    bool chunked, read;
  } cases[] = {
      {mib, mib, false, true}, {mib, mib + 1, false, false}, {mib, mib, true, true},
      {mib, mib + 1, true, false}, {10, 10, false, true},     {10, 11, true, false},
  };
  for (const auto& c : cases) {
    http.setAnswerLimit(c.limit);
    std::optional<rt::HttpResult> result;
    auto req = http.post(server.url("/sized"), kHeaders, std::to_string(c.size) + (c.chunked ? " chunked" : ""),
                         [&](const rt::HttpResult& r) { result = r; });
    ASSERT_TRUE(pump([&] { return result.has_value(); }));
    const std::string what = std::to_string(c.size) + " bytes" + (c.chunked ? " in chunks" : "") + ", limit " +
                             std::to_string(c.limit);
    EXPECT_EQ(result->ok, c.read) << what << ": " << result->error;
    if (c.read) {
      EXPECT_EQ(result->body.size(), c.size) << what;
    } else {
      EXPECT_TRUE(result->body.empty()) << what;
      EXPECT_EQ(result->error, "the answer passed the size limit of " + std::to_string(c.limit) + " bytes") << what;
    }
  }
}

}  // namespace
