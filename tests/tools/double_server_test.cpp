// The double's HTTP side on a loopback thread: faults that break connections,
// delays, and the control interface.
#include "tools/platform-double/double_server.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/tools/double_test_support.h"

namespace platform_double {
namespace {

using double_test::Read;
using nlohmann::json;

// Runs the real server on a thread of the test process, with a new logic object, server and client
// for each test. Nobody is logged in at the start, so an undisturbed connection check answers "0"
// in these tests.
class DoubleServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Binding comes before the thread starts, so the port is known when the client is built and a
    // failure can be reported here.
    port = server.bind("127.0.0.1", 0, error);
    ASSERT_GT(port, 0) << error;
    // run() keeps its thread busy until stop() is called, hence a thread of its own.
    thread = std::thread([this] { server.run(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(10, 0);
    client->set_read_timeout(20, 0);
  }
  // gtest calls this even after a fatal failure in SetUp, when no thread was started, hence the
  // joinable test. Destroying a thread that is still joinable would end the whole test program.
  void TearDown() override {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  httplib::Result soap(const std::string& path, const std::string& op, const double_test::Params& params) {
    httplib::Headers h = {{"SOAPAction", "/soap/action/query"}};
    return client->Post(path.c_str(), h, double_test::soap_request(op, params), "text/xml");
  }
  httplib::Result check() { return soap("/ws/ana", "verificaConexion", {{"usuario_id", "501"}}); }
  // Sets a fault and insists on status 200, so it suits valid faults only. Rejected ones are
  // posted directly in the control test.
  void fault(const json& j) {
    auto r = client->Post("/control/fault", j.dump(), "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }

  // Declared before the server, which is built from it. Members are destroyed in reverse order, so
  // the logic outlives the server.
  PlatformDouble logic{double_test::small_document(), ""};
  DoubleServer server{logic};
  int port = -1;
  std::thread thread;
  std::unique_ptr<httplib::Client> client;
};


TEST_F(DoubleServerTest, DirectoryHandsOutEndpointsOnThisServer) {
  auto r = soap("/directory", "obtieneWSUsuario", {{"usuario", "ana"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(Read(r->body).text(), "http://127.0.0.1:" + std::to_string(port) + "/ws/ana");
  // rfind with position 0 is a prefix test, so a charset after the media type is accepted.
  EXPECT_EQ(r->get_header_value("Content-Type").rfind("text/xml", 0), 0u);
}

TEST_F(DoubleServerTest, BrokenConnectionsAreTransportFailures) {
  for (const char* kind : {"refuse", "drop"}) {
    // With times set to 1 the fault hits the next check only, and the one after it must get
    // through.
    fault({{"operation", "verificaConexion"}, {"kind", kind}, {"times", 1}});
    auto broken = check();
    EXPECT_FALSE(broken) << kind << ": got an answer " << (broken ? broken->status : 0);
    auto next = check();  // the fault wore off; a new connection is answered
    ASSERT_TRUE(next) << kind;
    // "0" is the ordinary answer without a login, so a readable answer counts here, not a positive
    // one.
    EXPECT_EQ(Read(next->body).text(), "0");
  }
}

TEST_F(DoubleServerTest, HttpFaultsAnswerWithTheirStatus) {
  // The operation "*" matches whatever is called: here it hits the directory, and below the
  // connection check on a child's endpoint.
  fault({{"operation", "*"}, {"kind", "http500"}});
  auto r = soap("/directory", "obtieneWSUsuario", {{"usuario", "ana"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  EXPECT_NE(r->body.find("Fault"), std::string::npos);
  // Takes the place of the earlier "*" fault, as the 200 below shows. Malformed means a good HTTP
  // status with a body that cannot be read.
  fault({{"operation", "*"}, {"kind", "malformed"}});
  auto m = check();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->status, 200);
  EXPECT_FALSE(Read(m->body).ok);
}

TEST_F(DoubleServerTest, DelayedAnswerStillComesAndControlAnswersMeanwhile) {
  // Without a kind, the fault only delays the answer and leaves its content alone.
  fault({{"operation", "verificaConexion"}, {"delay_ms", 300}});
  // Written by the caller thread and read only after join(), so no lock is needed. The -1 remains
  // if no answer arrives.
  int status = -1;
  std::string body;
  std::thread caller([&] {
    // A client of its own, because the fixture's client is used from the main thread at the same
    // time.
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(20, 0);
    auto delayed = c.Post("/ws/ana", {{"SOAPAction", "/soap/action/query"}},
                     double_test::soap_request("verificaConexion", {{"usuario_id", "501"}}), "text/xml");
    if (delayed) {
      status = delayed->status;
      body = delayed->body;
    }
  });
  auto faults = client->Get("/control/faults");  // served while the other request waits
  ASSERT_TRUE(faults);
  EXPECT_EQ(json::parse(faults->body)["verificaConexion"]["delay_ms"], 300);
  caller.join();
  EXPECT_EQ(status, 200);
  EXPECT_EQ(Read(body).text(), "0");
}

TEST_F(DoubleServerTest, ControlInterfaceRecordsFaultsAndResets) {
  // The password holds characters that XML has to escape, so on the wire it looks different from
  // the stored one. Redaction has to cope with that form too.
  soap("/ws/ana", "login", {{"usuario", "ana"}, {"clave", "s3cr<t&pw"}, {"modulo", "Level 1_u1_l1"}});
  soap("/ws/ana", "registraTiempo", {{"usuario_id", "501"}, {"curso", "101"}, {"id_modulo", "10"}, {"id_unidad", "11"},
                                     {"paso", "1"}, {"nombre_paso", "2"}, {"Ttotal", "9"}});
  auto reqs = client->Get("/control/requests");
  ASSERT_TRUE(reqs);
  json list = json::parse(reqs->body);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["operation"], "login");
  EXPECT_EQ(list[0]["path"], "/ws/ana");
  EXPECT_EQ(list[1]["operation"], "registraTiempo");
  // A complete report draws no warnings.
  EXPECT_EQ(list[1]["warnings"].size(), 0u) << list[1]["warnings"].dump();
  bool soap_action = false;
  // Headers are recorded as name and value pairs. The list is searched, so the test does not
  // depend on their order.
  for (const json& h : list[0]["headers"]) soap_action |= h[0] == "SOAPAction" && h[1] == "/soap/action/query";
  EXPECT_TRUE(soap_action);
  // Searches for the part before the first escaped character, which is the same in the plain and
  // the escaped password.
  EXPECT_EQ(reqs->body.find("s3cr"), std::string::npos);

  auto state = client->Get("/control/state");
  ASSERT_TRUE(state);
  // Module id 10 is the first lesson, at index 1 behind the pretest, and the reported page 2 is
  // now its step list.
  EXPECT_EQ(json::parse(state->body)["children"][0]["modules"][1]["steps"], "2");
  EXPECT_EQ(state->body.find("s3cr"), std::string::npos);

  // In turn: an unknown operation, an unknown kind, no operation at all, and a negative delay.
  for (const json& bad : {json{{"operation", "dance"}}, json{{"operation", "login"}, {"kind", "explode"}},
                          json{{"kind", "no"}}, json{{"operation", "login"}, {"delay_ms", -1}}}) {
    auto r = client->Post("/control/fault", bad.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad.dump();
  }
  auto notjson = client->Post("/control/fault", "{{{", "application/json");
  ASSERT_TRUE(notjson);
  EXPECT_EQ(notjson->status, 400);

  // Gives the reset a fault to clear, next to the two recorded requests and the stored step. The
  // three checks below cover one of them each.
  fault({{"operation", "login"}, {"kind", "no"}});
  ASSERT_TRUE(client->Post("/control/reset", "", "application/json"));
  EXPECT_EQ(json::parse(client->Get("/control/requests")->body).size(), 0u);
  EXPECT_TRUE(json::parse(client->Get("/control/faults")->body).empty());
  EXPECT_EQ(json::parse(client->Get("/control/state")->body)["children"][0]["modules"][1]["steps"], "0");
}

TEST(DoubleServerBind, OnlyTheLoopbackAddressIsServed) {
  PlatformDouble logic(double_test::small_document(), "");
  DoubleServer server(logic);
  std::string error;
  // Even "localhost" is refused: the host has to be the literal address, not a name that resolves
  // to it.
  for (const char* host : {"0.0.0.0", "localhost", "::", "192.168.1.1", ""}) {
    EXPECT_EQ(server.bind(host, 0, error), -1) << host;
    EXPECT_NE(error.find("127.0.0.1"), std::string::npos);
  }
}

// A stop that comes before the serving loop runs (a signal right after the
// start, a test that is over at once) ends it all the same: the serving thread
// returns and can be joined, here whichever of the two comes first.
TEST(DoubleServerStop, AStopBeforeTheLoopRunsEndsIt) {
  PlatformDouble logic(double_test::small_document(), "");
  for (bool stopFirst : {true, false}) {
    // A new server for each order, since the previous one has already been stopped. The logic
    // object is shared by both rounds.
    DoubleServer server(logic);
    std::string error;
    ASSERT_GT(server.bind("127.0.0.1", 0, error), 0) << error;
    if (stopFirst) server.stop();
    std::thread serving([&] { server.run(); });
    // In this round the stop races with the new thread and may arrive before, during or after the
    // start of run().
    if (!stopFirst) server.stop();
    // If a stop got lost, this join would never return, so such an error shows up as a hanging
    // test.
    serving.join();
    EXPECT_FALSE(server.is_running());
  }
}

}  // namespace
}  // namespace platform_double
