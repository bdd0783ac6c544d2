#pragma once
// The pick-one activity: a page asks its questions one after another and
// waits on each until an option moves it on. Options and feedback clips are
// clip kinds of their own that act on the page's main timeline; this engine
// keeps what the page's own frames do: the label table and nextLabel (the
// label-table form; nextLabel set at each wait or at the frames the page
// names), the page's jumps from a frame to a label (the direct-jump form),
// the click blocker, and the two operations through which the answers'
// ends move the page ("goOn" after a right answer, "askAgain" after a wrong one).
// The label table (etiquetas unless the page names it otherwise) and
// nextLabel (where a right answer goes on to) are page fields, which clips read.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "activities/pick_one/pick_one_table.h"
#include "player/activity.h"

namespace pick_one {

class PickOneActivity : public player::TableEngine<Table> {
 public:
  PickOneActivity(const player::ActivitySite& site, Table table);

  void frame(int frame) override;

  // The question (0-based) whose frames, label to wait frame, hold the frame; -1 for none.
  int questionAt(int frame) const;

  // A right answer's end: the page goes to the label and plays; an empty
  // label leaves the page where it is (and the blocker off).
  void goOn(const std::string& label);
  // A wrong answer's end: the page asks the label's question again, but only
  // while it is still on that question; a child who has won it stays on.
  void askAgain(const std::string& label);

 private:
  void blockerOff();

  std::vector<int> labelFrames_;  // each question's label frame
};

}  // namespace pick_one
