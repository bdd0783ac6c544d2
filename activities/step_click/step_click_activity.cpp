#include "activities/step_click/step_click_activity.h"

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

StepClickTable readStepClickTable(const player::ActivitySite& site) {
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

StepClickActivity::StepClickActivity(const player::ActivitySite& site, StepClickTable table)
    : page_(site.page), table_(std::move(table)) {}

StepClickActivity* StepClickActivity::of(rt::Movie& movie) {
  player::PagePlayer* page = player::pagePlayerOf(movie);
  return page ? dynamic_cast<StepClickActivity*>(page->activity()) : nullptr;
}

void StepClickActivity::frame(int frame) {
  if (std::find(table_.playOn.begin(), table_.playOn.end(), frame) != table_.playOn.end()) page_.page().play();
}

bool StepClickActivity::onRunFrame() const {
  const int f = page_.page().currentFrame();
  return f >= table_.from && f <= table_.to;
}

bool StepClickActivity::step() {
  if (!onRunFrame() || page_.left()) return false;
  page_.page().nextFrame();
  return true;
}

rt::Clip* StepClickActivity::clip(const std::string& name) const {
  rt::DisplayObject* o = page_.page().find(name);
  rt::Clip* c = o ? o->asClip() : nullptr;
  if (!c) rt::debugLine(name, "no clip on the page");
  return c;
}

bool StepClickActivity::companionHolding() const {
  if (!table_.companion) return false;
  rt::Clip* c = clip(table_.companion->clip);
  if (!c || c->isPlaying()) return false;
  const auto& holds = table_.companion->holds;
  return std::find(holds.begin(), holds.end(), c->currentFrame()) != holds.end();
}

bool StepClickActivity::countedClick() {
  if (!table_.companion || !onRunFrame() || !companionHolding()) return false;
  clip(table_.companion->clip)->play();
  step();
  if (rt::Clip* f = clip(table_.companion->follower)) f->play();
  return true;
}

}  // namespace step_click
