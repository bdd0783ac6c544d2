#pragma once
// The sequence game's table: the game start frame, the rounds' labels in
// order (the end label last), each round's clip and stop frame, and the clips
// the game shows its turns, words, star meter and answers with.
//
//   "activity": "sequence", "activityTable": {
//     "start": 530,
//     "arrayLabels": ["p1", "p2", ..., "p6", "gofinal"],
//     "rounds": [ { "clip": "rose01", "stop": 554 }, ... ],
//     "meter": "premio_estrella_mc", "words": "loc",
//     "turns": { "rose": "turnoRose", "you": "turnoYou" },
//     "right": "respuestaBien", "wrong": "respuestaMal"
//   }
//
// The game starts at "start" with round 1; round K (from 2) starts on the
// frame of its label arrayLabels[K-1], the frame after round K-1's stop.
#include <string>
#include <vector>

#include "player/activity.h"

namespace sequence {

struct Round {
  std::string clip;
  int stop = 0;
};

struct Table {
  int start = 0;
  std::vector<std::string> arrayLabels;
  std::vector<Round> rounds;
  std::string meter, words, turnRose, turnYou, right, wrong;
};

// Reads the kind's table and holds it to the page (the labels, frames and clips it
// names must stand there); a fault names the field.
Table readTable(const player::ActivitySite& site);

}  // namespace sequence
