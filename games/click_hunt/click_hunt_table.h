#pragma once
// The click hunt's table: the game's set-up frame, the rounds' start labels
// with the closing label last, and per round its two wait frames (the first
// try's and the retry's), its retry and question labels and the question's
// wait frame; the star meter.
//
//   "activity": "clickHunt", "activityTable": {
//     "start": 620,
//     "arrayLabels": ["p1", "p2", "p3", "p4", "final"],
//     "rounds": [{"tries": [637, 653], "retry": "reload1b", "question": "pregunta1", "wait": 677}, ...],
//     "meter": "premio_estrella_mc"
//   }
//
// Round 1 starts at the set-up frame, round N (from 2) at arrayLabels[N-1],
// on the frame after round N-1's question wait; the retry label lies after
// the first try's wait frame and no later than the retry's, the question
// label after the retry's wait frame and no later than the question's; the
// closing label follows the last question, before the report frame.
#include <string>
#include <vector>

#include "player/activity.h"

namespace click_hunt {

struct Round {
  int start = 0;     // the frame that resets the round
  int tries[2] = {};  // the first try's and the retry's wait frames
  std::string retry, question;
  int wait = 0;  // the question's wait frame
};

struct Table {
  int start = 0;
  std::vector<std::string> arrayLabels;
  std::vector<Round> rounds;
  std::string meter;
};

// Reads the kind's table against the page's timeline; a fault names the field.
Table readTable(const player::ActivitySite& site);

}  // namespace click_hunt
