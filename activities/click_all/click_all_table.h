#pragma once
// The page's activityTable, read once at load; a fault refuses the page naming its field.
#include <string>
#include <vector>

#include "player/activity.h"

namespace click_all {

inline constexpr int kMostObjects = 12;

struct ClickAllTable {
  int objects = 0;  // the flags suma1..sumaN
  int wait = 0;     // the frame whose Wait the objects' clicks end
};

ClickAllTable readTable(const player::ActivitySite& site);

}  // namespace click_all
