#pragma once
// The count-and-check activity: rounds in which the child clicks items, each
// click adding one to the count, then the check button. A count equal to the
// round's target plays the round's right-answer segment, which plays on into
// the next round; any other count starts the round again from its label,
// as often as it takes.
//
// Fields on the page's main timeline: `suma` (the clicks counted since the
// current round's start frame), `total` (its target), `nextLabel` (its
// right-answer label) and `arrayLabel` (the right-answer labels in round
// order, made at round 1's start frame); `suma` and `total` are 0 when the
// page loads. The operations `valida` (the label of the round to replay) and
// `presionado1`.. (one per round) are also defined by name on the page's
// main timeline.
//
//   "activity": "countCheck", "activityTable": {
//     "checkButton": "check_btn", "closing": 900,
//     "rounds": [ { "label": "p1", "start": 474, "target": 8, "right": "bien1", "attach": 508 }, ... ] }
//
// The check button carries one round's handler at a time. A round's handler
// is attached at its "attach" frame (remove, then add: an id keeps its first
// listener) and taken off at the next round's start frame, so a check between
// that start and the next attach replays no round already won; from the
// "closing" frame, after the last round's right-answer segment, the button
// checks nothing, so the closing and the report frame are never entered twice.
// Prompts, waits and mouths are the cue sheet's.
#include <string>
#include <vector>

#include "activities/count_check/count_check_table.h"
#include "player/activity.h"

namespace count_check {

inline constexpr const char* kKind = "countCheck";

class CountCheckActivity : public player::TableEngine<CountCheckTable> {
 public:
  CountCheckActivity(const player::ActivitySite& site, CountCheckTable table);

  void frame(int frame) override;

  // An item's click: one more in the count.
  void countItem();
  // The check: to nextLabel when suma equals total, else to the given label.
  void valida(const std::string& label);
  // The round (1-based) whose handler the check button carries now; 0 for none.
  int checkingRound() const { return checking_; }

 private:
  void attach(int round);
  void detach();

  int checking_ = 0;
};

}  // namespace count_check
