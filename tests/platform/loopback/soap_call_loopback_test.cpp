// The platform runner on the real libcurl client against a loopback server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/platform_client.h"
#include "runtime/backends/curl_http.h"

namespace {

using namespace std::chrono_literals;

// One runner sends five times to a server on another thread, and the test thread pumps poll and
// drain until each outcome arrives. The server answers the 1st, 3rd and 5th request with 200 and
// the 2nd and 4th with 500, which gives the 3 completes and 2 failures checked at the end.
TEST(SoapCallLoopback, FiveSendsOnOneReusedRunnerEachCarryOneOfEachHeader) {
  httplib::Server server;
  std::mutex m;
  std::vector<std::pair<size_t, size_t>> headerCounts;
  std::vector<std::string> values;
  server.Post("/soap", [&](const httplib::Request& req, httplib::Response& res) {
    bool fault;
    {
      // The server runs this on its own thread, so the counts and the choice of answer are made
      // under one lock.
      std::lock_guard<std::mutex> lock(m);
      headerCounts.emplace_back(req.get_header_value_count("Content-Type"), req.get_header_value_count("SOAPAction"));
      values.push_back(req.get_header_value("Content-Type") + "|" + req.get_header_value("SOAPAction"));
      fault = headerCounts.size() % 2 == 0;
    }
    if (fault) {
      res.status = 500;  // every second answer a SOAP fault
      res.set_content("<E><B><Fault/></B></E>", "text/xml");
    } else {
      res.set_content("<E><B><R><return>1</return></R></B></E>", "text/xml");
    }
  });
  server.set_keep_alive_max_count(1);
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });

  rt::EventQueue events;
  rt::CurlHttpClient http(events);
  platform::PlatformClient client(http, events);
  auto call = client.makeCall("http://127.0.0.1:" + std::to_string(port) + "/soap");
  int completes = 0, failures = 0;
  for (int i = 0; i < 5; ++i) {
    // Attached again under the same id before each send: if an id stacked its handlers, the second
    // answer would count twice and the check after the wait would fail.
    call->onComplete("complete", [&](const platform::SoapAnswer& a) {
      EXPECT_EQ(a.returnText(), "1");
      ++completes;
    });
    call->onTransportFailure("ioError", [&](const rt::HttpResult& r) {
      EXPECT_EQ(r.status, 500);
      ++failures;
    });
    ASSERT_TRUE(call->send(platform::envelopeVerificaConexion("42")));
    auto until = std::chrono::steady_clock::now() + 20s;
    while (completes + failures < i + 1 && std::chrono::steady_clock::now() < until) {
      http.poll();
      events.drain();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(completes + failures, i + 1);
  }
  server.stop();
  // Joined first, so that the vectors below can be read without the lock once no server thread
  // writes them.
  serving.join();
  EXPECT_EQ(completes, 3);
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(headerCounts, (std::vector<std::pair<size_t, size_t>>(5, {1, 1})));
  EXPECT_EQ(values, std::vector<std::string>(5, "text/xml|/soap/action/query"));
}

}  // namespace
