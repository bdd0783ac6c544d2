#include "games/click_count/click_count_table.h"

#include <nlohmann/json.hpp>

#include "player/activity.h"

namespace click_count {

using rt::TableReader;

namespace {

Opening readOpening(const TableReader& r, const nlohmann::json& round, const std::string& f) {
  Opening o;
  if (!round.contains("opens")) return o;
  const std::string at = TableReader::join(f, "opens");
  const nlohmann::json& opens = r.object(round, "opens", f);
  r.keys(opens, at, {"goNext", "count", "stopSounds"});
  if (opens.contains("goNext")) o.goNext = r.requiredText(opens, "goNext", at);
  if (opens.contains("count")) o.count = r.requiredInteger(opens, "count", at);
  o.stopSounds = r.boolean(opens, "stopSounds", at, false);
  return o;
}

std::vector<std::string> readNames(const TableReader& r, const nlohmann::json& t, const std::string& at) {
  std::vector<std::string> out;
  const nlohmann::json* list = r.optionalList(t, "resets", at);
  if (!list) return out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!(*list)[i].is_string() || (*list)[i].get<std::string>().empty())
      r.fail(TableReader::at(TableReader::join(at, "resets"), i), "must name a clip of the page");
    out.push_back((*list)[i].get<std::string>());
  }
  return out;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string at = player::ActivitySite::kTableField;
  r.requireObject(t, at);
  r.keys(t, at, {"suffix", "meter", "stars", "resets", "rounds", "allStars"});
  Table out;
  out.suffix = r.requiredText(t, "suffix", at);
  if (out.suffix.empty()) r.fail(TableReader::join(at, "suffix"), "must be the suffix of the page's names");
  out.meter = r.requiredText(t, "meter", at);
  out.stars = r.requiredText(t, "stars", at);
  out.resets = readNames(r, t, at);
  const nlohmann::json& rounds = r.list(t, "rounds", at);
  if (rounds.empty()) r.fail(TableReader::join(at, "rounds"), "must list the rounds");
  int before = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const std::string f = TableReader::at(TableReader::join(at, "rounds"), i);
    r.requireObject(rounds[i], f);
    r.keys(rounds[i], f, {"setup", "clickStop", "question", "wait", "opens"});
    Round round;
    round.setup = r.requiredInteger(rounds[i], "setup", f);
    round.clickStop = r.requiredInteger(rounds[i], "clickStop", f);
    round.question = r.requiredText(rounds[i], "question", f);
    round.wait = r.requiredInteger(rounds[i], "wait", f);
    if (i == 0 ? round.setup <= before : round.setup != before + 1)
      r.fail(TableReader::join(f, "setup"),
             i == 0 ? "must come after the setup frame" : "must follow the wait frame " + std::to_string(before));
    if (round.clickStop <= round.setup) r.fail(TableReader::join(f, "clickStop"), "must come after the round's setup");
    if (round.wait <= round.clickStop + 1)
      r.fail(TableReader::join(f, "wait"), "must come after the question's first frame");
    round.opens = readOpening(r, rounds[i], f);
    before = round.wait;
    out.rounds.push_back(round);
  }
  out.allStars = r.requiredInteger(t, "allStars", at);
  if (out.allStars != before + 1)
    r.fail(TableReader::join(at, "allStars"), "must follow the last wait frame " + std::to_string(before));
  return out;
}

}  // namespace click_count
