/*
 * Builds a page's Table by walking its rounds in order and holding each frame and label to the
 * page's timeline. One running value, start, links the rounds: the frame of a round's next label
 * becomes the start of the round after it. The report frame bounds both ends, since the first
 * start and the last next label must lie before it.
 */
#include "games/mouse_chase/mouse_chase_table.h"

#include "player/page_player.h"

namespace mouse_chase {

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"start", "rounds"});
  const int report = site.page.row().report;
  int start = t.requiredInteger("start");
  if (start < 3 || start >= report) t.fail("start", "must lie between the setup frame and the report frame");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the game's rounds");
  Table out;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"chase", "question", "stop", "next"});
    Round round;
    round.start = start;
    round.chase = o.integerAfter("chase", round.start, "must come after the round's start frame " + std::to_string(round.start));
    round.question = o.requiredText("question");
    round.questionFrame = site.labelFrame(round.question, o.fieldOf("question"));
    // The four hits jump to the question label; playing on from the chase
    // frame must land there too.
    if (round.questionFrame != round.chase + 1)
      o.fail("question", round.question + " must lie on the frame after the chase frame");
    round.stop = o.integerAfter("stop", round.questionFrame, "must come after the question label's frame");
    round.next = o.requiredText("next");
    int next = site.labelFrame(round.next, o.fieldOf("next"));
    const bool last = i + 1 == rounds.size();
    if (!last && next != round.stop + 1) o.fail("next", round.next + " must lie on the frame after the stop frame");
    if (last && (next <= round.stop || next >= report))
      o.fail("next", round.next + " must lie after the stop frame, before the report frame");
    // With start 502, chase 506 and stop 516, the question label must stand on 507 and the next
    // label on 517, which is then round 2's start.
    start = next;
    out.rounds.push_back(round);
  }
  return out;
}

}  // namespace mouse_chase
