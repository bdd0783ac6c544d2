/*
 * Reads the rounds in order and refuses a table whose frames overlap. `after` carries the
 * right-answer frame of one round into the next, which must begin beyond it, and the closing frame
 * must follow the last.
 */
#include "activities/count_check/count_check_table.h"

#include "player/page_player.h"

namespace count_check {

CountCheckTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"checkButton", "closing", "rounds"});
  CountCheckTable out;
  out.checkButton = t.requiredText("checkButton");
  site.requirePlaced(out.checkButton, t.fieldOf("checkButton"));
  const int report = site.page.row().report;
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("a count-and-check page has at least one round");
  // Frame 2 stands in for a previous round, so the first start is frame 3 or later.
  int after = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"label", "start", "target", "right", "attach"});
    Round round;
    round.label = o.requiredText("label");
    round.start = o.frameBetween("start", after + 1, report - 1);
    round.target = o.requiredInteger("target");
    if (round.target < 1) o.fail("target", "a round's target is at least 1");
    round.right = o.requiredText("right");
    round.attach = o.frameBetween("attach", round.start, report - 1);
    int label = site.labelFrame(round.label, o.fieldOf("label"));
    // A replay jumps to this label and must pass the start frame, which resets the count; a label
    // beyond it would keep the old clicks.
    if (label > round.start || label <= after)
      o.fail("label", round.label + " must lie on the round's start frame or before it, after the last round's");
    int right = site.labelFrame(round.right, o.fieldOf("right"));
    // With a check attached at 508, the right-answer label lies on 509 or later.
    if (right <= round.attach) o.fail("right", round.right + " must lie after the round's check is attached");
    // If this segment is labelled on 600, the next round starts at 601 or later.
    after = right;
    out.rounds.push_back(round);
  }
  out.closing = t.frameBetween("closing", after + 1, report - 1);
  return out;
}

}  // namespace count_check
