#pragma once
// The card pick game's table: the rounds' labels in order (the end label
// last; round K starts on the frame of entry K-1), each round's deal wait
// and word frames, the clips the page moves and the frame that starts the
// introduction's sound clip.
//
//   "activity": "cardPick", "activityTable": {
//     "arrayLabels": ["p1", ..., "p6", "gofinal"],
//     "rounds": [ { "dealWait": 535, "word": 536 }, ... ],
//     "deal": "animaCartas_mc", "speaker": "parlante", "meter": "estrellas_mc",
//     "sound": { "clip": "audio", "frame": 300 }
//   }
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "player/activity.h"

namespace card_pick {

struct Round {
  int dealWait = 0;
  int word = 0;
};

struct Table {
  std::vector<std::string> arrayLabels;
  std::vector<Round> rounds;
  std::string deal, speaker, meter, soundClip;
  int soundFrame = 0;
};

// Reads the kind's table and holds it to the page (the labels, frames and clips it
// names must stand there); a fault names the field.
Table readTable(const player::ActivitySite& site);

}  // namespace card_pick
