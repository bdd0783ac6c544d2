#pragma once
// The one place where every subsystem registers its engines, the behaviours
// its packages name and its activity and game kinds. The kinds are not listed
// here: the build writes registerKinds() and courseKinds() from the kind
// folders' course_kind() calls (cmake/course_kind.cmake).
#include <string>
#include <vector>

#include "platform/host.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"
#include "shell/shell.h"

namespace app {

// Everything registered must outlive what it binds: the registries, the shell's
// services and the context live as long as the course.
void registerAll(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                 shell::ShellServices& shellServices, platform::Context& context);

// Calls every kind folder's <kind>::registerKind.
void registerKinds(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                   platform::Context& context);

// One kind folder: "activities/pick_one", and the name a page's row gives in
// `activity` ("pickOne"; empty for a kind that only adds clip kinds).
struct CourseKind {
  std::string folder;
  std::string activity;
};
const std::vector<CourseKind>& courseKinds();

}  // namespace app
