#include "games/click_hunt/click_hunt_table.h"

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"

namespace click_hunt {

namespace {

using rt::TableReader;

// The frame of a label of the main timeline within (after, last], refused otherwise.
int labelWithin(const player::ActivitySite& site, const std::string& label, const std::string& field, int after,
                int last) {
  auto f = site.root().frameOfLabel(label);
  if (!f) site.refuse(field, "the main timeline has no label " + label);
  if (*f <= after || *f > last)
    site.refuse(field, label + " must lie after frame " + std::to_string(after) + " and no later than frame " +
                           std::to_string(last));
  return *f;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"start", "arrayLabels", "rounds", "meter"});
  const int report = site.page.row().report;
  Table out;
  out.start = r.requiredInteger(t, "start", top);
  if (out.start < 3 || out.start >= report) site.refuse("start", "must lie between the setup frame and the report frame");
  out.meter = r.requiredText(t, "meter", top);
  if (!site.places(out.meter)) site.refuse("meter", "the main timeline places no " + out.meter);
  const nlohmann::json& labels = r.list(t, "arrayLabels", top);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].is_string() || labels[i].get<std::string>().empty())
      site.refuse(TableReader::at("arrayLabels", i), "must be a label");
    out.arrayLabels.push_back(labels[i].get<std::string>());
  }
  const nlohmann::json& rounds = r.list(t, "rounds", top);
  if (rounds.empty()) site.refuse("rounds", "must list the game's rounds");
  if (out.arrayLabels.size() != rounds.size() + 1)
    site.refuse("arrayLabels", "needs one label per round and the closing label last");
  int start = out.start;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const std::string at = TableReader::at("rounds", i);
    const std::string f = TableReader::join(top, at);
    r.requireObject(rounds[i], f);
    r.keys(rounds[i], f, {"tries", "retry", "question", "wait"});
    Round round;
    round.start = start;
    const nlohmann::json& tries = r.list(rounds[i], "tries", f);
    if (tries.size() != 2) site.refuse(TableReader::join(at, "tries"), "must give the first try's and the retry's wait frames");
    int before = start;
    for (std::size_t k = 0; k < 2; ++k) {
      if (!tries[k].is_number_integer() || tries[k].get<int>() <= before)
        site.refuse(TableReader::at(TableReader::join(at, "tries"), k), "must be a frame after " + std::to_string(before));
      round.tries[k] = before = tries[k].get<int>();
    }
    round.wait = r.requiredInteger(rounds[i], "wait", f);
    if (round.wait <= round.tries[1]) site.refuse(TableReader::join(at, "wait"), "must come after the retry's wait frame");
    round.retry = r.requiredText(rounds[i], "retry", f);
    labelWithin(site, round.retry, TableReader::join(at, "retry"), round.tries[0], round.tries[1]);
    round.question = r.requiredText(rounds[i], "question", f);
    labelWithin(site, round.question, TableReader::join(at, "question"), round.tries[1], round.wait);
    const std::string next = out.arrayLabels[i + 1];
    const std::string nextField = TableReader::at("arrayLabels", i + 1);
    if (i + 1 < rounds.size())
      start = labelWithin(site, next, nextField, round.wait, round.wait + 1);
    else
      labelWithin(site, next, nextField, round.wait, report - 1);
    out.rounds.push_back(round);
  }
  return out;
}

}  // namespace click_hunt
