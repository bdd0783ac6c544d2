#include "activities/pick_one/pick_one_activity.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/symbol.h"

namespace pick_one {

namespace {

const rt::Placement* placedByName(const rt::Symbol& main, const std::string& name) {
  for (const auto& p : main.placements)
    if (p.name == name) return &p;
  return nullptr;
}

std::string textParam(const nlohmann::json& params, const char* key) {
  auto it = params.find(key);
  return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

PickOneActivity::PickOneActivity(const player::ActivitySite& site, Table table)
    : TableEngine(site, std::move(table)) {
  check(site.reader);
  checkOptions(site.reader);
  // A question without a label of its own is asked from the frame after the one before it.
  int after = 1;
  for (const Question& q : table_.questions) {
    labelFrames_.push_back(q.label.empty() ? after : *main_.frameOfLabel(q.label));
    after = q.wait + 1;
  }
  defineOperation("goOn", [this](const std::string& label) { goOn(label); });
  defineOperation("askAgain", [this](const std::string& label) { askAgain(label); });
}

void PickOneActivity::check(const rt::TableReader& reader) const {
  const rt::Clip& main = main_;
  const int last = main.totalFrames();
  auto label = [&](const std::string& l, const std::string& field) {
    if (!main.frameOfLabel(l)) reader.fail(field, "the main timeline has no label " + l);
  };
  auto inside = [&](int f, const std::string& field) {
    if (f > last) reader.fail(field, "the main timeline ends before frame " + std::to_string(f));
  };
  for (std::size_t i = 0; i < table_.questions.size(); ++i) {
    const Question& q = table_.questions[i];
    std::string at = "tables.activityTable.questions[" + std::to_string(i) + "]";
    inside(q.wait, at + ".wait");
    if (q.label.empty()) continue;
    label(q.label, at + ".label");
    if (*main.frameOfLabel(q.label) > q.wait) reader.fail(at + ".label", q.label + " lies after the question's wait frame");
  }
  if (table_.tableFrame) {
    inside(table_.tableFrame, "tables.activityTable.labelTable.frame");
    // Only the entries the page reads must be labels of the page.
    for (std::size_t i = 0; i < table_.nextAt.size(); ++i) {
      inside(table_.nextAt[i].frame, "tables.activityTable.labelTable.nextAt[" + std::to_string(i) + "].frame");
      label(table_.entries[table_.nextAt[i].entry],
            "tables.activityTable.labelTable.entries[" + std::to_string(table_.nextAt[i].entry) + "]");
    }
    if (table_.nextAt.empty())
      for (std::size_t k = 1; k <= table_.questions.size(); ++k)
        label(table_.entries[k], "tables.activityTable.labelTable.entries[" + std::to_string(k) + "]");
  }
  if (!table_.blocker.empty() && !(main.symbol() && placedByName(*main.symbol(), table_.blocker)))
    reader.fail("tables.activityTable.blocker", "the main timeline places no " + table_.blocker);
  for (std::size_t i = 0; i < table_.jumps.size(); ++i) {
    std::string at = "tables.activityTable.jumps[" + std::to_string(i) + "]";
    inside(table_.jumps[i].frame, at + ".frame");
    label(table_.jumps[i].to, at + ".to");
  }
}

// Every option and feedback the page places must aim at labels and clips the
// page has: a wrong target would only show when a child touches it.
void PickOneActivity::checkOptions(const rt::TableReader& reader) const {
  const rt::Clip& main = main_;
  const rt::Symbol* sym = main.symbol();
  if (!sym) return;
  for (const rt::Placement& p : sym->placements) {
    if (!p.symbol || !p.symbol->params) continue;
    const std::string& kind = p.symbol->behaviour;
    if (kind != kit::kAnswer && kind != kit::kFeedback && kind != kit::kPrompt) continue;
    const nlohmann::json& params = *p.symbol->params;
    std::string at = "symbols." + p.symbol->id + ".params";
    if (std::string park = textParam(params, "park"); !park.empty() && !main.frameOfLabel(park))
      reader.fail(at + ".park", "the main timeline has no label " + park);
    if (std::string play = textParam(params, "play"); !play.empty() && !placedByName(*sym, play))
      reader.fail(at + ".play", "the main timeline places no " + play);
    if (std::string startAt = textParam(params, "startAt"); !startAt.empty()) {
      const rt::Placement* started = placedByName(*sym, textParam(params, "start"));
      if (started && started->symbol && !started->symbol->frameOfLabel(startAt))
        reader.fail(at + ".startAt", textParam(params, "start") + " has no label " + startAt);
    }
    if (auto l = params.find("label"); l != params.end() && l->is_string() && !main.frameOfLabel(l->get<std::string>()))
      reader.fail(at + ".label", "the main timeline has no label " + l->get<std::string>());
    if (auto s = params.find("start"); s != params.end() && s->is_string() && !placedByName(*sym, s->get<std::string>()))
      reader.fail(at + ".start", "the main timeline places no " + s->get<std::string>());
    if (auto s = params.find("sendAt"); s != params.end() && s->is_object() && s->contains("clip") &&
        !placedByName(*sym, (*s)["clip"].get<std::string>()))
      reader.fail(at + ".sendAt.clip", "the main timeline places no " + (*s)["clip"].get<std::string>());
    for (const char* named : {"hide", "over"})
      if (auto s = params.find(named); s != params.end() && s->is_string() && !placedByName(*sym, s->get<std::string>()))
        reader.fail(at + "." + named, "the main timeline places no " + s->get<std::string>());
    if (auto v = params.find("via"); v != params.end() && *v != "goOn" && *v != "askAgain")
      reader.fail(at + ".via", "the page has no operation " + v->dump());
  }
}

int PickOneActivity::questionAt(int f) const {
  for (std::size_t i = 0; i < labelFrames_.size(); ++i)
    if (f >= labelFrames_[i] && f <= table_.questions[i].wait) return static_cast<int>(i);
  return -1;
}

void PickOneActivity::frame(int f) {
  if (table_.tableFrame == f) {
    fields_.setList(table_.tableField, table_.entries);
    fields_.setText("nextLabel", "");
  }
  // nextLabel takes its entry from the table as the page holds it then.
  auto takeEntry = [&](std::size_t k) {
    std::vector<std::string> entries = fields_.list(table_.tableField);
    if (k < entries.size()) fields_.setText("nextLabel", entries[k]);
  };
  for (const NextAt& n : table_.nextAt)
    if (n.frame == f) takeEntry(n.entry);
  for (std::size_t i = 0; i < table_.questions.size(); ++i) {
    // The question is asked afresh: its options take clicks again.
    if (labelFrames_[i] == f && !table_.questions[i].label.empty()) blockerOff();
    if (table_.questions[i].wait == f && table_.tableFrame && table_.nextAt.empty()) takeEntry(i + 1);
  }
  for (const Jump& j : table_.jumps)
    if (j.frame == f) {
      main_.gotoAndPlay(j.to);
      return;
    }
}

void PickOneActivity::blockerOff() {
  if (table_.blocker.empty()) return;
  if (rt::Clip* c = kit::clipAt(main_, table_.blocker)) c->gotoAndStop(1);
}

void PickOneActivity::goOn(const std::string& label) {
  if (label.empty()) {
    // Answered before the first wait frame: no label yet, so the page stays.
    rt::debugLine("nextLabel", "empty: the page stays where it is");
    blockerOff();
    return;
  }
  main_.gotoAndPlay(label);
}

void PickOneActivity::askAgain(const std::string& label) {
  int q = questionAt(main_.currentFrame());
  if (q < 0 || table_.questions[static_cast<std::size_t>(q)].label != label) {
    rt::debugLine("askAgain " + label, "the page has moved on from that question");
    return;
  }
  main_.gotoAndPlay(label);
}

}  // namespace pick_one
