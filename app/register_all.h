#pragma once
// The one place where every subsystem registers its engines, the behaviours
// its packages name and its activity and game kinds. A new kind folder adds
// its registration call here, and nowhere else.
#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"
#include "shell/shell.h"

namespace app {

// Everything registered must outlive what it binds: the registries, the shell's
// services and the context live as long as the course.
void registerAll(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                 shell::ShellServices& shellServices, platform::Context& context);

}  // namespace app
