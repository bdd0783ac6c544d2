#pragma once
// The colouring page's table (activity "colouring"):
//   activityTable: { "flagFrame": 398, "waitFrame": 419,
//                    "starts": [ { "frame": 433, "clip": "loc145", "from": 2 } ] }
#include <string>
#include <vector>

#include "player/activity.h"

namespace colouring {

struct ColouringTable {
  int flagFrame = 0, waitFrame = 0;
  struct Start {
    int frame;
    std::string clip;
    int from;
  };
  std::vector<Start> starts;
};

ColouringTable readTable(const player::ActivitySite& site);

}  // namespace colouring
