/*
 * Opens an address by starting xdg-open as a child process. open() builds the argument vector and
 * gives it to the spawner; the default one notes the child's pid in a list shared by the process,
 * so that a later call can collect it.
 */
#include "runtime/xdg_opener.h"

#include <spawn.h>
#include <sys/wait.h>


extern char** environ;

namespace rt {

namespace {
std::vector<pid_t>& children() {
  static std::vector<pid_t> c;
  return c;
}

void reapFinished() {
  auto& c = children();
  for (auto it = c.begin(); it != c.end();) {
    int status = 0;
    pid_t r = ::waitpid(*it, &status, WNOHANG);
    // 0 means still running and keeps the entry. An error drops it too, or a pid that can no
    // longer be waited for would stay forever.
    if (r == *it || r < 0)
      it = c.erase(it);
    else
      ++it;
  }
}
}  // namespace

XdgOpener::XdgOpener() : spawn_(&XdgOpener::spawnDetached) {}

std::vector<std::string> XdgOpener::command(const std::string& url) { return {"xdg-open", url}; }

bool XdgOpener::open(const std::string& url) {
  // An address that looks like an option must not reach the opener as one.
  if (url.empty() || url[0] == '-') return false;
  return spawn_(command(url));
}

bool XdgOpener::spawnDetached(const std::vector<std::string>& argv) {
  reapFinished();
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // Success means that the child was started, not that the address opened.
  if (rc != 0) return false;
  children().push_back(pid);
  return true;
}

}  // namespace rt
