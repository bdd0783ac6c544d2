#pragma once
// Starts the real platform-double executable and stops it again (SIGTERM, then
// waitpid); its stdout is read through a pipe, its stderr goes to a file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/tools/double_test_support.h"

namespace double_test {

// One started double. Its stdout is read through a pipe; stderr goes to a file.
class DoubleProcess {
 public:
  // `program`: the double by default; another program is looked up on PATH.
  explicit DoubleProcess(std::string err_path, std::string program = PLATFORM_DOUBLE_EXE, std::string cwd = "")
      : err_path_(std::move(err_path)), program_(std::move(program)), cwd_(std::move(cwd)) {}
  ~DoubleProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // Starts it and waits (generously) for its first line; false if it ended first.
  bool start(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      int err = ::open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) ::dup2(err, 2);
      ::close(fds[0]);
      if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv;
      std::string exe = program_;
      argv.push_back(exe.data());
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(exe.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
    first_line_ = read_line(20000);
    const std::string prefix = "listening on ";
    if (first_line_.rfind(prefix, 0) != 0) return false;
    port_ = std::stoi(first_line_.substr(prefix.size()));
    return port_ > 0;
  }

  // Stops it as a user would (SIGTERM) and returns its exit status, or -1.
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    return wait();
  }
  // Ends it at once, as a crash or a kill would.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    rest_ = read_all();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int port() const { return port_; }
  const std::string& first_line() const { return first_line_; }
  std::string all_output() const { return first_line_ + "\n" + rest_ + double_test::read_text(err_path_); }

 private:
  std::string read_line(int timeout_ms) {
    std::string line;
    char c;
    while (true) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, timeout_ms) <= 0) return line;
      if (::read(out_, &c, 1) != 1 || c == '\n') return line;
      line += c;
    }
  }
  std::string read_all() {
    std::string s;
    char buf[4096];
    while (true) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
  }

  std::string err_path_, program_, cwd_;
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = -1;
  std::string first_line_, rest_;
};

}  // namespace double_test
