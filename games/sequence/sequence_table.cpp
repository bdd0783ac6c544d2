#include "games/sequence/sequence_table.h"

#include "games/star_rounds/star_rounds.h"

namespace sequence {

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t =
      site.tableObject({"start", "arrayLabels", "rounds", "meter", "words", "turns", "right", "wrong"});
  Table out;
  out.start = t.integerAfter("start", 2, "must come after the setup frame");
  out.meter = t.requiredText("meter");
  out.words = t.requiredText("words");
  out.right = t.requiredText("right");
  out.wrong = t.requiredText("wrong");
  const rt::TableObject turns = t.object("turns", {"rose", "you"});
  out.turnRose = turns.requiredText("rose");
  out.turnYou = turns.requiredText("you");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the rounds");
  int before = out.start;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"clip", "stop"});
    Round round{o.requiredText("clip"), o.requiredInteger("stop")};
    if (round.stop <= before) o.fail("stop", "must come after frame " + std::to_string(before));
    before = round.stop;
    out.rounds.push_back(round);
  }
  out.arrayLabels = star_rounds::readArrayLabels(t, out.rounds.size());
  return out;
}

}  // namespace sequence
