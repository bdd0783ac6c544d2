#include "app/placeholder_shell.h"

#include "runtime/package.h"

namespace app {

void registerPlaceholderShell(rt::BehaviourRegistry& registry) {
  if (registry.hasEngine("shell")) return;  // the real shell registered itself
  registry.registerEngine("shell", [](rt::Movie&, const nlohmann::json&) { return std::shared_ptr<void>(); });
}

}  // namespace app
