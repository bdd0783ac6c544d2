#include "games/star_quiz/star_quiz_table.h"

#include <nlohmann/json.hpp>

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"

namespace star_quiz {

Table readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string at = player::ActivitySite::kTableField;
  r.requireObject(t, at);
  r.keys(t, at, {"start", "arrayLabels", "stops", "meter"});
  Table out;
  out.start = r.requiredInteger(t, "start", at);
  if (out.start < 3) r.fail(rt::TableReader::join(at, "start"), "must come after the setup frame");
  out.meter = r.requiredText(t, "meter", at);
  const nlohmann::json& stops = r.list(t, "stops", at);
  if (stops.empty()) r.fail(rt::TableReader::join(at, "stops"), "must list each round's stop frame");
  int before = out.start;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    std::string f = rt::TableReader::at(rt::TableReader::join(at, "stops"), i);
    if (!stops[i].is_number_integer() || stops[i].get<int>() <= before)
      r.fail(f, "must be a frame after " + std::to_string(before));
    before = stops[i].get<int>();
    out.stops.push_back(before);
  }
  out.arrayLabels = star_rounds::readArrayLabels(r, t, at, out.stops.size());
  return out;
}

}  // namespace star_quiz
