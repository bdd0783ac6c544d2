#pragma once
#include <memory>

namespace rt {

// The object that binds a movie's main timeline (the shell, a page player, a
// quiz player). A package names its kind; the registry's factory makes one,
// and the movie keeps it until it is unloaded. Code that needs a particular
// engine asks for it by type, never by the package's kind name.
class Engine {
 public:
  virtual ~Engine() = default;
};

using EnginePtr = std::shared_ptr<Engine>;

}  // namespace rt
