#pragma once
// The table of a drag-and-drop page: where the page stops to let pieces be
// dragged, which pieces each stop wires, and what a landing and a miss do.
//
// activityTable:
//   { "stops": [ { "frame": 493,
//                  "operations": { "wiring": "dragObjek", "press": "startdrag",
//                                  "dragStart": "getPos", "release": "stopdrag" },
//                  "dragStart": ["xpos", "ypos"],
//                  "pieces": [ { "piece": "btn1", "home": ["pos1X", "pos1Y"],
//                                "sound": "audio1", "soundFrom": 2,
//                                "marks": ["okk1_mc", "ok1_mc"], "slot": 2 }, ... ],
//                  "rightLabel": "bien1P8" }, ... ],
//     "slots": "suma_arr", "sum": "suma", "count": 6,
//     "end": { "label": "finalP5" } | { "playOn": true },
//     "wrongDrop": { "clip": "audio_nok_mc", "from": "in" },
//     "starts": [ { "frame": 515, "clip": "audio_final_mc", "from": "in" } ] }
//
// A stop with a "rightLabel" is a round: its landing snaps the piece on and
// sends the page to that label, with no sound, look, mark or slot. A stop
// without one is a set: its pieces' landings play their effects, fill their
// slots and run the end action once "count" slots are full; "slots", "sum",
// "count" and "end" are then required. A clip start ("soundFrom", "from") is
// a frame number or a label. "starts" are the clips the page starts on
// fixed frames (the closing sound, the applause).
#include <string>
#include <vector>

#include "player/activity.h"

namespace drag {

// Where a clip starts playing: a frame, or a label when `label` is set.
struct ClipStart {
  int frame = 2;
  std::string label;
};

struct DragPiece {
  std::string piece;
  std::string target;  // the piece's name followed by "Target"
  std::string homeX, homeY;
  // Landing effects of a set's piece (none on a round's).
  std::string sound;
  ClipStart soundFrom;
  std::vector<std::string> marks;
  int slot = -1;
};

struct DragStop {
  int frame = 0;
  std::string wiring, press, dragStart, release;  // the stop's operations
  std::string startX, startY;                     // the drag start's fields
  std::vector<DragPiece> pieces;
  std::string rightLabel;  // set on a round
  bool round() const { return !rightLabel.empty(); }
};

struct FixedStart {
  int frame = 0;
  std::string clip;
  ClipStart from;
};

struct DragTable {
  std::vector<DragStop> stops;
  std::string slots, sum;
  int slotCount = 0;
  int count = 0;
  std::string endLabel;  // empty: the end action plays the page on
  std::string wrongClip;
  ClipStart wrongFrom;
  std::vector<FixedStart> starts;
};

inline constexpr const char* kTargetSuffix = "Target";

// Reads and checks the table against the page's timeline; refuses through the site.
DragTable readTable(const player::ActivitySite& site);

}  // namespace drag
