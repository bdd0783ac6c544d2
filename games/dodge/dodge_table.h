#pragma once
// The dodge-and-collect page's table: the frames of its own timeline that
// the game acts on, and the demonstration's steps.
//
//   "activity": "dodgeCollect", "activityTable": {
//     "prepare": 443, "startScreen": 482, "theEnd": 483,
//     "demo": { "crash": 195, "marks": [227, 238, 247, 258, 273], "fast": 288, "replay": 331 }
//   }
//
// "marks" are the frames on which the demonstration's markers e2, e3, ... show
// their bonus taken, one each, in order.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "player/activity.h"

namespace dodge {

struct Demo {
  int crash = 0, fast = 0, replay = 0;
  std::vector<int> marks;
};

struct Table {
  int prepare = 0;      // the game's preparation frame
  int startScreen = 0;  // the page waits here for the run
  int theEnd = 0;       // reached when the run plays the page on
  Demo demo;
};

// Reads the kind's table; a fault names the field.
Table readTable(const player::ActivitySite& site);

}  // namespace dodge
