/*
 * Builds the checked table of a pair page and supplies the key and field names of each pair. The
 * checks in readTable carry the helpers: at most 10 pairs keeps pairKey inside its array, and a
 * required {K} gives withPair something to replace. The set-up and stop frames are not stored but
 * follow from the demo frame.
 */
#include "activities/pair_match/pair_match_table.h"

#include <array>

#include "activities/pair_match/pair_match_clips.h"
#include "player/page_player.h"

namespace pair_match {

namespace {

constexpr const char* kPairNumber = "{K}";

// Replaces the first {K} only: "par{K}_a" with pair 3 gives "par3_a". The pattern must hold {K},
// or replace throws std::out_of_range.
std::string withPair(const std::string& pattern, int pair) {
  std::string out = pattern;
  out.replace(out.find(kPairNumber), std::string(kPairNumber).size(), std::to_string(pair));
  return out;
}

}  // namespace

const std::string& pairKey(int pair) {
  static const std::array<std::string, kMostPairs> keys = {"uno",  "dos",   "tres", "cuatro", "cinco",
                                                           "seis", "siete", "ocho", "nueve",  "diez"};
  // Pair 1 is entry 0. A pair outside 1 to 10 makes at() throw; the returned reference stays valid
  // because the array is static.
  return keys.at(static_cast<std::size_t>(pair - 1));
}

std::string PairMatchTable::promptField(int pair) const { return withPair(promptKey, pair); }
std::string PairMatchTable::pictureField(int pair) const { return withPair(pictureKey, pair); }

PairMatchTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"pairs", "demo", "keyFields"});
  PairMatchTable out;
  out.pairs = t.requiredInteger("pairs");
  if (out.pairs < 5 || out.pairs > kMostPairs) t.fail("pairs", "a pair page has 5 to 10 pairs");
  out.demo = t.integerAfter("demo", 2, "must come after the setup frame");
  // A demo frame of 220 puts the set-up at 418 and the stop at 434, so the report frame must be
  // 435 or later.
  if (out.stopFrame() >= site.page.row().report)
    t.fail("demo", "the activity stop frame " + std::to_string(out.stopFrame()) +
                       " must come before the report frame " + std::to_string(site.page.row().report));
  // Without keyFields the patterns par{K}_a and par{K}_b set in the struct stay in force.
  if (const auto keys = t.optionalObject("keyFields", {"prompt", "picture"})) {
    out.promptKey = keys->requiredText("prompt");
    out.pictureKey = keys->requiredText("picture");
    for (const auto& [side, name] : {std::pair{"prompt", out.promptKey}, std::pair{"picture", out.pictureKey}})
      if (name.find(kPairNumber) == std::string::npos) keys->fail(side, "must hold {K} where the pair's number goes");
    if (out.promptKey == out.pictureKey) keys->fail("", "the two sides need fields of their own");
  }
  // A prompt's, picture's or cloud's pair is one of the pairs the table counts.
  for (const char* kind : {kPromptClip, kPictureClip, kCloudClip})
    site.checkCounted(kind, "pair", "pairs", "pair", out.pairs);
  return out;
}

}  // namespace pair_match
