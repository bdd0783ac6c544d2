#pragma once
// The page's activityTable, read once at load; a fault refuses the page naming its field.
#include <optional>
#include <string>
#include <vector>

#include "player/activity.h"

namespace step_click {

struct Companion {
  std::string clip, follower;
  std::vector<int> holds;
  int end = 0;
};

struct StepClickTable {
  int from = 0, to = 0;  // the run frames
  std::vector<int> playOn;
  std::optional<Companion> companion;
};

StepClickTable readTable(const player::ActivitySite& site);

}  // namespace step_click
