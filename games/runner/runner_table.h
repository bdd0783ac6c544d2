#pragma once
// The runner game's table: where each page places the game's frame steps, the
// gates of its course and the labels its questions lead to.
//
//   "activity": "runner", "activityTable": {
//     "start": 493,                                  the game start step
//     "gates": [{"frame": 300, "label": "p1"}, ...], course frame -> page label
//     "questions": [{"setup": 501, "wait": 507, "resume": 513}, ...],
//     "end": 569,                                    the end step (the last gate's label)
//     "resumeShowsNormal": true,                     the runner stands before it runs on
//     "answerFields": {"labels": "labelsP8", "next": "nextLabelP8", "star": "eframe",
//                      "rightLabels": ["bien1P8", ...]},
//     "watcherOff": 589                              the frame that removes the watcher
//   }
//
// Question K is asked at gate K (its setup step stands on that gate's label)
// and speaks through the prompt clip pK. A page either ends its game at an
// end step behind its last gate (one gate more than questions), or asks a
// question at every gate; then its last question has no resume step and the
// game closes at watcherOff. With answerFields the game start step keeps the
// right-answer labels in a list field and each setup step writes the
// question's label and star meter frame into the fields its right-answer clip
// reads.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "player/activity.h"

namespace runner {

struct Gate {
  int courseFrame = 0;
  std::string label;
};

struct Question {
  int setup = 0;
  int wait = 0;
  int resume = 0;  // 0: the game's last question, which does not resume the run
};

struct AnswerFields {
  std::string labels, next, star;
  std::vector<std::string> rightLabels;
};

struct Table {
  int start = 0;
  std::vector<Gate> gates;
  std::vector<Question> questions;
  int end = 0;  // 0: no end step
  bool resumeShowsNormal = false;
  std::optional<AnswerFields> answerFields;
  int watcherOff = 0;  // 0: the watcher stays while the page is shown

  int count() const { return static_cast<int>(questions.size()); }
};

// Reads the kind's table; a fault names the field ("tables.activityTable.gates[2].frame: ...").
// The prompt clip of question n (1-based), placed on the main timeline.
inline std::string promptOf(int question) { return "p" + std::to_string(question); }

// Reads the kind's table and holds it to the page (the labels and frames it names,
// the game's instances and prompts placed); a fault names the field.
Table readTable(const player::ActivitySite& site);

}  // namespace runner
