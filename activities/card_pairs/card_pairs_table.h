#pragma once
// The page's activityTable, read once at load; a fault refuses the page naming its field.
#include <map>
#include <string>
#include <vector>

#include "player/activity.h"

namespace card_pairs {

struct CardPairsTable {
  int setUp = 0, stop = 0;
  struct Card {
    std::string name, keyField;
  };
  std::vector<Card> cards;
  std::map<std::string, std::string> words;  // key field -> word
};

inline constexpr int kPairs = 6;

CardPairsTable readTable(const player::ActivitySite& site);

}  // namespace card_pairs
