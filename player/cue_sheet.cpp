/*
 * Checks a page's cue list once at load, then plays it frame by frame on the page's clips.
 * readCueSheet turns the JSON into a CueSheet and throws on the first fault, so the runner works
 * on checked data. CueRunner indexes the sheet by frame, and enter hands each cue of that frame to
 * applyCue, which looks its target up at that moment. cueFrom reaches the same applyCue for a clip
 * that acts without a sheet.
 */
#include "player/cue_sheet.h"

#include <nlohmann/json.hpp>

#include "runtime/clip.h"
#include "runtime/debug.h"

namespace player {

using nlohmann::json;

namespace {
struct KindName {
  CueKind kind;
  const char* name;
};
// Read in both directions, by cueKindName and cueKindFromName; a kind with no row here prints as
// "?" and is refused in a sheet.
constexpr KindName kKinds[] = {
    {CueKind::MouthOpen, "MouthOpen"}, {CueKind::MouthClose, "MouthClose"}, {CueKind::BodyPlay, "BodyPlay"},
    {CueKind::BodyStop, "BodyStop"},   {CueKind::ArmPose, "ArmPose"},       {CueKind::ArmPlay, "ArmPlay"},
    {CueKind::ClipStart, "ClipStart"}, {CueKind::ClipSet, "ClipSet"},       {CueKind::Wait, "Wait"},
};

}  // namespace

const char* cueKindName(CueKind k) {
  for (const auto& e : kKinds)
    if (e.kind == k) return e.name;
  return "?";
}

bool cueKindFromName(const std::string& name, CueKind& out) {
  for (const auto& e : kKinds)
    if (name == e.name) {
      out = e.kind;
      return true;
    }
  return false;
}

std::size_t CueSheet::cueCount() const {
  std::size_t n = 0;
  for (const auto& f : frames) n += f.cues.size();
  return n;
}

CueSheet readCueSheet(const json& cues, const rt::TableReader& reader) {
  // fail throws, so the code after each call to bad relies on the check having passed.
  auto bad = [&](const std::string& where, const std::string& what) { reader.fail("tables.cues" + where, what); };
  CueSheet sheet;
  if (cues.is_null()) return sheet;
  if (!cues.is_array()) bad("", "must be a list of cue frames");
  int last = 0;
  for (std::size_t i = 0; i < cues.size(); ++i) {
    const json& e = cues[i];
    std::string where = "[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer()) bad(where, "needs a frame number");
    CueFrame cf;
    cf.frame = e["frame"].get<int>();
    if (cf.frame < 1) bad(where + ".frame", "frames count from 1");
    // CueRunner depends on this order: it takes the last entry's frame as the highest and has one
    // index slot per frame.
    if (cf.frame <= last) bad(where + ".frame", "frames must ascend, each at most once");
    last = cf.frame;
    if (!e.contains("cues") || !e["cues"].is_array() || e["cues"].empty()) bad(where + ".cues", "must be a non-empty list");
    for (std::size_t j = 0; j < e["cues"].size(); ++j) {
      const json& c = e["cues"][j];
      std::string cw = where + ".cues[" + std::to_string(j) + "]";
      if (!c.is_array() || c.empty() || !c[0].is_string()) bad(cw, "must be [kind, target, argument]");
      Cue cue;
      if (!cueKindFromName(c[0].get<std::string>(), cue.kind)) bad(cw, "unknown cue kind '" + c[0].get<std::string>() + "'");
      if (cue.kind == CueKind::Wait) {
        if (c.size() != 1) bad(cw, "Wait acts on the page itself and takes nothing");
        cf.cues.push_back(cue);
        // Skips the target check below, leaving target empty; applyCue handles Wait before it
        // looks for a target.
        continue;
      }
      if (c.size() < 2 || !c[1].is_string() || c[1].get<std::string>().empty()) bad(cw, "needs a target path");
      cue.target = c[1].get<std::string>();
      // A missing third value and an explicit null both become null here, which selects the kind's
      // default or counts as no argument.
      const json arg = c.size() > 2 ? c[2] : json();
      if (c.size() > 3) bad(cw, "too many values");
      switch (cue.kind) {
        case CueKind::ArmPose:
          // A value of the wrong type becomes an empty label, so one check refuses it together
          // with an empty string.
          cue.label = arg.is_null() ? "celu" : (arg.is_string() ? arg.get<std::string>() : "");
          if (cue.label.empty()) bad(cw, "ArmPose takes a label");
          break;
        case CueKind::ArmPlay:
          // A value that is not an integer becomes 0 and fails the check below, as frames count
          // from 1.
          cue.frame = arg.is_null() ? 2 : (arg.is_number_integer() ? arg.get<int>() : 0);
          if (cue.frame < 1) bad(cw, "ArmPlay takes a frame number");
          break;
        case CueKind::ClipStart:
          if (arg.is_null()) cue.frame = 2;
          else if (arg.is_number_integer() && arg.get<int>() >= 1) cue.frame = arg.get<int>();
          else if (arg.is_string() && !arg.get<std::string>().empty()) cue.label = arg.get<std::string>();
          else bad(cw, "ClipStart takes a frame number or a label");
          break;
        case CueKind::ClipSet:
          if (!arg.is_number_integer() || arg.get<int>() < 1) bad(cw, "ClipSet takes a frame number");
          cue.frame = arg.get<int>();
          break;
        // The mouth and body kinds; Wait has already left the loop body.
        default:
          if (!arg.is_null()) bad(cw, std::string(cueKindName(cue.kind)) + " takes no argument");
      }
      cf.cues.push_back(cue);
    }
    sheet.frames.push_back(std::move(cf));
  }
  return sheet;
}

CueRunner::CueRunner(CueSheet sheet) : sheet_(std::move(sheet)) {
  int maxFrame = sheet_.frames.empty() ? 0 : sheet_.frames.back().frame;
  // With cues on frames 3 and 7 the index has 8 slots: slot 3 holds 1, slot 7 holds 2 and the
  // others 0. An empty sheet leaves the single slot 0.
  index_.assign(static_cast<std::size_t>(maxFrame) + 1, 0);
  for (std::size_t i = 0; i < sheet_.frames.size(); ++i)
    index_[static_cast<std::size_t>(sheet_.frames[i].frame)] = static_cast<int>(i) + 1;
}

void CueRunner::enter(rt::Clip& page, int frame) const {
  // The sign is tested before the cast, which would turn a negative frame into a huge index.
  // Frames past the last cue end here too.
  if (frame < 0 || static_cast<std::size_t>(frame) >= index_.size()) return;
  int at = index_[static_cast<std::size_t>(frame)];
  if (at == 0) return;
  for (const Cue& cue : sheet_.frames[static_cast<std::size_t>(at - 1)].cues) {
    // A cue may end the page (a Wait never does, but a clip's own script that
    // a cue starts could): stop at once if so.
    if (page.destroyed()) return;
    applyCue(page, cue);
    // Called even when applyCue found no clip for the target.
    if (observer) observer(frame, cue);
  }
}

void applyCue(rt::Clip& page, const Cue& cue) {
  if (cue.kind == CueKind::Wait) {
    page.stop();
    return;
  }
  rt::DisplayObject* o = page.find(cue.target);
  rt::Clip* c = o ? o->asClip() : nullptr;
  // A missing target is logged and skipped, so the frame's remaining cues still run.
  if (!c) {
    rt::debugLine(std::string("cue ") + cueKindName(cue.kind), "no clip " + cue.target + " on the stage");
    return;
  }
  switch (cue.kind) {
    case CueKind::MouthOpen:
      c->gotoAndPlay(2);
      break;
    case CueKind::MouthClose:
      c->gotoAndStop(1);
      break;
    case CueKind::BodyPlay:
      c->play();
      break;
    case CueKind::BodyStop:
      c->stop();
      break;
    case CueKind::ArmPose:
      c->gotoAndStop(cue.label);
      break;
    case CueKind::ArmPlay:
      c->gotoAndPlay(cue.frame);
      break;
    case CueKind::ClipStart:
      // The reader fills either the label or the frame for ClipStart, so an empty label means the
      // frame number counts.
      if (cue.label.empty()) c->gotoAndPlay(cue.frame);
      else c->gotoAndPlay(cue.label);
      break;
    case CueKind::ClipSet:
      c->gotoAndStop(cue.frame);
      break;
    case CueKind::Wait:
      break;
  }
}

// Only kind and target are set; frame stays 0 and label empty, so this suits the kinds that use
// neither. A clip without a root does nothing.
void cueFrom(rt::DisplayObject& clip, CueKind kind, const std::string& target) {
  Cue cue;
  cue.kind = kind;
  cue.target = target;
  if (rt::Clip* main = clip.root()) applyCue(*main, cue);
}

}  // namespace player
