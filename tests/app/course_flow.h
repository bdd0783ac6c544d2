#pragma once
// The whole course headless for flow tests: the real shell, player and quiz
// packages on one stage, talking to the stand-in platform in process through
// the scripted transport, driven by clicks and frame steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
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

class CourseFlow : public ::testing::Test {
 protected:
  // Call before start() to change the demo data.
  nlohmann::json data;

  CourseFlow() {
    std::string error;
    auto doc = platform_double::load_document_file(std::string(COURSE_SOURCE_DIR) + "/tools/platform-double/demo.json",
                                                   error);
    EXPECT_TRUE(doc) << error;
    if (doc) data = *doc;
    dataDir = fs::temp_directory_path() / ("course-flow-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dataDir);
  }
  ~CourseFlow() override {
    course.reset();
    fs::remove_all(dataDir);
  }

  void start() {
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
    b.audio = &audio;
    b.browser = &browser;
    b.dataDir = dataDir;
    b.contentDir = COURSE_CONTENT_DIR;
    course = std::make_unique<app::Course>(driver.stage(), b);
    std::string error;
    ASSERT_TRUE(course->start(&error)) << error;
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

  // Opens the lessons in the double's data, logs the demo child in and shows the unit menu.
  void startWithLessonsOpen(std::initializer_list<int> lessons) {
    for (int lesson : lessons) {
      std::string code = "Level 1_u1_l" + std::to_string(lesson);
      for (auto& child : data["children"])
        for (auto& m : child["modules"])
          if (m["code"] == code) m["open"] = "1";
    }
    start();
    login();
    toUnitMenu();
  }
  void login(const std::string& user = "demo", const std::string& pass = "demo123") {
    ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameLogin; }));
    ASSERT_TRUE(driver.focus("shell.user"));
    driver.type(user);
    ASSERT_TRUE(driver.focus("shell.pass"));
    driver.type(pass);
    ASSERT_TRUE(driver.click("shell.login_btn"));
    ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameMainRest; }));
    // The platform's message box greets the demo child; close it.
    driver.step(24);
    if (driver.frameOf("shell.popMensajePlataforma_mc") == 2) {
      ASSERT_TRUE(driver.click("shell.popMensajePlataforma_mc.cerrar_btn"));
    }
    driver.step(2);
  }

  void toUnitMenu() {
    ASSERT_TRUE(stepUntil([&] { return driver.click("shell.btn_unidad"); }, 200));
    ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameUnitMedal; }));
    driver.step(2);
  }

  // Quiz 1 opened for the demo child, from the unit menu.
  void startQuizOne() {
    for (auto& child : data["children"])
      for (auto& m : child["modules"])
        if (m["code"] == "Level 1_u1_test1") m["open"] = "1";
    start();
    login();
    toUnitMenu();
    ASSERT_TRUE(driver.click("shell.btn_quiz1"));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/evaluacion1"; }, 200));
  }

  std::size_t recorded(const std::string& op) {
    std::size_t n = 0;
    for (const auto& r : platform->requests()) n += r.operation == op;
    return n;
  }
  // The one time report the platform received names the page's step.
  void expectOneReportOf(const std::string& nombre) {
    ASSERT_EQ(recorded("registraTiempo"), 1u);
    for (const auto& r : platform->requests())
      if (r.operation == "registraTiempo") {
        EXPECT_NE(r.body.find("<nombre_paso xsi:type=\"xsd:string\">" + nombre + "</nombre_paso>"), std::string::npos);
      }
  }

  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  rt::RecordingAudio audio{driver.clock()};
  rt::RecordingOpener browser;
  fs::path dataDir;
  std::unique_ptr<platform_double::PlatformDouble> platform;
  std::unique_ptr<app::Course> course;
};

}  // namespace flowtest
