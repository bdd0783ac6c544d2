#pragma once

namespace rt {
class BehaviourRegistry;
}

namespace app {

// Until the shell's own engine exists, the shell package is bound by an
// engine that does nothing: its timeline plays as authored.
void registerPlaceholderShell(rt::BehaviourRegistry& registry);

}  // namespace app
