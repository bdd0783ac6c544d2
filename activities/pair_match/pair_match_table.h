#pragma once
// A pair page's activity table, as its package carries it:
//
//   "activityTable": { "pairs": 9, "demo": 220,
//                      "keyFields": { "prompt": "par{K}_a", "picture": "par{K}_b" } }
//
// pairs: N, 5 to 10; demo: the demo frame D, from which the pair set-up frame
// (D + 198) and the activity stop frame (D + 214) follow; keyFields: the names
// of pair K's two key fields, {K} standing for the pair's number.
#include <string>

#include "player/activity.h"

namespace pair_match {

inline constexpr int kSetUpAfterDemo = 198;
inline constexpr int kStopAfterDemo = 214;
inline constexpr int kMostPairs = 10;

// The key of pair K (1 to 10): "uno" to "diez".
const std::string& pairKey(int pair);

struct PairMatchTable {
  int pairs = 0;
  int demo = 0;
  std::string promptKey = "par{K}_a", pictureKey = "par{K}_b";

  int setUpFrame() const { return demo + kSetUpAfterDemo; }
  int stopFrame() const { return demo + kStopAfterDemo; }
  std::string promptField(int pair) const;
  std::string pictureField(int pair) const;
};

// Reads and checks the table against the page's row; refuses through the site.
PairMatchTable readTable(const player::ActivitySite& site);

}  // namespace pair_match
