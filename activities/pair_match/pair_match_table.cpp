#include "activities/pair_match/pair_match_table.h"

#include <array>

#include <nlohmann/json.hpp>

#include "activities/pair_match/pair_match_clips.h"
#include "player/page_player.h"
#include "runtime/symbol.h"

namespace pair_match {

namespace {

constexpr const char* kPairNumber = "{K}";

std::string withPair(const std::string& pattern, int pair) {
  std::string out = pattern;
  out.replace(out.find(kPairNumber), std::string(kPairNumber).size(), std::to_string(pair));
  return out;
}

}  // namespace

const std::string& pairKey(int pair) {
  static const std::array<std::string, kMostPairs> keys = {"uno",  "dos",   "tres", "cuatro", "cinco",
                                                           "seis", "siete", "ocho", "nueve",  "diez"};
  return keys.at(static_cast<std::size_t>(pair - 1));
}

std::string PairMatchTable::promptField(int pair) const { return withPair(promptKey, pair); }
std::string PairMatchTable::pictureField(int pair) const { return withPair(pictureKey, pair); }

PairMatchTable readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"pairs", "demo", "keyFields"});
  PairMatchTable out;
  out.pairs = r.requiredInteger(t, "pairs", top);
  if (out.pairs < 5 || out.pairs > kMostPairs) site.refuse("pairs", "a pair page has 5 to 10 pairs");
  out.demo = r.requiredInteger(t, "demo", top);
  if (out.demo < 3) site.refuse("demo", "must come after the setup frame");
  if (out.stopFrame() >= site.page.row().report)
    site.refuse("demo", "the activity stop frame " + std::to_string(out.stopFrame()) +
                            " must come before the report frame " + std::to_string(site.page.row().report));
  if (const nlohmann::json* keys = r.optionalObject(t, "keyFields", top)) {
    std::string f = player::ActivitySite::field("keyFields");
    r.keys(*keys, f, {"prompt", "picture"});
    out.promptKey = r.requiredText(*keys, "prompt", f);
    out.pictureKey = r.requiredText(*keys, "picture", f);
    for (const auto& [side, name] : {std::pair{"prompt", out.promptKey}, std::pair{"picture", out.pictureKey}})
      if (name.find(kPairNumber) == std::string::npos)
        site.refuse(std::string("keyFields.") + side, "must hold {K} where the pair's number goes");
    if (out.promptKey == out.pictureKey) site.refuse("keyFields", "the two sides need fields of their own");
  }
  // A prompt's, picture's or cloud's pair is one of the pairs the table counts.
  for (const char* kind : {kPromptClip, kPictureClip, kCloudClip})
    for (const rt::Symbol* clip : site.placedOfKind(kind)) {
      auto pair = clip->params->find("pair");
      if (pair != clip->params->end() && pair->is_number_integer() && pair->get<int>() > out.pairs)
        site.refuseClip(*clip, "pair", "pairs",
                        "pair " + std::to_string(pair->get<int>()) + " of a page of " + std::to_string(out.pairs));
    }
  return out;
}

}  // namespace pair_match
