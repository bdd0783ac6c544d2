#include "games/star_rounds/star_rounds.h"

#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/symbol.h"

namespace starrounds {

void RoundLabels::enterRound(int round) {
  if (round >= 0 && static_cast<std::size_t>(round) < arrayLabels.size()) nextLabel = arrayLabels[round];
}

bool placesByName(const rt::Clip& main, const std::string& name) {
  if (!main.symbol()) return false;
  for (const auto& p : main.symbol()->placements)
    if (p.name == name) return true;
  return false;
}

void showStars(rt::Clip& main, const std::string& meter, int stars, int maxStars) {
  if (stars < 1 || stars > maxStars) return;
  rt::DisplayObject* o = main.find(meter);
  rt::Clip* clip = o ? o->asClip() : nullptr;
  if (!clip) {
    rt::debugLine(meter, "no star meter on the page");
    return;
  }
  clip->gotoAndStop(stars + 1);
}

}  // namespace starrounds
