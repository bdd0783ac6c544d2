#include "games/dodge/dodge_table.h"

#include <nlohmann/json.hpp>

#include "player/activity.h"

namespace dodge {

using rt::TableReader;

Table readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string at = player::ActivitySite::kTableField;
  r.keys(t, at, {"prepare", "startScreen", "theEnd", "demo"});
  Table out;
  out.prepare = r.requiredInteger(t, "prepare", at);
  out.startScreen = r.requiredInteger(t, "startScreen", at);
  out.theEnd = r.requiredInteger(t, "theEnd", at);
  if (out.prepare < 3) r.fail(TableReader::join(at, "prepare"), "must come after the setup frame");
  if (out.startScreen <= out.prepare) r.fail(TableReader::join(at, "startScreen"), "must come after the preparation frame");
  if (out.theEnd != out.startScreen + 1) r.fail(TableReader::join(at, "theEnd"), "must follow the start-screen frame");
  const nlohmann::json& demo = r.object(t, "demo", at);
  const std::string d = TableReader::join(at, "demo");
  r.keys(demo, d, {"crash", "marks", "fast", "replay"});
  out.demo.crash = r.requiredInteger(demo, "crash", d);
  out.demo.fast = r.requiredInteger(demo, "fast", d);
  out.demo.replay = r.requiredInteger(demo, "replay", d);
  const nlohmann::json& marks = r.list(demo, "marks", d);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (!marks[i].is_number_integer()) r.fail(TableReader::at(TableReader::join(d, "marks"), i), "must be a frame");
    out.demo.marks.push_back(marks[i].get<int>());
  }
  for (int f : {out.demo.crash, out.demo.fast, out.demo.replay}) {
    if (f < 3 || f >= out.prepare) r.fail(d, "its frames must lie between the setup and the preparation frames");
  }
  for (int f : out.demo.marks)
    if (f < 3 || f >= out.prepare) r.fail(TableReader::join(d, "marks"), "its frames must lie between the setup and the preparation frames");
  return out;
}

}  // namespace dodge
