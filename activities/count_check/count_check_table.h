#pragma once
// The page's activityTable, read once at load; a fault refuses the page naming its field.
#include <string>
#include <vector>

#include "player/activity.h"

namespace count_check {

struct Round {
  std::string label;  // where the round starts again
  int start = 0;      // sets total, suma and nextLabel
  int target = 0;
  std::string right;  // the right-answer segment's label
  int attach = 0;     // the frame that gives the check button this round's handler
};

struct CountCheckTable {
  std::string checkButton;
  int closing = 0;
  std::vector<Round> rounds;
};

CountCheckTable readTable(const player::ActivitySite& site);

}  // namespace count_check
