// The real platform-double executable, started on an ephemeral loopback port:
// its command line, answers, control interface, faults and state file.
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/tools/double_process.h"
#include "tests/tools/double_test_support.h"
#include "tools/platform-double/platform_double.h"

namespace {

using double_test::DoubleProcess;
using double_test::Read;
using nlohmann::json;

// Fixture that runs the real executable once or more per test. GoogleTest builds a new fixture for
// each test, so `data` and `state` lie in a temporary folder of that test alone. Every `launch()`
// within one test passes the same two paths, so a later double picks up the progress an earlier
// one saved.
class DoubleExecutable : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dir.file("demo.json");
    state = dir.file("state.json");
    double_test::write_text(data, double_test::read_text(PLATFORM_DOUBLE_DEMO));
  }
  // Port 0 lets the system pick a free port, which `port()` then reports. A failed start is
  // recorded with EXPECT, since ASSERT cannot be used in a function that returns a value; the
  // caller still gets the object, with `port()` at -1.
  std::unique_ptr<DoubleProcess> launch(std::vector<std::string> extra = {}) {
    // `DoubleProcess` truncates its stderr file on start, so each launch gets its own
    // (stderr-1.txt, stderr-2.txt) and a restart does not wipe the earlier output.
    auto p = std::make_unique<DoubleProcess>(dir.file("stderr-" + std::to_string(++launches) + ".txt"));
    std::vector<std::string> args = {"--data", data, "--state", state, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_TRUE(p->start(args)) << p->first_line();
    return p;
  }
  // The result converts to false when no complete answer came, as under the refuse and drop
  // faults; check it before reading the body wherever that can happen.
  static httplib::Result post(int port, const std::string& path, const std::string& op,
                              const double_test::Params& params) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(20, 0);
    return c.Post(path.c_str(), {{"SOAPAction", "/soap/action/query"}}, double_test::soap_request(op, params),
                  "text/xml");
  }
  // Does not throw: no answer gives a null value, and a body that is not JSON gives a discarded
  // one.
  static json control_get(int port, const std::string& path) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get(path.c_str());
    return r ? json::parse(r->body, nullptr, false) : json();
  }
  // The ASSERTs here leave only this helper. The test is marked as failed but goes on after the
  // call.
  static void control_post(int port, const std::string& path, const json& body) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post(path.c_str(), body.dump(), "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }
  static std::string login(int port) {
    return Read(post(port, "/ws/demo", "login", {{"usuario", "demo"}, {"clave", "demo123"}, {"modulo", "Level 1_u1_l1"}})->body)
        .field(0);
  }

  double_test::TempDir dir;
  std::string data, state;
  int launches = 0;
};

TEST_F(DoubleExecutable, ServesTheDemoChildOnAnEphemeralPort) {
  auto d = launch({"--port-file", dir.file("port")});
  ASSERT_GT(d->port(), 0);
  // The port file holds the number and a newline, so a script can learn which port was picked.
  EXPECT_EQ(double_test::read_text(dir.file("port")), std::to_string(d->port()) + "\n");

  auto dirAnswer = post(d->port(), "/directory", "obtieneWSUsuario", {{"usuario", "demo"}});
  ASSERT_TRUE(dirAnswer);
  std::string endpoint = Read(dirAnswer->body).text();
  // The address handed out is built from the port really bound, not from the 0 on the command
  // line.
  EXPECT_EQ(endpoint, "http://127.0.0.1:" + std::to_string(d->port()) + "/ws/demo");

  EXPECT_EQ(login(d->port()), "1");
  EXPECT_EQ(Read(post(d->port(), "/ws/demo", "verificaConexion", {{"usuario_id", "501"}})->body).text(), "1");
  Read unit(post(d->port(), "/ws/demo", "obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", "Level 1_u1_pretest1"}})->body);
  ASSERT_TRUE(unit.ok);
  EXPECT_EQ(unit.field(3), "1");
  // Children are taken by position, as the client does: child 5 of the answer is the module list,
  // and its entry 0 is the pretest. A reordered answer fails here even if its names are right.
  pugi::xml_node pretest = Read::at(unit.at(5), 0);
  EXPECT_EQ(std::string(Read::at(pretest, 0).child_value()), "Level 1_u1_pretest1");
  EXPECT_EQ(std::string(Read::at(pretest, 4).child_value()), "1");

  json reqs = control_get(d->port(), "/control/requests");
  // Four SOAP calls were made: directory, login, verificaConexion, obtieneDatosModulo. The control
  // handlers do not go through `handle()`, so this query does not count itself.
  ASSERT_EQ(reqs.size(), 4u);
  EXPECT_EQ(reqs[1]["operation"], "login");
  EXPECT_NE(reqs[1]["body"].get<std::string>().find("<clave xsi:type=\"xsd:string\">[redacted]</clave>"),
            std::string::npos);

  EXPECT_EQ(d->stop(), 0);
  // `stop()` must come first: the rest of stdout is collected in `wait()`, and the log is complete
  // only once the process has ended.
  std::string out = d->all_output();
  // The password must be absent from the log as well as from the recorded requests.
  EXPECT_EQ(out.find("demo123"), std::string::npos) << out;
  EXPECT_NE(out.find("POST /ws/demo -> 200"), std::string::npos) << out;
}

