#include "games/star_rounds/star_rounds.h"

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/table_reader.h"

namespace star_rounds {

void RoundLabels::enterRound(int round) {
  if (round >= 0 && static_cast<std::size_t>(round) < arrayLabels.size()) nextLabel = arrayLabels[round];
}

std::vector<std::string> readArrayLabels(const rt::TableReader& r, const nlohmann::json& table, const std::string& at,
                                         std::size_t rounds) {
  const std::string field = rt::TableReader::join(at, "arrayLabels");
  const nlohmann::json& labels = r.list(table, "arrayLabels", at);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].is_string() || labels[i].get<std::string>().empty()) r.fail(rt::TableReader::at(field, i), "must be a label");
    out.push_back(labels[i].get<std::string>());
  }
  if (out.size() != rounds + 1) r.fail(field, "needs one label per round and the end label last");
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
