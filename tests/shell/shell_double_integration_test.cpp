// The real shell package over the real libcurl client against the started
// platform double: the demo child logs in and reaches the main menu.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "platform/host.h"
#include "runtime/backends/curl_http.h"
#include "runtime/browser.h"
#include "runtime/driver.h"
#include "runtime/package.h"
#include "shell/shell.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The double on an ephemeral loopback port; stopped (SIGTERM) at the end.
class Double {
 public:
  // Spawns the double with its standard output on a pipe and takes the port from its first line:
  // "listening on 40123" gives 40123. A failed pipe or spawn, or another first line, returns
  // false; a child that did start is still stopped by the destructor.
  bool start(const fs::path& state) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {PLATFORM_DOUBLE_EXE, "--data", PLATFORM_DOUBLE_DEMO, "--state", state.string(),
                                     "--fresh", "--port", "0", "--quiet"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The null added afterwards marks the end of the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, PLATFORM_DOUBLE_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent keeps only the read end. With its own write end closed, a child that exits early
    // yields end of file instead of a wait for the full timeout.
    out_ = fds[0];
    if (rc != 0) return false;
    std::string line;
    char c;
    while (true) {
      pollfd p{out_, POLLIN, 0};
      // Reads one byte at a time up to the newline, waiting at most 20 seconds for each. Timeout,
      // end of file and error leave the loop the same way, and the prefix check below judges
      // whatever was collected.
      if (::poll(&p, 1, 20000) <= 0 || ::read(out_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) return false;
    port_ = std::stoi(line.substr(prefix.size()));
    return port_ > 0;
  }
  // Waiting after the signal reaps the child, so no zombie is left. The check on pid_ matters
  // because kill with -1 would signal every process the test may reach.
  ~Double() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = -1;
};

TEST(ShellAgainstTheDouble, TheDemoChildLogsInAndReachesTheMainMenu) {
  fs::path tmp = fs::temp_directory_path() / ("course-shell-double-" + std::to_string(std::random_device{}()));
  fs::create_directories(tmp);
  // Declared before the driver and the HTTP client, so the double outlives both when the test
  // ends.
  Double server;
  ASSERT_TRUE(server.start(tmp / "state.json"));
  std::string directory = "http://127.0.0.1:" + std::to_string(server.port()) + "/directory";
  ::setenv("COURSE_DIRECTORY_URL", directory.c_str(), 1);

  rt::Driver driver;
  rt::CurlHttpClient http(driver.stage().events());
  platform::RecordingMixer mixer;
  rt::RecordingOpener browser;
  int exits = 0;
  platform::Context context;
  context.http = &http;
  context.clock = &driver.clock();
  context.calendar = &driver.calendar();
  context.mixer = &mixer;
  context.stage = &driver.stage();
  rt::BehaviourRegistry registry;
  // The loader needs the registry and so does not exist yet; movies starts as null and is filled
  // in before startShell.
  shell::ShellServices services{&context, &browser, [&] { ++exits; }, nullptr};
  shell::registerShell(registry, services);
  rt::PackageLoader loader(driver.stage().events(), registry, SHELL_CONTENT_DIR);
  services.movies = &loader;
  std::string error;
  rt::MoviePtr movie = shell::startShell(loader, driver.stage(), &error);
  ASSERT_NE(movie, nullptr) << error;
  shell::Shell& sh = *shell::Shell::of(movie.get());

  // Frames go on while the answers travel; the wait is on real I/O, generously bounded.
  auto runUntil = [&](const std::function<bool()>& done) {
    // The deadline is wall-clock time, since the driver's frames run as fast as the loop does.
    // Each turn polls the transport before stepping, so an answer that has arrived can act in that
    // frame, and the loop sleeps only while a request is pending.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      http.poll();
      driver.step();
      if (http.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  };
  ASSERT_TRUE(runUntil([&] { return sh.timeline().currentFrame() == shell::kFrameLogin; }));
  ASSERT_TRUE(driver.focus("shell.user"));
  driver.type("demo");
  ASSERT_TRUE(driver.focus("shell.pass"));
  driver.type("demo123");
  ASSERT_TRUE(driver.click("shell.login_btn"));
  ASSERT_TRUE(runUntil([&] {
    // The scene alone is not enough: the loading clip must also be on frame 2, or the checks below
    // could read a menu that is still waiting for its data.
    return sh.timeline().currentScene() == "main" && driver.frameOf("shell.loading_lecciones_mc") == 2;
  })) << "popup frame " << driver.frameOf("shell.popMensajes");

  EXPECT_EQ(driver.field("shell.nombre_txt")->text(), "Hi Demo Alumno!");
  EXPECT_EQ(driver.field("shell.colegio_txt")->text(), "Escuela de Prueba");
  EXPECT_EQ(sh.session().idUsuarioApp, "501");
  // The service address came out of the double's directory answer, so it must carry the same host
  // and port.
  EXPECT_NE(sh.session().urlIxoSoapApp.find("127.0.0.1:" + std::to_string(server.port())), std::string::npos);
  EXPECT_EQ(driver.frameOf("shell.popMensajes"), 1);
  EXPECT_EQ(sh.session().v_id_moduloApp, "900");
  EXPECT_NE(driver.frameOf("shell.btn_pretest1"), 0);
  EXPECT_EQ(driver.frameOf("shell.popMensajePlataforma_mc"), 2);
  EXPECT_EQ(exits, 0);

  // On to the unit menu, whose rows the double's data sets.
  ASSERT_EQ(driver.frameOf("shell.btn_unidad"), 2) << "the demo unit is free";
  ASSERT_TRUE(driver.click("shell.popMensajePlataforma_mc.cerrar_btn"));
  ASSERT_TRUE(driver.click("shell.btn_unidad"));
  ASSERT_TRUE(runUntil([&] { return sh.timeline().currentFrame() == shell::kFrameUnitMedal; }))
      << "popup frame " << driver.frameOf("shell.popMensajes");
  EXPECT_EQ(driver.frameOf("shell.btn_leccion1"), 3) << "open in a free unit";
  EXPECT_EQ(driver.frameOf("shell.popMensajes"), 1);
  EXPECT_EQ(driver.frameOf("shell.loading_lecciones_mc"), 2);

  ::unsetenv("COURSE_DIRECTORY_URL");
  movie.reset();
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

}  // namespace