TEST_F(DoubleExecutable, EachInjectedFaultReachesTheWire) {
  auto d = launch({"--quiet"});
  ASSERT_GT(d->port(), 0);
  ASSERT_EQ(login(d->port()), "1");
  struct Case {
    // What the client should see per fault. `answered` false means the HTTP call itself fails:
    // refuse shuts the socket, while drop announces the full length and sends only half of it.
    const char* kind;
    bool answered;
    int status;
    std::optional<std::string> text;  // the return text, when the answer is readable
  } cases[] = {{"refuse", false, 0, std::nullopt},  {"drop", false, 0, std::nullopt},
               {"http500", true, 500, std::nullopt}, {"malformed", true, 200, std::nullopt},
               {"empty", true, 200, std::nullopt},   {"no", true, 200, "0"},
               {"none", true, 200, "1"}};
  for (const auto& c : cases) {
    // The fault is set for one operation, and the control path is not touched by it, so the next
    // fault can be set while this one is active. The closing "none" row shows that normal answers
    // return.
    control_post(d->port(), "/control/fault", {{"operation", "verificaConexion"}, {"kind", c.kind}, {"delay_ms", 20}});
    auto r = post(d->port(), "/ws/demo", "verificaConexion", {{"usuario_id", "501"}});
    ASSERT_EQ(static_cast<bool>(r), c.answered) << c.kind;
    if (!r) continue;
    EXPECT_EQ(r->status, c.status) << c.kind;
    Read a(r->body);
    if (c.text) {
      EXPECT_EQ(a.text(), *c.text) << c.kind;
    } else if (c.status == 200) {
      // Status 200 alone proves nothing here: the body must have no return element at the position
      // where the client looks for it.
      EXPECT_FALSE(a.ok) << c.kind;
    }
  }
  // With a header placed before the body, reading by position lands in the wrong element. This
  // request brings the record to nine: one login, seven table rows and this one.
  control_post(d->port(), "/control/fault", {{"operation", "verificaConexion"}, {"kind", "header_first"}});
  Read headerFirst(post(d->port(), "/ws/demo", "verificaConexion", {{"usuario_id", "501"}})->body);
  EXPECT_EQ(std::string(headerFirst.doc.document_element().first_child().name()), "SOAP-ENV:Header");
  // Every attempt was recorded, the broken ones included.
  EXPECT_EQ(control_get(d->port(), "/control/requests").size(), 9u);
  EXPECT_EQ(d->stop(), 0);
}

