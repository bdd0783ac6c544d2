#pragma once
// The mouse chase's table: the game's start frame and, per round, its chase
// frame, its question label (on the frame after the chase frame), the
// question's stop frame and the label the right answer leads to.
//
//   "activity": "mouseChase", "activityTable": {
//     "start": 502,
//     "rounds": [{"chase": 506, "question": "p1P4", "stop": 516, "next": "c2"}, ...,
//                {"chase": 628, "question": "p9P4", "stop": 638, "next": "final_p4"}]
//   }
//
// Round 1 starts at the start frame, round K (from 2) at round K-1's next
// label, on the frame after round K-1's stop; the last next label is the
// closing segment's, after the last stop and before the report frame.
#include <string>
#include <vector>

#include "player/activity.h"

namespace mouse_chase {

struct Round {
  int start = 0;  // the frame that resets the round
  int chase = 0;
  std::string question;
  int questionFrame = 0;
  int stop = 0;
  std::string next;
};

struct Table {
  std::vector<Round> rounds;
};

// Reads the kind's table against the page's timeline; a fault names the
// field ("tables.activityTable.rounds[2].question: ...").
Table readTable(const player::ActivitySite& site);

}  // namespace mouse_chase
