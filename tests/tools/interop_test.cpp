// Our client against a SOAP stack none of us wrote (the npm soap package, see
// tests/interop/server.js): the requests it sends are taken as sent (headers,
// namespaces, typing, escaping, nested report), and its answers, in that
// stack's own prefixes with an XML declaration, are read by position.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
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

// Looks through PATH for an executable called node. With "/usr/bin:/bin" it tries "/usr/bin/node"
// (start 0, end 8), then "/bin/node" (start 9, end 13); start becomes 14, past the length of 13,
// and the loop ends.
bool node_available() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  for (std::size_t start = 0; start <= p.size();) {
    std::size_t end = p.find(':', start);
    // The last entry has no colon behind it and runs to the end of the string.
    if (end == std::string::npos) end = p.size();
    if (::access((p.substr(start, end - start) + "/node").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Connects the real client, over curl, to a node process that runs the foreign SOAP server. Where
// node or the npm package is absent, the tests are skipped and do not fail.
class ClientAgainstForeignSoap : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!node_available()) GTEST_SKIP() << "node is not installed";
    if (!std::filesystem::exists(std::string(INTEROP_DIR) + "/node_modules/soap"))
      GTEST_SKIP() << "run npm ci in tests/interop first";
    // Created only after both skips, so a skipped test has no process to stop.
    server = std::make_unique<double_test::DoubleProcess>(dir.file("node.txt"), "node", INTEROP_DIR);
    ASSERT_TRUE(server->start({"server.js"})) << server->first_line() << server->all_output();
    // The port is known only once the server has started, so the addresses are put together here.
    base = "http://127.0.0.1:" + std::to_string(server->port());
    endpoint = base + "/ws";
  }
  void TearDown() override {
    // TearDown also runs after a skip, when no server was created.
    if (server) {
      server->stop();
    }
  }
  // Turns the asynchronous call into a blocking one. The callback stores a copy of the result in
  // got, and the loop drives the HTTP client and the event queue until that happens. After 60000
  // rounds, at least a minute, it gives up, records a failure and returns an empty result.
  platform::CallResult run(const std::string& body) {
    std::optional<platform::CallResult> got;
    auto call = client.call(endpoint, body, [&](const platform::CallResult& r) { got = r; });
    for (int i = 0; i < 60000 && !got; ++i) {
      // Nothing else in this fixture drives the transfer or the queue, so without these two calls
      // the callback would not come.
      http.poll();
      events.drain();
      if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(got.has_value());
    return got.value_or(platform::CallResult{});
  }

  double_test::TempDir dir;
  std::unique_ptr<double_test::DoubleProcess> server;
  std::string base, endpoint;
  // The order of declaration matters: the HTTP client is built on the queue, and the platform
  // client on both. Destruction runs the other way round.
  rt::EventQueue events;
  rt::CurlHttpClient http{events};
  platform::PlatformClient client{http, events};
};

TEST_F(ClientAgainstForeignSoap, RequestsAreTakenAsSentAndAnswersReadByPosition) {
  auto dirAnswer = run(platform::envelopeObtieneWSUsuario("ana"));
  ASSERT_EQ(dirAnswer.outcome, Outcome::Success) << dirAnswer.answer.body();
  EXPECT_EQ(dirAnswer.answer.returnText(), endpoint);
  // This stack puts an XML declaration in front of its answers, so the client has to read past it.
  EXPECT_EQ(dirAnswer.answer.body().rfind("<?xml", 0), 0u);

  auto login = run(platform::envelopeLogin("ana", "p<w&d", "Level 1_u1_l1"));
  // Fatal, because the return element is dereferenced next.
  ASSERT_EQ(login.outcome, Outcome::Success);
  auto rec = platform::readLoginRecord(*login.answer.returnElement);
  ASSERT_TRUE(rec);
  EXPECT_TRUE(rec->accepted());
  // This value serves as the user id in the calls that follow.
  EXPECT_EQ(platform::textOr(rec->mensaje), "77");
  // The ampersand here and the tags in the next check must arrive decoded, as plain text.
  EXPECT_EQ(platform::textOr(rec->colegio), "Escuela & Co");
  EXPECT_EQ(platform::textOr(rec->contenidoMensaje), "<b>hola</b>");
  EXPECT_TRUE(platform::isZero(rec->vozFlag));

  EXPECT_TRUE(platform::isOne(run(platform::envelopeVerificaConexion("77")).answer.returnText()));

  auto unitAnswer = run(platform::envelopeObtieneDatosModulo("77", "Level 1_u1_l1"));
  ASSERT_EQ(unitAnswer.outcome, Outcome::Success);
  platform::UnitRecord u = platform::readUnitRecord(*unitAnswer.answer.returnElement);
  EXPECT_EQ(platform::textOr(u.curso), "5");
  EXPECT_TRUE(platform::isOne(u.cursar_unidad));
  ASSERT_TRUE(u.modulos);
  ASSERT_EQ(u.modulos->size(), 2u);
  EXPECT_EQ(platform::textOr((*u.modulos)[0].cod_modulo), "Level 1_u1_l1");
  // The step list arrives as one text, and count() gives the number of steps in it.
  EXPECT_EQ(platform::StepList::count((*u.modulos)[0].modulo_pasos), 3u);
  EXPECT_TRUE(platform::isOne((*u.modulos)[0].cursar_modulo));

  // Filled by position, so the values depend on the order of the fields in TimeReport.
  platform::TimeReport t{"77", "5", "31", "6", "1", "3", "25"};
  auto time = run(platform::envelopeRegistraTiempo(t));
  ASSERT_EQ(time.outcome, Outcome::Success);
  EXPECT_EQ(platform::readStepListAnswer(*time.answer.returnElement), "1,3");

  platform::EvaluationReport ev;
  ev.usuario_id = "77";
  ev.curso = "5";
  ev.id_unidad = "6";
  ev.id_modulo = "32";
  ev.id_unidad_modulo = "932";
  ev.fecha_ini = "05-03-2024";
  ev.hora_ini = "09:15:00";
  ev.tiempo_total = "00:01:10";
  ev.respuestas_correctas = 1;
  // The single question is a right one, matching the count of 1 set above. Its title holds
  // characters that need escaping, to test them inside the nested report.
  ev.preguntas.push_back({"1", "Cat & <dog>", "Imagen 1", "Imagen 1", "Correcta"});
  EXPECT_EQ(run(platform::envelopeRegistraEvaluacion(ev)).outcome, Outcome::Success);
  EXPECT_TRUE(platform::isOne(run(platform::envelopeCerrarSesion("77")).answer.returnText()));

  // What the foreign stack received and how it understood it.
  httplib::Client c("127.0.0.1", server->port());
  auto logAnswer = c.Get("/log");
  ASSERT_TRUE(logAnswer);
  json log = json::parse(logAnswer->body);
  std::vector<std::string> ops;
  std::vector<json> raws;
  json loginArgs, evalArgs;
  // The log mixes two sorts of entry: "raw" ones with the request as it was received, and
  // "operation" ones with the arguments as the stack understood them.
  for (const json& e : log) {
    if (e.contains("raw")) raws.push_back(e);
    if (e.contains("operation")) {
      ops.push_back(e["operation"]);
      if (e["operation"] == "login") loginArgs = e["args"];
      if (e["operation"] == "registraEvaluacion") evalArgs = e["raw_args"];
    }
  }
  // Comparing the whole list checks the order and also that no call was repeated or lost.
  EXPECT_EQ(ops, (std::vector<std::string>{"obtieneWSUsuario", "login", "verificaConexion", "obtieneDatosModulo",
                                            "registraTiempo", "registraEvaluacion", "cerrarSesion"}));
  // The password is back in its original form after the client's escaping and the foreign stack's
  // parsing.
  EXPECT_EQ(loginArgs["clave"], "p<w&d");
  EXPECT_EQ(loginArgs["modulo"], "Level 1_u1_l1");
  EXPECT_EQ(evalArgs["datos"]["preguntas"]["pregunta"]["titulo_pregunta"], "Cat & <dog>");
  EXPECT_EQ(evalArgs["datos"]["datos_usuario"]["id_unidad_modulo"], "932");

  ASSERT_EQ(raws.size(), 7u);
  for (const json& r : raws) {
    int types = 0, actions = 0;
    const json& h = r["headers"];
    // Headers come as one flat list of name, value, name, value, hence the step of two. The i + 1
    // bound keeps the value index inside the list.
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
      std::string name = h[i];
      // HTTP header names are not case-sensitive. The cast to unsigned char is needed because
      // tolower is undefined for negative values.
      for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (name == "content-type") {
        ++types;
        EXPECT_EQ(h[i + 1], "text/xml");
      }
      if (name == "soapaction") {
        ++actions;
        EXPECT_EQ(h[i + 1], "/soap/action/query");
      }
    }
    // The value checks in the loop would pass unnoticed if a header were absent. The counts demand
    // each of the two headers exactly once.
    EXPECT_EQ(types, 1);
    EXPECT_EQ(actions, 1);
    std::string body = r["raw"];
    // Searched as raw text, because a parser would hide which prefixes and attributes were really
    // written.
    for (const char* want : {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"",
                             "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"", "xmlns:urn=\"urn:wssIxo\"",
                             "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                             "xsi:type=\"xsd:string\"", "<soapenv:Header", "<soapenv:Body>"})
      EXPECT_NE(body.find(want), std::string::npos) << want << " in\n" << body;
    // Unlike the answers, the requests must not begin with an XML declaration.
    EXPECT_NE(body.rfind("<?xml", 0), 0u);
  }
  // Entry 1 is the login, second in the order of calls. On the wire, "p<w&d" has to appear in its
  // escaped form.
  EXPECT_NE(raws[1]["raw"].get<std::string>().find("p&lt;w&amp;d"), std::string::npos);
}

}  // namespace
