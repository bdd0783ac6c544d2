#pragma once
// The whole course headless: the real shell, player and quiz packages on one
// stage, talking to the stand-in platform in process through the scripted
// transport, driven by clicks and frame steps. Used by the flow tests (through
// their fixture) and by the benchmarks that play the unit through.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/course.h"
#include "runtime/browser.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "shell/shell.h"
#include "tools/platform-double/platform_double.h"

namespace flowtest {

namespace fs = std::filesystem;

class CourseWorld {
 public:
  // The double's data: the demo document until changed (before start()).
  nlohmann::json data;

  // `name` makes the world's data folder its own.
  explicit CourseWorld(const std::string& name) {
    std::string error;
    if (auto doc = platform_double::load_document_file(std::string(COURSE_SOURCE_DIR) + "/tools/platform-double/demo.json",
                                                       error))
      data = *doc;
    else
      loadError = error;
    static std::atomic<int> worlds{0};
    dataDir = fs::temp_directory_path() /
              ("course-flow-" + std::to_string(::getpid()) + "-" + std::to_string(worlds++) + "-" + name);
    fs::create_directories(dataDir);
  }
  ~CourseWorld() {
    course.reset();
    fs::remove_all(dataDir);
  }
  CourseWorld(const CourseWorld&) = delete;
  CourseWorld& operator=(const CourseWorld&) = delete;

  // Starts the double on the data and the course on it; false with `error` set when the course cannot start.
  bool startCourse(std::string* error) {
    platform = std::make_unique<platform_double::PlatformDouble>(data, "");
    platform->set_base_url("http://127.0.0.1:8642");
    http.setResponder([this](const rt::FakeHttpClient::Request& r) -> std::optional<rt::FakeHttpClient::Reply> {
      std::string path = r.url.substr(r.url.find('/', r.url.find("//") + 2));
      platform_double::HeaderList headers;
      for (const auto& h : r.headers) headers.emplace_back(h.name, h.value);
      platform_double::Reply reply = platform->handle("POST", path, headers, r.body);
      rt::FakeHttpClient::Reply out;
      if (reply.action == platform_double::FaultKind::Refuse || reply.action == platform_double::FaultKind::Drop) {
        out.transportFailure = true;
      } else {
        out.status = reply.status;
        out.body = reply.body;
      }
      return out;
    });
    app::Backends b;
    b.calendar = &driver.calendar();
    b.http = &http;
    b.audio = mixer ? mixer : &audio;
    b.browser = &browser;
    b.dataDir = dataDir;
    b.contentDir = contentDir;
    course = std::make_unique<app::Course>(driver.stage(), b);
    return course->start(error);
  }

  shell::Shell& shell() { return *course->shell(); }
  int frame() { return shell().timeline().currentFrame(); }
  std::string scene() { return shell().timeline().currentScene(); }

  // Steps until the condition holds (or the frame budget runs out).
  template <class F>
  bool stepUntil(F done, int budget = 20000) {
    for (int i = 0; i < budget; ++i) {
      if (done()) return true;
      driver.step();
    }
    return done();
  }

  // The movie the host shows now, or nullptr.
  rt::Movie* shownMovie() {
    rt::Clip& root = shell().timeline();
    for (int i = 0; i < root.numChildren(); ++i)
      if (auto* c = dynamic_cast<rt::MovieContainer*>(root.getChildAt(i)); c && c->movie()) return c->movie();
    return nullptr;
  }
  std::string shownPath() {
    rt::Movie* m = shownMovie();
    return m ? m->path() : std::string{};
  }

  // Opens the modules with these codes for every child in the double's data.
  void openModules(std::initializer_list<std::string> codes) {
    for (const std::string& code : codes)
      for (auto& child : data["children"])
        for (auto& m : child["modules"])
          if (m["code"] == code) m["open"] = "1";
  }
  static std::string lessonCode(int lesson) { return "Level 1_u1_l" + std::to_string(lesson); }
  static std::string quizCode(int quiz) { return "Level 1_u1_test" + std::to_string(quiz); }

  // Logs the child in and closes the platform's greeting; false where a step does not come.
  bool logIn(const std::string& user = "demo", const std::string& pass = "demo123") {
    if (!stepUntil([&] { return frame() == shell::kFrameLogin; })) return false;
    if (!driver.focus("shell.user")) return false;
    driver.type(user);
    if (!driver.focus("shell.pass")) return false;
    driver.type(pass);
    if (!driver.click("shell.login_btn")) return false;
    if (!stepUntil([&] { return frame() == shell::kFrameMainRest; })) return false;
    // The platform's message box greets the demo child; close it.
    driver.step(24);
    if (driver.frameOf("shell.popMensajePlataforma_mc") == 2 &&
        !driver.click("shell.popMensajePlataforma_mc.cerrar_btn"))
      return false;
    driver.step(2);
    return true;
  }
  bool openUnitMenu() {
    // The main menu greets the child with the platform's message each time it comes back.
    if (driver.frameOf("shell.popMensajePlataforma_mc") == 2 &&
        !driver.click("shell.popMensajePlataforma_mc.cerrar_btn"))
      return false;
    if (!stepUntil([&] { return driver.click("shell.btn_unidad"); }, 200)) return false;
    if (!stepUntil([&] { return frame() == shell::kFrameUnitMedal; })) return false;
    driver.step(2);
    return true;
  }

  std::size_t recorded(const std::string& op) {
    std::size_t n = 0;
    for (const auto& r : platform->requests()) n += r.operation == op;
    return n;
  }

  std::string loadError;  // the demo data's, when it did not load
  std::string contentDir = COURSE_CONTENT_DIR;  // set before startCourse to play other packages
  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  rt::RecordingAudio audio{driver.clock()};
  rt::AudioPort* mixer = nullptr;  // set before startCourse: the course plays into it in place of `audio`
  rt::RecordingOpener browser;
  fs::path dataDir;
  std::unique_ptr<platform_double::PlatformDouble> platform;
  std::unique_ptr<app::Course> course;
};

}  // namespace flowtest
