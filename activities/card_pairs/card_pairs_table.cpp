#include "activities/card_pairs/card_pairs_table.h"

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace card_pairs {

CardPairsTable readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"setUp", "stop", "cards", "words"});
  CardPairsTable out;
  out.setUp = r.requiredInteger(t, "setUp", top);
  out.stop = r.requiredInteger(t, "stop", top);
  if (out.setUp < 3 || out.stop <= out.setUp || out.stop >= site.page.row().report)
    site.refuse("stop", "the set-up and the stop frame lie between the setup frame and the report frame, in order");
  const nlohmann::json& words = r.object(t, "words", top);
  for (auto it = words.begin(); it != words.end(); ++it) {
    if (!it->is_string() || it->get<std::string>().empty()) site.refuse("words." + it.key(), "must be a word");
    out.words[it.key()] = it->get<std::string>();
  }
  const nlohmann::json& cards = r.list(t, "cards", top);
  if (cards.size() != 2 * kPairs) site.refuse("cards", "the game has twelve cards");
  for (std::size_t i = 0; i < cards.size(); ++i) {
    std::string f = player::ActivitySite::field(rt::TableReader::at("cards", i));
    r.requireObject(cards[i], f);
    r.keys(cards[i], f, {"name", "keyField"});
    CardPairsTable::Card c{r.requiredText(cards[i], "name", f), r.requiredText(cards[i], "keyField", f)};
    if (!out.words.count(c.keyField)) r.fail(rt::TableReader::join(f, "keyField"), "no word for " + c.keyField);
    out.cards.push_back(c);
  }
  return out;
}

}  // namespace card_pairs
