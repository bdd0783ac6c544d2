#include "games/card_pick/card_pick_table.h"

#include <nlohmann/json.hpp>

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"

namespace card_pick {

using rt::TableReader;

Table readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string at = player::ActivitySite::kTableField;
  r.keys(t, at, {"arrayLabels", "rounds", "deal", "speaker", "meter", "sound"});
  Table out;
  out.deal = r.requiredText(t, "deal", at);
  out.speaker = r.requiredText(t, "speaker", at);
  out.meter = r.requiredText(t, "meter", at);
  const nlohmann::json& sound = r.object(t, "sound", at);
  const std::string s = TableReader::join(at, "sound");
  r.keys(sound, s, {"clip", "frame"});
  out.soundClip = r.requiredText(sound, "clip", s);
  out.soundFrame = r.requiredInteger(sound, "frame", s);
  if (out.soundFrame < 3) r.fail(TableReader::join(s, "frame"), "must come after the setup frame");
  const nlohmann::json& rounds = r.list(t, "rounds", at);
  if (rounds.empty()) r.fail(TableReader::join(at, "rounds"), "must list the rounds");
  int before = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const std::string f = TableReader::at(TableReader::join(at, "rounds"), i);
    r.keys(rounds[i], f, {"dealWait", "word"});
    Round round{r.requiredInteger(rounds[i], "dealWait", f), r.requiredInteger(rounds[i], "word", f)};
    if (round.dealWait <= before) r.fail(TableReader::join(f, "dealWait"), "must come after frame " + std::to_string(before));
    if (round.word != round.dealWait + 1) r.fail(TableReader::join(f, "word"), "must follow the deal wait frame");
    before = round.word;
    out.rounds.push_back(round);
  }
  out.arrayLabels = star_rounds::readArrayLabels(r, t, at, out.rounds.size());
  return out;
}

}  // namespace card_pick
