#pragma once
// The click-count game's table: the suffix its page's names carry, the click
// meter, the star meter, the clips each later round's setup sends back to
// frame 1, the rounds and the frame that shows every star.
//
//   "activity": "clickCount", "activityTable": {
//     "suffix": "P10", "meter": "premio_mc", "stars": "premio_estrella_mc",
//     "resets": ["tomates"],
//     "rounds": [
//       { "setup": 495, "clickStop": 528, "question": "pregunta1P10", "wait": 552,
//         "opens": { "goNext": "p2P10", "stopSounds": true } },
//       { "setup": 553, "clickStop": 586, "question": "pregunta2P10", "wait": 610,
//         "opens": { "goNext": "pregunta3P10", "count": 1 } }, ...],
//     "allStars": 769
//   }
//
// A round's question label stands on the frame after its click stop; each
// later round's setup follows the wait frame before it, and the all-stars
// frame follows the last wait. "opens" is what the question's first frame
// does to the game's fields (and whether it stops every sound).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "player/activity.h"

namespace click_count {

struct Opening {
  std::optional<std::string> goNext;
  std::optional<int> count;
  bool stopSounds = false;
};

struct Round {
  int setup = 0, clickStop = 0, wait = 0;
  std::string question;
  Opening opens;
};

struct Table {
  std::string suffix, meter, stars;
  std::vector<std::string> resets;
  std::vector<Round> rounds;
  int allStars = 0;
};

// Reads the kind's table and holds it to the page (the labels, frames and clips it
// names must stand there); a fault names the field ("tables.activityTable.rounds[2].wait: ...").
Table readTable(const player::ActivitySite& site);

}  // namespace click_count
