#include "tests/player/cue_form.h"

#include <map>
#include <set>

#include "player/page_row.h"

namespace playertest {

using nlohmann::json;
using player::Cue;
using player::CueFrame;
using player::CueKind;
using player::CueSheet;
using player::PageRow;
using player::readCueSheet;
using player::readPageRow;

namespace {

struct Flat {
  int frame;
  const Cue* cue;
};

std::vector<Flat> flatten(const CueSheet& s) {
  std::vector<Flat> out;
  for (const auto& f : s.frames)
    for (const auto& c : f.cues) out.push_back({f.frame, &c});
  return out;
}

bool isMouth(CueKind k) { return k == CueKind::MouthOpen || k == CueKind::MouthClose; }
bool isBody(CueKind k) { return k == CueKind::BodyPlay || k == CueKind::BodyStop; }

std::string at(int frame) { return "frame " + std::to_string(frame) + ": "; }

}  // namespace

std::vector<std::string> checkCueForm(const json& tables) {
  std::vector<std::string> bad;
  CueSheet sheet;
  PageRow row;
  try {
    sheet = readCueSheet(tables.contains("cues") ? tables["cues"] : json());
    row = readPageRow(tables.contains("page") ? tables["page"] : json());
  } catch (const std::exception& e) {
    return {e.what()};
  }
  if (!tables.contains("cueForm") || !tables["cueForm"].is_object()) {
    if (!sheet.empty()) bad.push_back("the page carries a cue sheet but states no form for it (cueForm)");
    return bad;
  }
  const json& form = tables["cueForm"];
  auto flat = flatten(sheet);

  // Counts.
  if (form.contains("cueFrames") && form["cueFrames"].get<std::size_t>() != sheet.frames.size())
    bad.push_back("cue frames: " + std::to_string(sheet.frames.size()) + ", stated " + form["cueFrames"].dump());
  if (form.contains("cues") && form["cues"].get<std::size_t>() != flat.size())
    bad.push_back("cues: " + std::to_string(flat.size()) + ", stated " + form["cues"].dump());
  if (form.contains("byKind")) {
    std::map<std::string, int> counted;
    for (const auto& f : flat) ++counted[cueKindName(f.cue->kind)];
    std::map<std::string, int> stated;
    for (auto it = form["byKind"].begin(); it != form["byKind"].end(); ++it) stated[it.key()] = it->get<int>();
    for (const auto& [k, n] : stated)
      if (counted[k] != n) bad.push_back(k + ": " + std::to_string(counted[k]) + ", stated " + std::to_string(n));
    for (const auto& [k, n] : counted)
      if (n && !stated.count(k)) bad.push_back(k + ": " + std::to_string(n) + ", stated none");
  }
  auto frameOrNull = [](const CueSheet& s, bool first) -> json {
    if (s.empty()) return nullptr;
    return first ? s.frames.front().frame : s.frames.back().frame;
  };
  if (form.contains("first") && form["first"] != frameOrNull(sheet, true))
    bad.push_back("first cue frame " + frameOrNull(sheet, true).dump() + ", stated " + form["first"].dump());
  if (form.contains("last") && form["last"] != frameOrNull(sheet, false))
    bad.push_back("last cue frame " + frameOrNull(sheet, false).dump() + ", stated " + form["last"].dump());
  if (form.contains("lastBeforeReport") && !sheet.empty()) {
    int by = form["lastBeforeReport"].get<int>();
    if (sheet.frames.back().frame > row.report - by)
      bad.push_back("the last cue frame comes less than " + std::to_string(by) + " frames before the report frame");
  }

  // The page frame's own frames carry no cue, and nothing follows the report.
  if (form.value("offPageFrames", false)) {
    for (const auto& f : sheet.frames) {
      int fr = f.frame;
      if (fr == 1 || fr == 2 || fr == row.report || fr == row.nextPage || fr == row.rest || fr == row.exit)
        bad.push_back(at(fr) + "a cue on a frame of the page frame");
      else if (fr > row.report)
        bad.push_back(at(fr) + "a cue after the report frame");
    }
  }
  if (form.value("noWait", false))
    for (const auto& f : flat)
      if (f.cue->kind == CueKind::Wait) bad.push_back(at(f.frame) + "a Wait");

  // Each talker's first cue closes it.
  if (form.value("firstCueCloses", false)) {
    std::set<std::string> seen;
    for (const auto& f : flat) {
      const Cue& c = *f.cue;
      if (!isMouth(c.kind) && !isBody(c.kind)) continue;
      if (!seen.insert(c.target).second) continue;
      if (c.kind != CueKind::MouthClose && c.kind != CueKind::BodyStop)
        bad.push_back(at(f.frame) + "the first cue on " + c.target + " does not close it");
    }
  }

  if (form.contains("teacherPairs")) {
    std::string body = form["teacherPairs"].value("body", "profe");
    std::string mouth = form["teacherPairs"].value("mouth", "profe.boca");
    for (const auto& f : sheet.frames) {
      bool ok = f.cues.size() == 2 && f.cues[0].target == body && f.cues[1].target == mouth &&
                ((f.cues[0].kind == CueKind::BodyStop && f.cues[1].kind == CueKind::MouthClose) ||
                 (f.cues[0].kind == CueKind::BodyPlay && f.cues[1].kind == CueKind::MouthOpen));
      if (!ok) bad.push_back(at(f.frame) + "not a teacher pair");
    }
  }

  if (form.contains("armTurns")) {
    const json& a = form["armTurns"];
    std::string mouth = a.value("mouth", "casp.cara.boca"), arm = a.value("arm", "casp.brazo1");
    int hold = a.value("hold", 7);
    bool closed = true;  // the narrator's mouth, as the cues so far leave it
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
      const CueFrame& f = sheet.frames[i];
      bool hasPose = false, hasPlay = false;
      for (const auto& c : f.cues) {
        hasPose = hasPose || (c.kind == CueKind::ArmPose && c.target == arm);
        hasPlay = hasPlay || (c.kind == CueKind::ArmPlay && c.target == arm);
      }
      if (hasPose) {
        if (f.cues.size() != 1) bad.push_back(at(f.frame) + "an ArmPose that does not stand alone");
        if (!closed) bad.push_back(at(f.frame) + "an ArmPose while the mouth talks");
        const CueFrame* next = i + 1 < sheet.frames.size() ? &sheet.frames[i + 1] : nullptr;
        bool turn = next && next->frame == f.frame + hold && next->cues.size() == 2 &&
                    next->cues[0] == Cue{CueKind::MouthOpen, mouth, 0, ""} && next->cues[1].kind == CueKind::ArmPlay &&
                    next->cues[1].target == arm;
        if (!turn)
          bad.push_back(at(f.frame) + "the next cue frame is not MouthOpen then ArmPlay " + std::to_string(hold) +
                        " frames later");
      }
      if (hasPlay) {
        const CueFrame* prev = i > 0 ? &sheet.frames[i - 1] : nullptr;
        bool posed = prev && prev->frame == f.frame - hold && prev->cues.size() == 1 &&
                     prev->cues[0].kind == CueKind::ArmPose && prev->cues[0].target == arm;
        if (!posed) bad.push_back(at(f.frame) + "an ArmPlay without an ArmPose " + std::to_string(hold) + " frames before");
      }
      for (const auto& c : f.cues)
        if (c.target == mouth && isMouth(c.kind)) closed = c.kind == CueKind::MouthClose;
    }
  }

