#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/engine.h"

namespace rt {

class DisplayObject;
class Movie;

// C++ engines by kind and behaviours by name. Packages refer to them by name;
// an unknown name is a load error.
class BehaviourRegistry {
 public:
  // Made once the main timeline exists (root() is set; its frame-1 scripts
  // have not run yet). May throw to refuse its tables: the load then fails
  // with the message.
  using EngineFactory = std::function<EnginePtr(Movie& movie, const nlohmann::json& tables)>;
  // Binds a behaviour to a fresh instance (listeners, frame scripts).
  using Binder = std::function<void(DisplayObject& object, Movie& movie, const nlohmann::json& params)>;
  // Checks a behaviour's params at load time: "" when fine, otherwise what is wrong.
  using ParamsCheck = std::function<std::string(const nlohmann::json& params)>;

  void registerEngine(const std::string& kind, EngineFactory factory);
  void registerBehaviour(const std::string& name, Binder binder, ParamsCheck check = {});
  bool hasEngine(const std::string& kind) const { return engines_.count(kind) != 0; }
  bool hasBehaviour(const std::string& name) const { return behaviours_.count(name) != 0; }
  const EngineFactory* engine(const std::string& kind) const;
  const Binder* binder(const std::string& name) const;
  const ParamsCheck* check(const std::string& name) const;

  // The registry the application's subsystems register into.
  static BehaviourRegistry& global();

 private:
  std::map<std::string, EngineFactory> engines_;
  struct Behaviour {
    Binder bind;
    ParamsCheck check;
  };
  std::map<std::string, Behaviour> behaviours_;
};

}  // namespace rt
