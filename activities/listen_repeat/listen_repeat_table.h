#pragma once
// The page's activityTable, read once at load; a fault refuses the page naming its field.
#include <string>
#include <vector>

#include "player/activity.h"

namespace listen_repeat {

struct Word {
  std::string clip;
  int stop = 0;
};

struct ListenRepeatTable {
  std::string mouth;
  int blank = 0;
  std::vector<Word> words;
};

ListenRepeatTable readTable(const player::ActivitySite& site);

}  // namespace listen_repeat
