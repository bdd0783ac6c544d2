#include "games/mouse_chase/mouse_chase_table.h"

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"

namespace mouse_chase {

namespace {

// The frame of a label of the main timeline, refused when it has none.
int labelFrame(const player::ActivitySite& site, const std::string& label, const std::string& field) {
  auto f = site.root().frameOfLabel(label);
  if (!f) site.refuse(field, "the main timeline has no label " + label);
  return *f;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  using rt::TableReader;
  const TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"start", "rounds"});
  const int report = site.page.row().report;
  int start = r.requiredInteger(t, "start", top);
  if (start < 3 || start >= report) site.refuse("start", "must lie between the setup frame and the report frame");
  const nlohmann::json& rounds = r.list(t, "rounds", top);
  if (rounds.empty()) site.refuse("rounds", "must list the game's rounds");
  Table out;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const std::string at = TableReader::at("rounds", i);
    const std::string f = TableReader::join(top, at);
    r.requireObject(rounds[i], f);
    r.keys(rounds[i], f, {"chase", "question", "stop", "next"});
    Round round;
    round.start = start;
    round.chase = r.requiredInteger(rounds[i], "chase", f);
    if (round.chase <= round.start)
      site.refuse(TableReader::join(at, "chase"), "must come after the round's start frame " + std::to_string(round.start));
    round.question = r.requiredText(rounds[i], "question", f);
    round.questionFrame = labelFrame(site, round.question, TableReader::join(at, "question"));
    // The four hits jump to the question label; playing on from the chase
    // frame must land there too.
    if (round.questionFrame != round.chase + 1)
      site.refuse(TableReader::join(at, "question"), round.question + " must lie on the frame after the chase frame");
    round.stop = r.requiredInteger(rounds[i], "stop", f);
    if (round.stop <= round.questionFrame)
      site.refuse(TableReader::join(at, "stop"), "must come after the question label's frame");
    round.next = r.requiredText(rounds[i], "next", f);
    int next = labelFrame(site, round.next, TableReader::join(at, "next"));
    const bool last = i + 1 == rounds.size();
    if (!last && next != round.stop + 1)
      site.refuse(TableReader::join(at, "next"), round.next + " must lie on the frame after the stop frame");
    if (last && (next <= round.stop || next >= report))
      site.refuse(TableReader::join(at, "next"), round.next + " must lie after the stop frame, before the report frame");
    start = next;
    out.rounds.push_back(round);
  }
  return out;
}

}  // namespace mouse_chase
