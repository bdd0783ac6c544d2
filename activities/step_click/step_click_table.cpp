#include "activities/step_click/step_click_table.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "activities/step_click/step_click_clips.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/symbol.h"

namespace step_click {

namespace {

// The companion's hold and end frames, from the params of the symbol the page places under that name.
Companion readCompanion(const player::ActivitySite& site, const std::string& name, const std::string& follower) {
  const rt::Symbol* symbol = nullptr;
  if (const rt::Symbol* main = site.root().symbol())
    for (const auto& p : main->placements)
      if (p.name == name) symbol = p.symbol.get();
  if (!symbol) site.refuse("companion", "the main timeline places no " + name);
  if (symbol->behaviour != kCompanionClip || !symbol->params)
    site.refuse("companion", name + " is no clip of kind " + std::string(kCompanionClip));
  Companion c{name, follower, {}, 0};
  CompanionParams p = readCompanionParams(site.reader, *symbol->params);
  c.holds = p.holds;
  c.end = p.end;
  if (!site.places(follower)) site.refuse("follower", "the main timeline places no " + follower);
  return c;
}

}  // namespace

StepClickTable readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"run", "playOn", "companion", "follower"});
  StepClickTable out;
  const int report = site.page.row().report;
  const std::string rf = player::ActivitySite::field("run");
  const nlohmann::json& run = r.object(t, "run", top);
  r.keys(run, rf, {"from", "to"});
  out.from = r.requiredInteger(run, "from", rf);
  out.to = r.requiredInteger(run, "to", rf);
  if (out.from < 3) site.refuse("run.from", "the run must begin after the setup frame");
  if (out.to < out.from || out.to + 1 >= report)
    site.refuse("run.to", "the run must end at or after its first frame, its next frame before the report frame " +
                              std::to_string(report));
  if (const nlohmann::json* plays = r.optionalList(t, "playOn", top)) {
    for (std::size_t i = 0; i < plays->size(); ++i) {
      const std::string f = "playOn[" + std::to_string(i) + "]";
      if (!(*plays)[i].is_number_integer()) site.refuse(f, "must be a frame number");
      int frame = (*plays)[i].get<int>();
      if (frame < 3 || frame >= report) site.refuse(f, "must lie between the setup frame and the report frame");
      if (frame >= out.from && frame <= out.to) site.refuse(f, "a run frame waits; it cannot play the page on");
      out.playOn.push_back(frame);
    }
  }
  const bool companion = t.contains("companion"), follower = t.contains("follower");
  if (companion != follower) site.refuse(companion ? "follower" : "companion", "a companion and its follower come together");
  if (companion)
    out.companion = readCompanion(site, r.requiredText(t, "companion", top), r.requiredText(t, "follower", top));
  return out;
}

}  // namespace step_click
