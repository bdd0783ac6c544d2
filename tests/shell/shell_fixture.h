#pragma once
// The real shell package on a headless stage, with the scripted transport,
// a recording mixer, browser opener and exit, and test movies that call the
// host from their frame scripts and clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "runtime/browser.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"
#include "shell/shell.h"
#include "tests/shell/content_dir.h"

namespace shelltest {

// ---- answers as the platform sends them

inline std::string soap(const std::string& op, const std::string& ret) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"urn:wssIxo\">"
         "<soapenv:Body><ns1:" + op + "Response>" + ret + "</ns1:" + op + "Response></soapenv:Body></soapenv:Envelope>";
}
inline std::string escapeXml(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}
inline std::string returnText(const std::string& op, const std::string& text) {
  return soap(op, "<return>" + escapeXml(text) + "</return>");
}

inline const std::string kEndpoint = "https://colegio.example/ws/ixo";

struct Login {
  std::string valida = "1";
  std::string id = "77";
  std::string nombre = "Ana Rojas";
  std::string colegio = "Escuela Los Andes";
  std::string mensajeFlag = "0";
  std::string mensaje;
  std::string vozFlag = "0";
  std::string vozUrl = "https://voz.example/grabar";
};
inline std::string loginAnswer(const Login& l) {
  return soap("login", "<return><valida>" + escapeXml(l.valida) + "</valida><mensaje>" + escapeXml(l.id) +
                           "</mensaje><datos><nombre>" + escapeXml(l.nombre) + "</nombre><colegio>" +
                           escapeXml(l.colegio) + "</colegio><m>" + escapeXml(l.mensajeFlag) + "</m><c>" +
                           escapeXml(l.mensaje) + "</c><v>" + escapeXml(l.vozFlag) + "</v><u>" +
                           escapeXml(l.vozUrl) + "</u></datos></return>");
}

// A module record; a field left as "\x01" is absent from the answer.
struct Module {
  std::string cod, id = "1", idUnidadModulo = "2", tipo = "leccion", cursar = "0", cursado = "0",
                   puntaje = "0", total = "12", aprobado = "0", pasos = "\x01";
};
// The pretest's module record as the main menu reads it.
inline Module pretest(std::string cursar, std::string cursado = "0", std::string aprobado = "0") {
  Module m;
  m.cod = "Level 1_u1_pretest1";
  m.id = "900";
  m.idUnidadModulo = "1900";
  m.cursar = std::move(cursar);
  m.cursado = std::move(cursado);
  m.aprobado = std::move(aprobado);
  return m;
}

inline std::string moduleXml(const Module& m) {
  std::string x = "<item><cod_modulo>" + escapeXml(m.cod) + "</cod_modulo><id_modulo>" + escapeXml(m.id) +
                  "</id_modulo><id_unidad_modulo>" + escapeXml(m.idUnidadModulo) + "</id_unidad_modulo><tipo>" +
                  escapeXml(m.tipo) + "</tipo><cursar>" + escapeXml(m.cursar) + "</cursar><cursado>" +
                  escapeXml(m.cursado) + "</cursado><p>" + m.puntaje + "</p><t>" + m.total + "</t><aprobado>" +
                  escapeXml(m.aprobado) + "</aprobado>";
  if (m.pasos != "\x01") x += "<pasos>" + escapeXml(m.pasos) + "</pasos>";
  return x + "</item>";
}
struct Unit {
  std::string curso = "101", idUnidad = "11", libre = "0", cursar = "1", post = "0";
  bool withList = true;
  std::vector<Module> modules;
};
inline std::string unitAnswer(const Unit& u) {
  std::string x = "<return><curso>" + escapeXml(u.curso) + "</curso><id_unidad>" + escapeXml(u.idUnidad) +
                  "</id_unidad><libre>" + escapeXml(u.libre) + "</libre><cursar>" + escapeXml(u.cursar) +
                  "</cursar><post>" + u.post + "</post>";
  if (u.withList) {
    x += "<modulos>";
    for (const auto& m : u.modules) x += moduleXml(m);
    x += "</modulos>";
  }
  return soap("obtieneDatosModulo", x + "</return>");
}

// ---- a test engine for the small movies in tests/shell/packages

// tables: {"frames": {"3": "goMovie L1P2"}}: the call runs when the movie's
// main timeline enters that frame. Behaviour "shelltest.call" with params
// {"call": "exitMovie", "tag": "L1P1"} does the same on a click.
void registerTestMovies(rt::BehaviourRegistry& registry, platform::Context& context, std::vector<std::string>& log);

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // Plays the opening to the login frame.
  void toLogin();
  // Types into the login fields and presses the login button.
  void typeLogin(const std::string& user, const std::string& pass);
  // The whole accepted chain, up to the main menu's module request (answered when a unit is given).
  void loginToMain(const Login& login = Login{});
  // From the main menu to the unit menu with this answer, rows set (frame 451).
  void toUnitMenu(const Unit& unit);

  // Answers the newest request.
  void answer(const std::string& body, int status = 200);
  void failLast();
  std::size_t sent() const { return http.requests().size(); }
  const rt::FakeHttpClient::Request& request(std::size_t i) const { return http.requests().at(i); }
  // The operation element's name of a request body ("login").
  static std::string operation(const rt::FakeHttpClient::Request& r);
  // A parameter's text in a request body.
  static std::string param(const rt::FakeHttpClient::Request& r, const std::string& name);

  int frame() const { return shell().timeline().currentFrame(); }
  std::string scene() const { return shell().timeline().currentScene(); }
  int frameOf(const std::string& path) { return driver.frameOf("shell." + path); }
  bool click(const std::string& path) { return driver.click("shell." + path); }
  rt::TextField* field(const std::string& path) { return driver.field("shell." + path); }
  shell::Shell& shell() const { return *shell::Shell::of(shellMovie.get()); }

  ContentDir content;
  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  platform::RecordingMixer mixer;
  rt::RecordingOpener browser;
  int exits = 0;
  platform::Context context;
  shell::ShellServices services;
  rt::BehaviourRegistry registry;
  std::unique_ptr<rt::PackageLoader> loader;
  rt::MoviePtr shellMovie;
  std::vector<std::string> movieLog;  // what the test movies did
  std::vector<std::string> debug;
  rt::DebugSink oldSink;

};

}  // namespace shelltest
