// platform-double: a stand-in learning platform on the loopback address.
//
//   platform-double --data FILE [--state FILE] [--fresh] [--port N] [--host 127.0.0.1]
//                   [--port-file FILE] [--quiet]
//
// Prints "listening on <port>" once it accepts connections; SIGINT or SIGTERM
// stop it. Progress is kept in the state file, by default
// $XDG_STATE_HOME/platform-double/<data file name>.state.json (so a data file
// in the source tree gets no neighbour); --fresh starts from the data file.
// One double at a time may use a state file, and one a port: a second one
// refuses to start and says why.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include <pthread.h>

#include "tools/platform-double/double_server.h"
#include "tools/platform-double/platform_double.h"

namespace {

int usage(const char* why) {
  if (why) std::fprintf(stderr, "platform-double: %s\n", why);
  std::fprintf(stderr,
               "usage: platform-double --data FILE [--state FILE] [--fresh] [--port N]\n"
               "                       [--host 127.0.0.1] [--port-file FILE] [--quiet]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, state, host = "127.0.0.1", port_file;
  int port = 0;
  bool quiet = false, state_given = false, fresh = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--data") {
      if (!value(data)) return usage("--data needs a file");
    } else if (a == "--state") {
      if (!value(state)) return usage("--state needs a file");
      state_given = true;
    } else if (a == "--port") {
      if (!value(v)) return usage("--port needs a number");
      char* end = nullptr;
      long p = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || p < 0 || p > 65535) return usage("--port: 0 to 65535");
      port = static_cast<int>(p);
    } else if (a == "--host") {
      if (!value(host)) return usage("--host needs an address");
    } else if (a == "--port-file") {
      if (!value(port_file)) return usage("--port-file needs a file");
    } else if (a == "--fresh") {
      fresh = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--help" || a == "-h") {
      usage(nullptr);
      return 0;
    } else {
      return usage(("unknown argument " + a).c_str());
    }
  }
  if (data.empty()) return usage("--data is required");
  if (host != "127.0.0.1") return usage("only 127.0.0.1 is served");
  if (!state_given) {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : home && *home ? fs::path(home) / ".local" / "state" : fs::path();
    std::error_code ec;
    fs::path folder = base / "platform-double";
    if (!base.empty() && (fs::create_directories(folder, ec), !ec))
      state = (folder / (fs::path(data).filename().string() + ".state.json")).string();
    else
      state = data + ".state.json";
  }
  // Held until the process ends; taken before --fresh removes anything.
  std::string lock_error;
  if (platform_double::StateJournal::lock(state, lock_error) < 0) {
    std::fprintf(stderr, "platform-double: %s\n", lock_error.c_str());
    return 1;
  }
  if (fresh) platform_double::StateJournal::remove_all(state);

  // Signals are taken by one thread that stops the server; every other thread
  // (the server's workers included) has them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::unique_ptr<platform_double::PlatformDouble> logic;
  try {
    std::string notes;
    logic = platform_double::PlatformDouble::from_files(data, state, notes);
    if (!notes.empty()) std::fprintf(stderr, "platform-double: %s\n", notes.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "platform-double: %s\n", e.what());
    return 1;
  }

  platform_double::DoubleServer server(*logic);
  server.set_logging(!quiet);
  std::string error;
  int bound = server.bind(host, port, error);
  if (bound < 0) {
    std::fprintf(stderr, "platform-double: %s\n", error.c_str());
    return 1;
  }
  platform_double::StateJournal::remove_stale_temporaries(port_file);
  if (!port_file.empty() &&
      !platform_double::write_file_atomically(port_file, std::to_string(bound) + "\n", error)) {
    std::fprintf(stderr, "platform-double: %s\n", error.c_str());
    return 1;
  }

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });

  // The socket is bound and listening: connections made from now on wait in
  // its queue until the server accepts them.
  std::printf("listening on %d\n", bound);
  std::fflush(stdout);
  bool ok = server.run();
  // A clean stop leaves the progress in the state file alone.
  logic->save();
  // A stop that did not come from a signal (run failed): wake the stopper.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return ok ? 0 : 1;
}
