#pragma once
// A pick-one page's activity table: its questions (label and wait frame) and,
// by form, the label table whose entries the wait frames put into nextLabel,
// the click blocker the page turns off at each question, and the page's own
// jumps from a frame to a label.
//
//   "activity": "pickOne", "activityTable": {
//     "questions": [ { "label": "p1", "wait": 544 }, ... ],
//     "labelTable": { "frame": 503, "entries": [ "p1", ..., "goFin" ] },
//     "blocker": "bloqueaBotones_mc",
//     "jumps": [ { "frame": 2116, "to": "p1" }, ... ]
//   }
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pickone {

struct Question {
  std::string label;  // where the question is asked from
  int wait = 0;       // the frame where the page waits for an answer
};

struct Jump {
  int frame = 0;
  std::string to;
};

struct Table {
  std::vector<Question> questions;
  // The label-table form: 0 when the page has none.
  int tableFrame = 0;
  std::vector<std::string> entries;  // etiquetas; question K's wait reads entry K
  std::string blocker;               // a click blocker's instance name, or ""
  std::vector<Jump> jumps;
};

// Reads tables.activityTable; throws std::runtime_error naming the field.
Table readTable(const nlohmann::json& table);

}  // namespace pickone
