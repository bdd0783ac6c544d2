#include "activities/count_check/count_check_table.h"

#include <nlohmann/json.hpp>

#include "kit/guard.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace count_check {

CountCheckTable readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const rt::Clip& main = site.root();
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"checkButton", "closing", "rounds"});
  CountCheckTable out;
  out.checkButton = r.requiredText(t, "checkButton", top);
  if (!site.places(out.checkButton)) site.refuse("checkButton", "the main timeline places no " + out.checkButton);
  const int report = site.page.row().report;
  const nlohmann::json& rounds = r.list(t, "rounds", top);
  if (rounds.empty()) site.refuse("rounds", "a count-and-check page has at least one round");
  int after = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    std::string at = rt::TableReader::at("rounds", i);
    std::string f = player::ActivitySite::field(at);
    const nlohmann::json& o = rounds[i];
    r.requireObject(o, f);
    r.keys(o, f, {"label", "start", "target", "right", "attach"});
    Round round;
    round.label = r.requiredText(o, "label", f);
    round.start = r.frameBetween(o, "start", f, after + 1, report - 1);
    round.target = r.requiredInteger(o, "target", f);
    if (round.target < 1) site.refuse(at + ".target", "a round's target is at least 1");
    round.right = r.requiredText(o, "right", f);
    round.attach = r.frameBetween(o, "attach", f, round.start, report - 1);
    auto label = main.frameOfLabel(round.label);
    if (!label) site.refuse(at + ".label", "the main timeline has no label " + round.label);
    if (*label > round.start || *label <= after)
      site.refuse(at + ".label", round.label + " must lie on the round's start frame or before it, after the last round's");
    auto right = main.frameOfLabel(round.right);
    if (!right) site.refuse(at + ".right", "the main timeline has no label " + round.right);
    if (*right <= round.attach) site.refuse(at + ".right", round.right + " must lie after the round's check is attached");
    after = *right;
    out.rounds.push_back(round);
  }
  out.closing = r.frameBetween(t, "closing", top, after + 1, report - 1);
  return out;
}

}  // namespace count_check
