/*
 * Keeps engine factories and behaviours in maps by name and hands out pointers to the stored
 * entries, nullptr when there is none.
 */
#include "runtime/behaviour_registry.h"

namespace rt {

// Registering a kind again replaces the earlier factory.
void BehaviourRegistry::registerEngine(const std::string& kind, EngineFactory factory) {
  engines_[kind] = std::move(factory);
}

void BehaviourRegistry::registerBehaviour(const std::string& name, Binder binder, ParamsCheck check) {
  behaviours_[name] = Behaviour{std::move(binder), std::move(check)};
}

const BehaviourRegistry::EngineFactory* BehaviourRegistry::engine(const std::string& kind) const {
  auto it = engines_.find(kind);
  return it == engines_.end() ? nullptr : &it->second;
}

const BehaviourRegistry::Binder* BehaviourRegistry::binder(const std::string& name) const {
  auto it = behaviours_.find(name);
  return it == behaviours_.end() ? nullptr : &it->second.bind;
}

// nullptr means either an unknown name or a behaviour registered without a check; hasBehaviour()
// tells them apart.
const BehaviourRegistry::ParamsCheck* BehaviourRegistry::check(const std::string& name) const {
  auto it = behaviours_.find(name);
  return it == behaviours_.end() || !it->second.check ? nullptr : &it->second.check;
}

// Built on first use, so code running during static initialisation can already register.
BehaviourRegistry& BehaviourRegistry::global() {
  static BehaviourRegistry registry;
  return registry;
}

}  // namespace rt