  if (form.contains("alternate")) {
    std::string mouth = form["alternate"].value("mouth", "casp.cara.boca");
    CueKind expect = CueKind::MouthClose;
    for (const auto& f : flat) {
      if (f.cue->target != mouth || !isMouth(f.cue->kind)) {
        bad.push_back(at(f.frame) + "a cue on something else than " + mouth);
        continue;
      }
      if (f.cue->kind != expect) bad.push_back(at(f.frame) + "closes and opens do not alternate");
      expect = f.cue->kind == CueKind::MouthClose ? CueKind::MouthOpen : CueKind::MouthClose;
    }
    if (!flat.empty() && flat.back().cue->kind != CueKind::MouthClose) bad.push_back("the sheet does not end with a close");
  }

  auto turnRule = [&](const char* key, bool turns) {
    if (!form.contains(key)) return;
    const json& t = form[key];
    std::string mouth = t.value("mouth", "casp.cara.boca");
    int lo = t.value("min", 0), hi = t.value("max", 1 << 30);
    int lastClose = -1, openAt = -1;
    for (const auto& f : flat) {
      if (f.cue->target != mouth || !isMouth(f.cue->kind)) continue;
      if (f.cue->kind == CueKind::MouthOpen) {
        if (!turns && lastClose >= 0) {
          int gap = f.frame - lastClose;
          if (gap < lo || gap > hi) bad.push_back(at(f.frame) + "a gap of " + std::to_string(gap) + " frames before the turn");
        }
        if (openAt < 0) openAt = f.frame;
      } else {
        if (turns && openAt >= 0) {
          int len = f.frame - openAt;
          if (len < lo || len > hi) bad.push_back(at(openAt) + "a turn of " + std::to_string(len) + " frames");
        }
        openAt = -1;
        lastClose = f.frame;
      }
    }
    if (turns && openAt >= 0) bad.push_back(at(openAt) + "a turn that no close ends");
  };
  turnRule("turns", true);
  turnRule("gaps", false);
  return bad;
}

std::string shiftFreeKey(const CueSheet& sheet) {
  std::string key;
  int base = sheet.empty() ? 0 : sheet.frames.front().frame;
  for (const auto& f : sheet.frames) {
    key += std::to_string(f.frame - base) + ":";
    for (const auto& c : f.cues)
      key += std::string(cueKindName(c.kind)) + "/" + c.target + "/" + std::to_string(c.frame) + "/" + c.label + ";";
    key += "|";
  }
  return key;
}

}  // namespace playertest