TEST_F(DoubleExecutable, ProgressSurvivesARestart) {
  {
    // The inner scope ends the first double before the second starts, because two may not hold the
    // same state file.
    auto d = launch({"--quiet"});
    ASSERT_EQ(login(d->port()), "1");
    for (const char* page : {"1", "2", "5"})
      post(d->port(), "/ws/demo", "registraTiempo",
           {{"usuario_id", "501"}, {"curso", "101"}, {"id_modulo", "901"}, {"id_unidad", "11"}, {"paso", "1"},
            {"nombre_paso", page}, {"Ttotal", "30"}});
    httplib::Client c("127.0.0.1", d->port());
    // Sent directly because `post()` builds only flat parameters, while this report nests elements
    // under `datos`. It carries 14 questions, 12 of them answered correctly, for module 900, which
    // must then show as passed.
    auto ev = c.Post("/ws/demo", {{"SOAPAction", "/soap/action/query"}},
                     double_test::evaluation_request("501", "900", double_test::questions(14, 12)), "text/xml");
    ASSERT_TRUE(ev);
    EXPECT_EQ(d->stop(), 0);
  }
  auto d = launch({"--quiet"});
  json st = control_get(d->port(), "/control/state");
  const json& demo = st["children"][0];
  EXPECT_EQ(demo["modules"][1]["steps"], "1,2,5");
  EXPECT_EQ(demo["modules"][0]["passed"], "1");
  EXPECT_EQ(demo["evaluations"].size(), 1u);
  // No login was made in this run, so the answer "1" rests on what the state file kept.
  EXPECT_EQ(Read(post(d->port(), "/ws/demo", "verificaConexion", {{"usuario_id", "501"}})->body).text(), "1");
  Read unit(post(d->port(), "/ws/demo", "obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", "Level 1_u1_l1"}})->body);
  EXPECT_EQ(std::string(Read::at(Read::at(unit.at(5), 1), 9).child_value()), "1,2,5");
  EXPECT_EQ(d->stop(), 0);
  // --fresh forgets the state file and starts from the data file.
  auto again = launch({"--quiet", "--fresh"});
  EXPECT_EQ(control_get(again->port(), "/control/state")["children"][0]["modules"][1]["steps"], "0");
  EXPECT_EQ(again->stop(), 0);
}

// Killed in the middle of a burst of reports (compactions of the state file
// among them), the double leaves files from which it starts again with every
// report it answered.
TEST_F(DoubleExecutable, AKillDuringABurstKeepsEveryAnsweredReport) {
  auto d = launch({"--quiet"});
  ASSERT_EQ(login(d->port()), "1");
  constexpr int kSenders = 8, kMaxEach = 2000, kKillAfter = 1600;
  // Each sender appends only to its own inner vector, and the outer one is sized beforehand, so
  // these need no lock. `total` is shared and does.
  std::vector<std::vector<std::string>> answered(kSenders);
  std::mutex m;
  std::condition_variable enough;
  int total = 0;
  auto sender = [&](int s) {
    httplib::Client c("127.0.0.1", d->port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    for (int n = 0; n < kMaxEach; ++n) {
      // Unique per report, such as "3-17" for sender 3's report 17. It travels in `Ttotal`, so
      // each report can be found again in the saved state.
      const std::string mark = std::to_string(s) + "-" + std::to_string(n);
      auto r = c.Post("/ws/demo", {{"SOAPAction", "/soap/action/query"}},
                      double_test::soap_request("registraTiempo", {{"usuario_id", "501"}, {"curso", "101"},
                                                                   {"id_modulo", "901"}, {"id_unidad", "11"},
                                                                   {"paso", "1"}, {"nombre_paso", "3"}, {"Ttotal", mark}}),
                      "text/xml");
      if (!r || Read(r->body).field(0) != "1") return;  // killed
      // Noted only after the answer "1" has arrived. A report in flight at the kill is not
      // counted, whether or not it was saved.
      answered[s].push_back(mark);
      std::lock_guard lock(m);
      if (++total == kKillAfter) enough.notify_all();
    }
  };
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) senders.emplace_back(sender, s);
  {
    std::unique_lock lock(m);
    // The senders could make 16000 reports in all, so at 1600 they are still busy and the kill
    // lands amid writes.
    enough.wait(lock, [&] { return total >= kKillAfter; });
  }
  d->kill();
  // The kill makes the pending posts fail, which ends the senders. Joining them first allows
  // `answered` and `total` to be read without the lock.
  for (auto& t : senders) t.join();

  // The first snapshot is written by a compaction on its own thread, so a kill
  // may come before there is one; a state file that is there is whole.
  std::string error;
  if (std::filesystem::exists(state)) {
    EXPECT_TRUE(platform_double::load_document_file(state, error)) << error;
  }
  auto again = launch({"--quiet"});
  json st = control_get(again->port(), "/control/state");
  std::set<std::string> kept;
  for (const json& t : st["children"][0]["times"]) kept.insert(t["Ttotal"].get<std::string>());
  int missing = 0;
  // The check goes one way: each answered mark must be in the state, while extra saved marks are
  // accepted.
  for (const auto& marks : answered)
    for (const auto& mark : marks) missing += kept.count(mark) == 0;
  EXPECT_EQ(missing, 0) << "of " << total << " answered reports";
  EXPECT_EQ(again->stop(), 0);
  // Temporary files that the kill may have left must be gone after the next run.
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

// A second double where one already runs: on its port, or on its state file
// (as the demo script started twice gives). It refuses to start, says why,
// and leaves the first one and its progress alone.
TEST_F(DoubleExecutable, ASecondDoubleOnTheSamePortOrStateFileRefusesToStart) {
  auto first = launch({"--quiet"});
  ASSERT_EQ(login(first->port()), "1");
  auto report = [](int port, const std::string& mark) {
    return Read(post(port, "/ws/demo", "registraTiempo",
                     {{"usuario_id", "501"}, {"curso", "101"}, {"id_modulo", "901"}, {"id_unidad", "11"},
                      {"paso", "1"}, {"nombre_paso", "3"}, {"Ttotal", mark}})->body)
        .field(0);
  };
  ASSERT_EQ(report(first->port(), "before"), "1");
  // The first row has a state file of its own, so only the port clashes; the others take port 0,
  // so only the state file does.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"same port", {"--data", data, "--state", dir.file("other.json"), "--port", std::to_string(first->port())},
       "127.0.0.1:" + std::to_string(first->port()) + ": the port is in use"},
      {"same state file", {"--data", data, "--state", state, "--port", "0"},
       state + ": the state file is in use by another platform-double"},
      // --fresh would remove the first one's progress: refused before anything is removed.
      {"same state file, fresh", {"--data", data, "--state", state, "--port", "0", "--fresh"},
       state + ": the state file is in use by another platform-double"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleProcess second(dir.file("second.txt"));
    if (second.start(c.args)) {
      ADD_FAILURE() << "a second double started: " << second.first_line();
      second.stop();
      continue;
    }
    // `wait()` also collects the remaining output, so it has to precede the checks on
    // `all_output()`. Status 1 is a failed start; a bad command line gives 2.
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.all_output().find(c.says), std::string::npos) << second.all_output();
    EXPECT_EQ(second.all_output().find("listening on"), std::string::npos);
  }
  // The first one answers every request still, and its report was kept.
  for (int n = 0; n < 20; ++n) ASSERT_EQ(report(first->port(), "after-" + std::to_string(n)), "1");
  EXPECT_EQ(first->stop(), 0);
  // Once it has ended, its state file may be taken again.
  auto next = launch({"--quiet"});
  const json st = control_get(next->port(), "/control/state");
  std::set<std::string> kept;
  for (const json& t : st["children"][0]["times"]) kept.insert(t["Ttotal"].get<std::string>());
  // One report from before the refused starts and the last one after them: neither may be lost.
  EXPECT_EQ(kept.count("before"), 1u);
  EXPECT_EQ(kept.count("after-19"), 1u);
  EXPECT_EQ(next->stop(), 0);
}

