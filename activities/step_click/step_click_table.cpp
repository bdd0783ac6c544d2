/*
 * Reads the step-click table and holds it to the page: the run, then the playOn frames, then the
 * companion with its follower. The order matters, since playOn is tested against the run's bounds.
 * A companion's hold and end frames come from its symbol's params, not from the table itself.
 */
#include "activities/step_click/step_click_table.h"

#include "activities/step_click/step_click_clips.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"

namespace step_click {

namespace {

// The companion's hold and end frames, from the params of the symbol the page places under that name.
Companion readCompanion(const player::ActivitySite& site, const std::string& name, const std::string& follower) {
  const rt::Symbol* symbol = nullptr;
  // The search does not stop at a match, so with two placements of one name the last one counts.
  if (const rt::Symbol* main = site.root().symbol())
    for (const auto& p : main->placements)
      if (p.name == name) symbol = p.symbol.get();
  if (!symbol) site.refuse("companion", "the main timeline places no " + name);
  // Both tests come before the params are dereferenced and read as a companion's.
  if (symbol->behaviour != kCompanionClip || !symbol->params)
    site.refuse("companion", name + " is no clip of kind " + std::string(kCompanionClip));
  Companion c{name, follower, {}, 0};
  CompanionParams p = readCompanionParams(site.reader, *symbol->params);
  c.holds = p.holds;
  c.end = p.end;
  site.requirePlaced(follower, player::ActivitySite::field("follower"));
  return c;
}

}  // namespace

StepClickTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"run", "playOn", "companion", "follower"});
  StepClickTable out;
  const int report = site.page.row().report;
  const rt::TableObject run = t.object("run", {"from", "to"});
  out.from = run.requiredInteger("from");
  out.to = run.requiredInteger("to");
  if (out.from < 3) run.fail("from", "the run must begin after the setup frame");
  // With the report on frame 290 the run may end on 288 at the latest, since the step off it shows
  // 289.
  if (out.to < out.from || out.to + 1 >= report)
    run.fail("to", "the run must end at or after its first frame, its next frame before the report frame " +
                       std::to_string(report));
  if (const auto plays = t.optionalList("playOn")) {
    for (std::size_t i = 0; i < plays->size(); ++i) {
      int frame = plays->integer(i, "must be a frame number");
      if (frame < 3 || frame >= report) plays->fail(i, "must lie between the setup frame and the report frame");
      if (frame >= out.from && frame <= out.to) plays->fail(i, "a run frame waits; it cannot play the page on");
      out.playOn.push_back(frame);
    }
  }
  const bool companion = t.has("companion"), follower = t.has("follower");
  // The field named in the refusal is the missing one.
  if (companion != follower) t.fail(companion ? "follower" : "companion", "a companion and its follower come together");
  if (companion) out.companion = readCompanion(site, t.requiredText("companion"), t.requiredText("follower"));
  return out;
}

}  // namespace step_click
