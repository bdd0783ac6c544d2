#include "games/click_count/click_count_table.h"

#include "player/activity.h"

namespace click_count {

namespace {

Opening readOpening(const rt::TableObject& round) {
  Opening o;
  const auto opens = round.optionalObject("opens", {"goNext", "count", "stopSounds"});
  if (!opens) return o;
  if (opens->has("goNext")) o.goNext = opens->requiredText("goNext");
  if (opens->has("count")) o.count = opens->requiredInteger("count");
  o.stopSounds = opens->boolean("stopSounds", false);
  return o;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"suffix", "meter", "stars", "resets", "rounds", "allStars"});
  Table out;
  out.suffix = t.nonEmptyText("suffix", "must be the suffix of the page's names");
  out.meter = t.requiredText("meter");
  out.stars = t.requiredText("stars");
  out.resets = t.optionalTexts("resets", "must name a clip of the page");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the rounds");
  int before = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"setup", "clickStop", "question", "wait", "opens"});
    Round round;
    round.setup = o.requiredInteger("setup");
    round.clickStop = o.requiredInteger("clickStop");
    round.question = o.requiredText("question");
    round.wait = o.requiredInteger("wait");
    if (i == 0 ? round.setup <= before : round.setup != before + 1)
      o.fail("setup", i == 0 ? "must come after the setup frame" : "must follow the wait frame " + std::to_string(before));
    if (round.clickStop <= round.setup) o.fail("clickStop", "must come after the round's setup");
    if (round.wait <= round.clickStop + 1) o.fail("wait", "must come after the question's first frame");
    round.opens = readOpening(o);
    before = round.wait;
    out.rounds.push_back(round);
  }
  out.allStars = t.requiredInteger("allStars");
  if (out.allStars != before + 1) t.fail("allStars", "must follow the last wait frame " + std::to_string(before));
  return out;
}

}  // namespace click_count
