#include "games/card_pick/card_pick_table.h"

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"

namespace card_pick {

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"arrayLabels", "rounds", "deal", "speaker", "meter", "sound"});
  Table out;
  out.deal = t.requiredText("deal");
  out.speaker = t.requiredText("speaker");
  out.meter = t.requiredText("meter");
  const rt::TableObject sound = t.object("sound", {"clip", "frame"});
  out.soundClip = sound.requiredText("clip");
  out.soundFrame = sound.integerAfter("frame", 2, "must come after the setup frame");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the rounds");
  int before = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"dealWait", "word"});
    Round round{o.requiredInteger("dealWait"), o.requiredInteger("word")};
    if (round.dealWait <= before) o.fail("dealWait", "must come after frame " + std::to_string(before));
    if (round.word != round.dealWait + 1) o.fail("word", "must follow the deal wait frame");
    before = round.word;
    out.rounds.push_back(round);
  }
  out.arrayLabels = star_rounds::readArrayLabels(t, out.rounds.size());
  return out;
}

}  // namespace card_pick
