/*
 * Picks the label a win leads to, checks the label list against the rounds and moves the meter
 * clip.
 */
#include "games/star_rounds/star_rounds.h"

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/symbol.h"
#include "runtime/table_object.h"

namespace star_rounds {

void RoundLabels::enterRound(int round) {
  // With 7 labels, rounds 0 to 6 are taken: 0 gives the first label, 6 the end label.
  if (round >= 0 && static_cast<std::size_t>(round) < arrayLabels.size()) nextLabel = arrayLabels[round];
}

std::vector<std::string> readArrayLabels(const rt::TableObject& table, std::size_t rounds) {
  std::vector<std::string> out = table.texts("arrayLabels", "must be a label");
  // 6 rounds need exactly 7 labels, so the last round also has an entry to lead to.
  if (out.size() != rounds + 1) table.fail("arrayLabels", "needs one label per round and the end label last");
  return out;
}

void showStars(rt::Clip& main, const std::string& meter, int stars, int maxStars) {
  if (stars < 1 || stars > maxStars) return;
  rt::Clip* clip = kit::clipAt(main, meter);
  if (!clip) {
    rt::debugLine(meter, "no star meter on the page");
    return;
  }
  clip->gotoAndStop(stars + 1);
}

}  // namespace star_rounds
