#include "tests/shell/shell_fixture.h"

#include <pugixml.hpp>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "runtime/clip.h"
#include "runtime/movie.h"

namespace shelltest {

namespace {

// Splits at the first space: "goMovie L1P2" becomes the operation "goMovie" and the tag "L1P2",
// and a word without a space has an empty tag. The call is logged before it runs, so the log shows
// it even when there is no host or no branch for it.
void runCall(platform::Context& ctx, const std::string& what, std::vector<std::string>& log) {
  std::size_t sp = what.find(' ');
  std::string op = what.substr(0, sp);
  std::string tag = sp == std::string::npos ? std::string() : what.substr(sp + 1);
  log.push_back(what);
  if (!ctx.host) return;
  if (op == "goMovie") ctx.host->goMovie(tag);
  else if (op == "exitMovie") ctx.host->exitMovie(tag);
  else if (op == "avancePaginas") ctx.host->avancePaginas(tag);
  else if (op == "stepList") ctx.host->session().v_modulo_pasosLeccionesApp = tag;
  else if (op == "session") log.push_back("session " + ctx.host->session().idUsuarioApp + " " + ctx.host->session().v_cursoApp + " " +
                                          ctx.host->session().v_id_unidadApp + " " + ctx.host->session().v_id_moduloApp + " " +
                                          ctx.host->session().v_id_unidad_moduloApp + " " +
                                          ctx.host->session().v_modulo_pasosLeccionesApp);
}

}  // namespace

// The factories keep pointers to the context and the log, so both must outlive the movies made
// through this registry.
void registerTestMovies(rt::BehaviourRegistry& registry, platform::Context& context, std::vector<std::string>& log) {
  platform::Context* ctx = &context;
  std::vector<std::string>* out = &log;
  registry.registerEngine("shelltest", [ctx, out](rt::Movie& movie, const nlohmann::json& tables) {
    rt::Clip* root = movie.root();
    std::string path = movie.path();
    int total = root->totalFrames();
    for (int f = 1; f <= total; ++f) {
      std::string key = std::to_string(f);
      std::vector<std::string> calls;
      if (tables.contains("frames") && tables["frames"].contains(key)) {
        const auto& v = tables["frames"][key];
        if (v.is_string()) calls.push_back(v.get<std::string>());
        else
          for (const auto& c : v) calls.push_back(c.get<std::string>());
      }
      // The script carries its own copy of the calls, because the tables are only a reference
      // during the factory's run. A frame's entry may be one string or an array of them.
      root->addFrameScript(f, [ctx, out, path, f, calls, root] {
        out->push_back(path + " frame " + std::to_string(f));
        // The stop is applied before the other calls, wherever it stands in the list, so a host
        // call from this frame finds the timeline already stopped.
        if (std::find(calls.begin(), calls.end(), "stop") != calls.end()) root->stop();
        if (f == 1 && ctx->mixer) out->push_back(path + " volume " + std::to_string(ctx->mixer->volume()));
        for (const auto& c : calls) runCall(*ctx, c, *out);
      });
    }
    return std::make_shared<rt::Engine>();
  });
  registry.registerBehaviour("shelltest.call", [ctx, out](rt::DisplayObject& o, rt::Movie&, const nlohmann::json& p) {
    std::string what = p.value("call", "");
    o.addEventListener(rt::EventType::Click, "call", [ctx, out, what](rt::Event&) { runCall(*ctx, what, *out); });
  });
}

// The debug sink comes first so that messages from loading are caught too. The loader follows both
// registrations, and services.movies is set before startShell needs it.
ShellTest::ShellTest() {
  oldSink = rt::setDebugSink([this](const std::string& l) { debug.push_back(l); });
  context.http = &http;
  context.clock = &driver.clock();
  context.calendar = &driver.calendar();
  context.mixer = &mixer;
  context.stage = &driver.stage();
  services.context = &context;
  services.browser = &browser;
  services.exit = [this] { ++exits; };
  shell::registerShell(registry, services);
  registerTestMovies(registry, context, movieLog);
  loader = std::make_unique<rt::PackageLoader>(driver.stage().events(), registry, content.path());
  services.movies = loader.get();
  std::string error;
  shellMovie = shell::startShell(*loader, driver.stage(), &error);
  // A fatal assertion returns from its function and cannot be used in a constructor, so the
  // failure is only recorded here.
  if (!shellMovie) ADD_FAILURE() << error;
}

// The sink's lambda holds this, so the old sink is restored before the members, debug among them,
// are destroyed.
ShellTest::~ShellTest() {
  // The stage goes first: its tree still refers to the shell's movie.
  rt::setDebugSink(oldSink);
}

void ShellTest::toLogin() {
  // The bound of 400 frames turns an opening that never arrives into a failure instead of an
  // endless loop.
  for (int i = 0; i < 400 && frame() != shell::kFrameLogin; ++i) driver.step();
  ASSERT_EQ(frame(), shell::kFrameLogin);
}

void ShellTest::typeLogin(const std::string& user, const std::string& pass) {
  if (!user.empty()) {
    ASSERT_TRUE(driver.focus("shell.user"));
    driver.type(user);
  }
  if (!pass.empty()) {
    ASSERT_TRUE(driver.focus("shell.pass"));
    driver.type(pass);
  }
  ASSERT_TRUE(click("login_btn"));
}

// Older requests may still be waiting and stay so; a test that wants one of those calls
// http.answer with its index.
void ShellTest::answer(const std::string& body, int status) {
  ASSERT_FALSE(http.requests().empty());
  ASSERT_TRUE(http.answer(http.requests().size() - 1, status, body));
  driver.step();
}

void ShellTest::failLast() {
  ASSERT_FALSE(http.requests().empty());
  ASSERT_TRUE(http.fail(http.requests().size() - 1));
  driver.step();
}

// Each answer releases the next request: the endpoint lookup, the login, then the connection
// check. The main menu's own module request follows and is left unanswered for the test to deal
// with.
void ShellTest::loginToMain(const Login& login) {
  toLogin();
  typeLogin("ana", "secreta");
  answer(returnText("obtieneWSUsuario", kEndpoint));
  answer(loginAnswer(login));
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  ASSERT_EQ(scene(), "main");
}

void ShellTest::toUnitMenu(const Unit& unit) {
  // Straight to the unit menu's entry, as the unit button does.
  shell().timeline().gotoAndStop(1, "unidad1");
  ASSERT_EQ(frame(), shell::kFrameUnitEntry);
  answer(unitAnswer(unit));
  // The two extra frames do no harm, since the timeline stops on the medal frame.
  driver.step(shell::kFrameUnitMedal - shell::kFrameUnitEntry + 2);
}

// pugixml does not resolve namespaces, so the body is found by its literal prefixed name and the
// operation's prefix is cut off: "ns1:login" gives "login". Unreadable XML gives an empty string.
std::string ShellTest::operation(const rt::FakeHttpClient::Request& r) {
  pugi::xml_document doc;
  if (!doc.load_string(r.body.c_str())) return {};
  pugi::xml_node body = doc.document_element().child("soapenv:Body");
  std::string name = body.first_child().name();
  std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The two markers let a test tell an unreadable body and a missing parameter from one that is
// present but empty.
std::string ShellTest::param(const rt::FakeHttpClient::Request& r, const std::string& name) {
  pugi::xml_document doc;
  if (!doc.load_string(r.body.c_str())) return "<no xml>";
  pugi::xml_node op = doc.document_element().child("soapenv:Body").first_child();
  pugi::xml_node p = op.child(name.c_str());
  if (!p) return "<absent>";
  return p.text().get();
}

}  // namespace shelltest
