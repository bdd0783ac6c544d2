#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/browser.h"

namespace rt {

// The desktop's opener (xdg-open), started with an argument vector: no shell
// ever sees the address, which travels as one argument. The child is not
// waited for; finished children are reaped on later calls.
class XdgOpener : public BrowserOpener {
 public:
  // How a program is started: true when it could be. The default uses
  // posix_spawnp; tests put a recorder here.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  XdgOpener();
  explicit XdgOpener(Spawner spawner) : spawn_(std::move(spawner)) {}

  // The argument vector for an address.
  static std::vector<std::string> command(const std::string& url);
  bool open(const std::string& url) override;

  // The default spawner: posix_spawnp, the search path of the environment.
  static bool spawnDetached(const std::vector<std::string>& argv);

 private:
  Spawner spawn_;
};

}  // namespace rt
