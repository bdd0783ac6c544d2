#pragma once
// A pick-one page's activity table: its questions (label and wait frame) and,
// by form, the label table whose entries the wait frames put into nextLabel,
// the click blocker the page turns off at each question, and the page's own
// jumps from a frame to a label.
//
//   "activity": "pickOne", "activityTable": {
//     "questions": [ { "label": "p1", "wait": 544 }, ... ],   (or { "wait": 830 }: no label)
//     "labelTable": { "frame": 503, "entries": [ "p1", ..., "goFin" ] },
//     (or, where the table has another name and other frames take its entries:
//      "labelTable": { "field": "arrayLabel", "frame": 742, "entries": [...],
//                      "nextAt": [ { "frame": 742, "entry": 0 }, ... ] })
//     "blocker": "bloqueaBotones_mc",
//     "jumps": [ { "frame": 2116, "to": "p1" }, ... ]
//   }
#include <string>
#include <vector>

#include "player/activity.h"

namespace pick_one {

struct Question {
  std::string label;  // where the question is asked from; "" when it is asked on from the stretch before it
  int wait = 0;       // the frame where the page waits for an answer
};

struct Jump {
  int frame = 0;
  std::string to;
};

// A frame that puts an entry of the label table into nextLabel.
struct NextAt {
  int frame = 0;
  std::size_t entry = 0;
};

struct Table {
  std::vector<Question> questions;
  // The label-table form: 0 when the page has none.
  int tableFrame = 0;
  std::string tableField = "etiquetas";
  std::vector<std::string> entries;  // question K's wait reads entry K, unless nextAt says otherwise
  std::vector<NextAt> nextAt;        // the frames that set nextLabel, in frame order
  std::string blocker;               // a click blocker's instance name, or ""
  std::vector<Jump> jumps;
};

// Reads tables.activityTable and holds it to the page: a label, frame or clip
// the table names that the page lacks, or an option aiming at one, refuses the
// page naming its field.
Table readTable(const player::ActivitySite& site);

}  // namespace pick_one
