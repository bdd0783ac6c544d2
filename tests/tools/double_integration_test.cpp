// The real platform client on the libcurl backend against the started double:
// a child's whole round (directory, login, check, module data, time report,
// evaluation report, logout), then every injected fault with the outcome the
// client gives it.
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/envelope.h"
#include "platform/platform_client.h"
#include "platform/records.h"
#include "runtime/backends/curl_http.h"
#include "runtime/event_queue.h"
#include "tests/tools/double_process.h"
#include "tests/tools/double_test_support.h"

namespace {

using nlohmann::json;
using platform::Outcome;

// Each test gets its own double process, temporary folder, state file and port, so a login, report
// or fault left by one test cannot reach the next. Requests under test go through run() and the
// real client; fault() and control() talk to the same process over a separate httplib connection,
// which keeps them independent of the code being tested.
class ClientAgainstDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dir.file("demo.json");
    // The double gets a copy of the demo document, so whatever it does with its data file stays in
    // the temporary folder.
    double_test::write_text(data, double_test::read_text(PLATFORM_DOUBLE_DEMO));
    process = std::make_unique<double_test::DoubleProcess>(dir.file("stderr.txt"));
    // Port 0 lets the system pick a free port, and start() learns it from the first line the
    // process prints. A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(process->start({"--data", data, "--state", dir.file("state.json"), "--port", "0", "--quiet"}))
        << process->first_line();
    base = "http://127.0.0.1:" + std::to_string(process->port());
    endpoint = base + "/ws/demo";
  }
  void TearDown() override {
    if (process) {
      // stop() sends SIGTERM and gives -1 when a signal ended the process, so 0 means that the
      // double handled the signal and left by itself.
      EXPECT_EQ(process->stop(), 0);
    }
  }

  // Sends one call and turns the loop (poll, drain) until its handler ran;
  // the bound only keeps a broken build from hanging.
  platform::CallResult run(const std::string& url, const std::string& body) {
    // Declared before the call because the handler writes to it by reference: locals are destroyed
    // in reverse order, so it outlives the call object.
    std::optional<platform::CallResult> got;
    auto call = client.call(url, body, [&](const platform::CallResult& r) { got = r; });
    // With at least 1 ms of sleep per turn, 60000 turns allow a minute or more before the test
    // gives up.
    for (int i = 0; i < 60000 && !got; ++i) {
      http.poll();
      events.drain();
      if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(got.has_value()) << "no outcome for " << url;
    // Without an outcome the caller gets a default result, after the failure above has been
    // recorded.
    return got.value_or(platform::CallResult{});
  }
  platform::CallResult check() { return run(endpoint, platform::envelopeVerificaConexion("501")); }
  // The ASSERTs only leave this helper; the calling test goes on with the failure recorded.
  void fault(const json& j) {
    httplib::Client c("127.0.0.1", process->port());
    auto r = c.Post("/control/fault", j.dump(), "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }
  // Gives a null value when no answer came and a discarded one when the body is not JSON; it does
  // not throw on bad text.
  json control(const std::string& path) {
    httplib::Client c("127.0.0.1", process->port());
    auto r = c.Get(path.c_str());
    return r ? json::parse(r->body, nullptr, false) : json();
  }
  platform::UnitRecord unit() {
    auto r = run(endpoint, platform::envelopeObtieneDatosModulo("501", "Level 1_u1_l1"));
    EXPECT_EQ(r.outcome, Outcome::Success);
    return r.answer.readable() ? platform::readUnitRecord(*r.answer.returnElement) : platform::UnitRecord{};
  }
  // The result points into u's own list, so it is valid only until u is assigned again or
  // destroyed. The loop does not stop at a match: if a code occurred twice, the last record would
  // win.
  static const platform::ModuleRecord* module(const platform::UnitRecord& u, const std::string& code) {
    if (!u.modulos) return nullptr;
    const platform::ModuleRecord* found = nullptr;
    for (const auto& m : *u.modulos)
      if (platform::equalsText(m.cod_modulo, code)) found = &m;
    return found;
  }

  double_test::TempDir dir;
  std::string data, base, endpoint;
  // Declared after dir, so the process is gone before the folder that holds its files.
  std::unique_ptr<double_test::DoubleProcess> process;
  // The order of these three matters: the HTTP client is built on the queue, and the platform
  // client on both, so they must be declared in this order and are destroyed in the opposite one.
  rt::EventQueue events;
  rt::CurlHttpClient http{events};
  platform::PlatformClient client{http, events};
};

TEST_F(ClientAgainstDouble, AChildsRoundFromLoginToReports) {
  auto dirAnswer = run(base + "/directory", platform::envelopeObtieneWSUsuario("demo"));
  ASSERT_EQ(dirAnswer.outcome, Outcome::Success);
  EXPECT_EQ(dirAnswer.answer.returnText(), endpoint);
  auto unknown = run(base + "/directory", platform::envelopeObtieneWSUsuario("nadie"));
  EXPECT_TRUE(platform::equalsText(unknown.answer.returnText(), "0"));

  // A wrong password is still Outcome::Success, since the outcome tells only that an answer
  // arrived and could be read; the refusal is in the record.
  auto refused = run(endpoint, platform::envelopeLogin("demo", "demo124", "Level 1_u1_l1"));
  ASSERT_EQ(refused.outcome, Outcome::Success);
  auto no = platform::readLoginRecord(*refused.answer.returnElement);
  ASSERT_TRUE(no);
  EXPECT_FALSE(no->accepted());
  EXPECT_EQ(platform::textOr(no->mensaje), "Usuario o clave incorrectos, intenta otra vez.");

  auto login = run(endpoint, platform::envelopeLogin("demo", "demo123", "Level 1_u1_l1"));
  ASSERT_EQ(login.outcome, Outcome::Success);
  auto rec = platform::readLoginRecord(*login.answer.returnElement);
  ASSERT_TRUE(rec);
  EXPECT_TRUE(rec->accepted());
  // The same field that held the refusal text above carries the child's id after an accepted
  // login.
  EXPECT_EQ(platform::textOr(rec->mensaje), "501");
  EXPECT_EQ(platform::textOr(rec->nombreApellido), "Demo Alumno");
  EXPECT_TRUE(platform::isOne(rec->mensajeFlag));
  EXPECT_NE(platform::textOr(rec->contenidoMensaje).find("<b>"), std::string::npos);
  EXPECT_TRUE(platform::isOne(rec->vozFlag));
  EXPECT_EQ(platform::textOr(rec->vozUrl), base + "/voice");

  EXPECT_TRUE(platform::isOne(check().answer.returnText()));

  platform::UnitRecord u = unit();
  EXPECT_EQ(platform::textOr(u.curso), "101");
  EXPECT_TRUE(platform::isOne(u.cursar_unidad));
  ASSERT_TRUE(u.modulos);
  EXPECT_EQ(u.modulos->size(), 17u);
  const auto* pretest = module(u, "Level 1_u1_pretest1");
  ASSERT_NE(pretest, nullptr);
  EXPECT_TRUE(platform::isOne(pretest->cursar_modulo));
  const auto* l1 = module(u, "Level 1_u1_l1");
  ASSERT_NE(l1, nullptr);
  EXPECT_TRUE(platform::isOne(l1->cursar_modulo));
  EXPECT_EQ(platform::StepList::count(l1->modulo_pasos), 0u);
  EXPECT_FALSE(platform::isOne(module(u, "Level 1_u1_l2")->cursar_modulo));

  // Page 2 is reported before page 1, so the answer "1,2" shows that the list comes back in page
  // order and not in order of arrival.
  for (const char* page : {"2", "1"}) {
    platform::TimeReport t{"501", "101", "901", "11", "1", page, "42"};
    auto r = run(endpoint, platform::envelopeRegistraTiempo(t));
    ASSERT_EQ(r.outcome, Outcome::Success);
    if (std::string(page) == "1") {
      EXPECT_EQ(platform::readStepListAnswer(*r.answer.returnElement), "1,2");
    }
  }

  platform::EvaluationReport ev;
  ev.usuario_id = "501";
  ev.curso = "101";
  ev.id_unidad = "11";
  ev.id_modulo = "900";
  ev.id_unidad_modulo = "1900";
  ev.fecha_ini = "05-03-2024";
  ev.hora_ini = "09:15:00";
  ev.tiempo_total = "00:02:10";
  // Questions 1 to 11 are right and 12 to 14 wrong, which must agree with the totals 11 and 3 set
  // below. Question 3 has characters that XML must escape; its title is compared again in the
  // double's state.
  for (int i = 1; i <= 14; ++i) {
    bool right = i <= 11;
    ev.preguntas.push_back({std::to_string(i), i == 3 ? "Fish & <chips>" : "Q" + std::to_string(i), "Imagen 2",
                            right ? "Imagen 2" : "Imagen 4", right ? "Correcta" : "Incorrecta"});
  }
  ev.respuestas_correctas = 11;
  ev.respuestas_incorrectas = 3;
  auto evr = run(endpoint, platform::envelopeRegistraEvaluacion(ev));
  ASSERT_EQ(evr.outcome, Outcome::Success);
  platform::TimeReport quizTime{"501", "101", "900", "11", "1", "evaluacion", "130"};
  EXPECT_EQ(run(endpoint, platform::envelopeRegistraTiempo(quizTime)).outcome, Outcome::Success);

  // The menus now show the progress.
  u = unit();
  EXPECT_EQ(platform::StepList::text(module(u, "Level 1_u1_l1")->modulo_pasos), "1,2");
  // Looked up again because assigning u replaced the records that the earlier pointers referred
  // to.
  pretest = module(u, "Level 1_u1_pretest1");
  EXPECT_TRUE(platform::isOne(pretest->modulo_cursado));
  EXPECT_TRUE(platform::isOne(pretest->modulo_aprobado));
  EXPECT_TRUE(platform::isZero(pretest->cursar_modulo));

  json st = control("/control/state");
  const json& kept = st["children"][0]["evaluations"][0];
  EXPECT_EQ(kept["right_answers"], 11);
  EXPECT_EQ(kept["questions"][2]["titulo_pregunta"], "Fish & <chips>");
  EXPECT_EQ(kept["preguntas"]["total_preguntas"], "14");

  EXPECT_TRUE(platform::isOne(run(endpoint, platform::envelopeCerrarSesion("501")).answer.returnText()));
  EXPECT_TRUE(platform::isZero(check().answer.returnText()));

  // Every request the client sent kept to the platform's conventions, and the
  // password never reached the double's record.
  json reqs = control("/control/requests");
  // Two directory calls, two logins, two checks, two unit reads, three time reports, one
  // evaluation and one logout make 13; the /control requests are not among them.
  ASSERT_EQ(reqs.size(), 13u);
  for (const json& r : reqs) {
    EXPECT_TRUE(r["warnings"].empty()) << r["operation"] << ": " << r["warnings"].dump();
    EXPECT_EQ(r["body"].get<std::string>().find("demo123"), std::string::npos);
  }
}

// The login comes first so that an undisturbed check answers "1". That makes the "0" of the "no"
// fault distinguishable, and the last case shows that a short delay alone changes nothing.
TEST_F(ClientAgainstDouble, EachInjectedFaultTakesItsOutcome) {
  run(endpoint, platform::envelopeLogin("demo", "demo123", "Level 1_u1_l1"));
  struct Case {
    json fault;
    Outcome outcome;
    const char* text;  // the return text when the outcome is Success
  } cases[] = {
      {{{"kind", "refuse"}}, Outcome::TransportFailure, nullptr},
      {{{"kind", "drop"}}, Outcome::TransportFailure, nullptr},
      {{{"kind", "http500"}}, Outcome::TransportFailure, nullptr},
      {{{"kind", "malformed"}}, Outcome::Unreadable, nullptr},
      {{{"kind", "empty"}}, Outcome::Unreadable, nullptr},
      {{{"kind", "header_first"}}, Outcome::Unreadable, nullptr},
      {{{"kind", "no"}}, Outcome::Success, "0"},
      {{{"kind", "none"}, {"delay_ms", 200}}, Outcome::Success, "1"},
  };
  for (auto& c : cases) {
    json f = c.fault;
    f["operation"] = "verificaConexion";
    fault(f);
    auto r = check();
    EXPECT_EQ(r.outcome, c.outcome) << f.dump() << " gave " << platform::outcomeName(r.outcome);
    if (c.text && r.outcome == Outcome::Success) {
      EXPECT_EQ(platform::textOr(r.answer.returnText()), c.text);
    }
  }
  // A platform that answers later than the client waits takes the transport failure.
  http.setTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
  // The 5000 ms delay exceeds both limits just set, 2000 and 300 ms. They are shortened only now,
  // so the cases above ran with the client's own defaults.
  fault({{"operation", "verificaConexion"}, {"kind", "none"}, {"delay_ms", 5000}});
  EXPECT_EQ(check().outcome, Outcome::TransportFailure);
}

}  // namespace
