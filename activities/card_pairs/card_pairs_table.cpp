/*
 * Reads the memory game's table and refuses it when its frames are out of order, the number of
 * cards is wrong or a card's key field has no word.
 */
#include "activities/card_pairs/card_pairs_table.h"

#include "player/page_player.h"

namespace card_pairs {

CardPairsTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"setUp", "stop", "cards", "words"});
  CardPairsTable out;
  out.setUp = t.requiredInteger("setUp");
  out.stop = t.requiredInteger("stop");
  // A set-up at 531 and a stop at 583 pass only if the report frame is 584 or later.
  if (out.setUp < 3 || out.stop <= out.setUp || out.stop >= site.page.row().report)
    t.fail("stop", "the set-up and the stop frame lie between the setup frame and the report frame, in order");
  out.words = t.namedTexts("words", "must be a word");
  const rt::TableList cards = t.list("cards");
  if (cards.size() != 2 * kPairs) t.fail("cards", "the game has twelve cards");
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const rt::TableObject card = cards.object(i, {"name", "keyField"});
    CardPairsTable::Card c{card.requiredText("name"), card.requiredText("keyField")};
    // Without this a card could report a field that the set-up never fills.
    if (!out.words.count(c.keyField)) card.fail("keyField", "no word for " + c.keyField);
    out.cards.push_back(c);
  }
  return out;
}

}  // namespace card_pairs