TEST_F(DoubleExecutable, RefusesBadCommandLinesAndData) {
  struct Case {
    std::vector<std::string> args;
    // 2 for a command line that is refused, 1 for data that cannot be loaded.
    int code;
    std::string says;
  } cases[] = {
      {{"--data", "DATA", "--host", "0.0.0.0"}, 2, "only 127.0.0.1"},
      {{"--data", "DATA", "--port", "70000"}, 2, "--port"},
      {{"--port", "0"}, 2, "--data is required"},
      {{"--data", "BAD", "--state", "STATE", "--port", "0"}, 1, "children[0].password: missing"},
      {{"--data", "/nonexistent/x.json", "--state", "STATE"}, 1, "cannot be read"},
  };
  double_test::write_text(dir.file("bad.json"), R"({"children": [{"user": "x", "id": "1"}]})");
  // Taken by value, so the placeholders DATA, BAD and STATE are replaced in a copy by paths known
  // only once the fixture has its folder.
  for (auto c : cases) {
    for (auto& a : c.args) {
      if (a == "DATA") a = data;
      if (a == "BAD") a = dir.file("bad.json");
      if (a == "STATE") a = state;
    }
    DoubleProcess p(dir.file("err.txt"));
    // `start()` returns false because stdout closes without the "listening on" line; the reason is
    // then looked for in the whole output, stderr included.
    EXPECT_FALSE(p.start(c.args));
    EXPECT_EQ(p.wait(), c.code) << c.says;
    EXPECT_NE(p.all_output().find(c.says), std::string::npos) << p.all_output();
    EXPECT_EQ(p.all_output().find("listening on"), std::string::npos);
  }
}

}  // namespace
