#pragma once
// The star quiz's table: the game start frame, the rounds' labels in order
// (the end label last), each round's stop frame and the star meter.
//
//   "activity": "starQuiz", "activityTable": {
//     "start": 538,
//     "arrayLabels": ["go1", "go2", ..., "go10", "final"],
//     "stops": [638, 749, ..., 1712],
//     "meter": "premio_estrella_mc"
//   }
//
// Round K is played into from the label before it (round 1 from the start
// frame) and waits on stops[K-1]; a win of it leads to arrayLabels[K]. The
// last round has no per-frame check: its right picture runs mover<N>a.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "player/activity.h"

namespace star_quiz {

struct Table {
  int start = 0;
  std::vector<std::string> arrayLabels;
  std::vector<int> stops;
  std::string meter;

  int rounds() const { return static_cast<int>(stops.size()); }
};

// Reads the kind's table and holds it to the page (the labels, frames and clips it
// names must stand there); a fault names the field ("tables.activityTable.stops[2]: ...").
Table readTable(const player::ActivitySite& site);

}  // namespace star_quiz
