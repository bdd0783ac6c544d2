#include "activities/pick_one/pick_one_activity.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/symbol.h"

namespace pick_one {

PickOneActivity::PickOneActivity(const player::ActivitySite& site, Table table)
    : TableEngine(site, std::move(table)) {
  // A question without a label of its own is asked from the frame after the one before it.
  int after = 1;
  for (const Question& q : table_.questions) {
    labelFrames_.push_back(q.label.empty() ? after : *main_.frameOfLabel(q.label));
    after = q.wait + 1;
  }
  defineOperation("goOn", [this](const std::string& label) { goOn(label); });
  defineOperation("askAgain", [this](const std::string& label) { askAgain(label); });
}

// Both ends count as part of the question. With questions on frames 10 to 40 and 60 to 80, frame
// 40 gives 0, frame 50 gives -1 and frame 60 gives 1.
int PickOneActivity::questionAt(int f) const {
  for (std::size_t i = 0; i < labelFrames_.size(); ++i)
    if (f >= labelFrames_[i] && f <= table_.questions[i].wait) return static_cast<int>(i);
  return -1;
}

void PickOneActivity::frame(int f) {
  // The list is stored before any entry is taken, so an entry due on this same frame comes from
  // the fresh list and replaces the emptied nextLabel.
  if (table_.tableFrame == f) {
    fields_.setList(table_.tableField, table_.entries);
    fields_.setText("nextLabel", "");
  }
  // nextLabel takes its entry from the table as the page holds it then.
  auto takeEntry = [&](std::size_t k) {
    // A position past the end of the held list leaves nextLabel as it was.
    std::vector<std::string> entries = fields_.list(table_.tableField);
    if (k < entries.size()) fields_.setText("nextLabel", entries[k]);
  };
  for (const NextAt& n : table_.nextAt)
    if (n.frame == f) takeEntry(n.entry);
  for (std::size_t i = 0; i < table_.questions.size(); ++i) {
    // The question is asked afresh: its options take clicks again.
    if (labelFrames_[i] == f && !table_.questions[i].label.empty()) blockerOff();
    // Questions count from 0 and entries from 1 here: the first question's wait frame takes entry
    // 1.
    if (table_.questions[i].wait == f && table_.tableFrame && table_.nextAt.empty()) takeEntry(i + 1);
  }
  // Jumps come last because they move the page: the field changes and the blocker for this frame
  // are done by then. The first jump that matches ends the search.
  for (const Jump& j : table_.jumps)
    if (j.frame == f) {
      main_.gotoAndPlay(j.to);
      return;
    }
}

void PickOneActivity::blockerOff() {
  if (table_.blocker.empty()) return;
  if (rt::Clip* c = kit::clipAt(main_, table_.blocker)) c->gotoAndStop(1);
}

void PickOneActivity::goOn(const std::string& label) {
  if (label.empty()) {
    // Answered before the first wait frame: no label yet, so the page stays.
    rt::debugLine("nextLabel", "empty: the page stays where it is");
    // The page stays on the same question, so the blocker is lifted to let the child answer again.
    blockerOff();
    return;
  }
  main_.gotoAndPlay(label);
}

void PickOneActivity::askAgain(const std::string& label) {
  int q = questionAt(main_.currentFrame());
  if (q < 0 || table_.questions[static_cast<std::size_t>(q)].label != label) {
    rt::debugLine("askAgain " + label, "the page has moved on from that question");
    return;
  }
  main_.gotoAndPlay(label);
}

}  // namespace pick_one
