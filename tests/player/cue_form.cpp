/*
 * Compares a page's cue sheet with the form its tables state, and reports each difference as a
 * line of text; an empty list means nothing differed. checkCueForm reads the sheet and the page
 * row, then runs the rules named under cueForm, which append to one shared list and do not depend
 * on each other. missingCueTargets asks instead whether the clips that cues and rest steps act on
 * are placed in the package at that frame. The last two functions work on sheets directly, one
 * finding a row in the raw json, the other reducing a sheet to a key that ignores where it starts.
 */
#include "tests/player/cue_form.h"

#include <algorithm>
#include <map>
#include <set>

#include "player/page_row.h"
#include "runtime/package.h"

namespace playertest {

using nlohmann::json;
using player::Cue;
using player::CueFrame;
using player::CueKind;
using player::CueSheet;
using player::ExtraStep;
using player::PageRow;
using player::readCueSheet;
using player::readPageRow;

namespace {

// The cue pointer borrows from the sheet, so a Flat is valid while that sheet lives and its rows
// stay unchanged.
struct Flat {
  int frame;
  const Cue* cue;
};

// Keeps sheet order, and a row's cues share its frame: a row at 12 with two cues gives two entries
// at 12. Don't pass a temporary sheet, as the pointers would dangle.
std::vector<Flat> flatten(const CueSheet& s) {
  std::vector<Flat> out;
  for (const auto& f : s.frames)
    for (const auto& c : f.cues) out.push_back({f.frame, &c});
  return out;
}

bool isMouth(CueKind k) { return k == CueKind::MouthOpen || k == CueKind::MouthClose; }
bool isBody(CueKind k) { return k == CueKind::BodyPlay || k == CueKind::BodyStop; }

std::string at(int frame) { return "frame " + std::to_string(frame) + ": "; }

// The character a cue acts on: the clip its path starts from (profe.boca and
// profe are one talker, the teacher).
std::string characterOf(const std::string& target) { return target.substr(0, target.find('.')); }

// Anything but an array gives an empty list, which lets callers pass json() for an absent key.
// Elements that are not integers are dropped, 12.0 included, since json holds that as a float.
std::vector<int> frameList(const json& v) {
  std::vector<int> out;
  if (v.is_array())
    for (const auto& f : v)
      if (f.is_number_integer()) out.push_back(f.get<int>());
  return out;
}

bool listed(const std::vector<int>& frames, int f) { return std::find(frames.begin(), frames.end(), f) != frames.end(); }

// Mouths the page frame's own steps close before any cue runs.
std::set<std::string> closedBeforeCues(const PageRow& row) {
  // A set, so a mouth closed on both the mute and the setup frame counts once; the entries rule
  // relies on this size.
  std::set<std::string> out;
  for (const auto& s : row.extraSteps)
    if (s.what == "rest" && s.at != ExtraStep::At::Frame) out.insert(s.target);
  return out;
}

// Opening rows (any mouth opens) and closing rows (mouths only close): a
// row of the same kind as the one before is a break of their alternation.
void checkRowBreaks(const CueSheet& sheet, const json& stated, std::vector<std::string>& bad) {
  std::vector<int> breaks = frameList(stated);
  std::set<int> found;
  // Zero until a row opens or closes a mouth, so the first such row is never a break.
  int previous = 0;  // 1 opening, -1 closing
  for (const auto& f : sheet.frames) {
    bool opens = false, closes = false;
    for (const auto& c : f.cues) {
      opens = opens || c.kind == CueKind::MouthOpen;
      closes = closes || c.kind == CueKind::MouthClose;
    }
    // A row that both opens and closes mouths counts as opening.
    int kind = opens ? 1 : (closes ? -1 : 0);
    // Rows without a mouth cue leave previous as it was, so two opening rows with an arm row
    // between them still make a break.
    if (!kind) continue;
    if (kind == previous) {
      // Breaks are recorded whether stated or not, for the reverse check below. With opens at 10
      // and 20 and a close at 30, the break is at 20; stating 30 instead gives two messages, one
      // for 20 as unstated and one for 30 as not made.
      found.insert(f.frame);
      if (!listed(breaks, f.frame))
        bad.push_back(at(f.frame) + (kind > 0 ? "an opening row after an opening row" : "a closing row after a closing row") +
                      ", not a stated break");
    }
    previous = kind;
  }
  for (int b : breaks)
    if (!found.count(b)) bad.push_back(at(b) + "a stated break that the rows do not make");
}

// Follows one mouth through the sheet, and the body that must move with it where one is named. The
// entry t must be a json object, since value() throws on other types.
void checkTalker(const CueSheet& sheet, const PageRow& row, const json& t, std::vector<std::string>& bad) {
  std::string mouth = t.value("mouth", "");
  std::string body = t.value("body", "");
  CueKind first{}, last{};
  if (mouth.empty() || !cueKindFromName(t.value("first", ""), first) || !cueKindFromName(t.value("last", ""), last)) {
    bad.push_back("talkers: each needs a mouth, a first and a last cue kind");
    return;
  }
  std::vector<int> repeats = frameList(t.contains("repeats") ? t["repeats"] : json());
  std::set<int> found;
  // 0 unknown (as the scene placed it), 1 talking, -1 closed
  int state = closedBeforeCues(row).count(mouth) ? -1 : 0;
  const Cue* firstCue = nullptr;
  const Cue* lastCue = nullptr;
  int firstFrame = 0, lastFrame = 0;
  for (const auto& f : sheet.frames) {
    // The mouth's cue is found in a pass of its own, so the body check works whichever of the two
    // comes first in the row. With several cues on the mouth in one row, the last one stands for
    // the row.
    const Cue* mouthCue = nullptr;
    for (const auto& c : f.cues)
      if (c.target == mouth && isMouth(c.kind)) mouthCue = &c;
    for (const auto& c : f.cues) {
      if (body.empty() || c.target != body || !isBody(c.kind)) continue;
      // A playing body needs an opening mouth in the same row, a stopping body a closing one.
      CueKind with = c.kind == CueKind::BodyPlay ? CueKind::MouthOpen : CueKind::MouthClose;
      if (!mouthCue || mouthCue->kind != with) bad.push_back(at(f.frame) + "a cue on " + body + " without its mouth's");
    }
    // This must come after the body check, or a body cue in a row without its mouth would go
    // unreported.
    if (!mouthCue) continue;
    if (!firstCue) {
      firstCue = mouthCue;
      firstFrame = f.frame;
    }
    lastCue = mouthCue;
    lastFrame = f.frame;
    int now = mouthCue->kind == CueKind::MouthOpen ? 1 : -1;
    // State 0 equals neither value, so the first cue on a mouth with unknown state is no repeat.
    // If a mute or setup step already closed the mouth, state starts at -1 and a first close at
    // frame 12 is a repeat that must be stated.
    if (now == state) {
      found.insert(f.frame);
      if (!listed(repeats, f.frame))
        bad.push_back(at(f.frame) + (now > 0 ? "an open on a talking " : "a close on a closed ") + mouth +
                      ", not a stated repeat");
    }
    state = now;
  }
  if (!firstCue) {
    bad.push_back("talkers: no cue on " + mouth);
    return;
  }
  if (firstCue->kind != first) bad.push_back(at(firstFrame) + "the first cue on " + mouth + " is no " + cueKindName(first));
  if (lastCue->kind != last) bad.push_back(at(lastFrame) + "the last cue on " + mouth + " is no " + cueKindName(last));
  for (int r : repeats)
    if (!found.count(r)) bad.push_back(at(r) + "a stated repeat on " + mouth + " that the rows do not make");
}

// Mouths start as silent, so a listed mouth without cues never adds to the count. A value that is
// not an array leaves the map empty and reports nothing.
void checkNeverTogether(const CueSheet& sheet, const json& mouths, std::vector<std::string>& bad) {
  std::map<std::string, bool> talking;
  if (mouths.is_array())
    for (const auto& m : mouths)
      if (m.is_string()) talking[m.get<std::string>()] = false;
  for (const auto& f : sheet.frames) {
    for (const auto& c : f.cues) {
      auto it = talking.find(c.target);
      if (it != talking.end() && isMouth(c.kind)) it->second = c.kind == CueKind::MouthOpen;
    }
    // Counted after the whole row is applied, so one mouth may close and another open in the same
    // row in either order. An overlap is reported again at each row until it ends.
    int open = 0;
    for (const auto& [m, t] : talking) open += t;
    if (open > 1) bad.push_back(at(f.frame) + "two mouths talk at once");
  }
}

// The rows of this sheet from `from` + shift to `to` + shift, the stated
// extra rows aside, are the other page's rows from `from` to `to`, each
// `shift` frames later (earlier when negative), with the same cues.
void checkSharedRows(const CueSheet& sheet, const json& ranges, const PageTablesLookup& pages,
                     std::vector<std::string>& bad) {
  if (!ranges.is_array()) {
    bad.push_back("sharedRows: must be a list of ranges");
    return;
  }
  for (const auto& r : ranges) {
    std::string tag = r.value("page", "");
    // An empty lookup, a range without a page tag and a null result all lead to the message below,
    // and the remaining ranges are still checked.
    const json* other = pages && !tag.empty() ? pages(tag) : nullptr;
    if (!other) {
      bad.push_back("sharedRows: no page " + (tag.empty() ? std::string("named") : tag) + " to compare with");
      continue;
    }
    CueSheet theirs;
    try {
      theirs = readCueSheet(other->contains("cues") ? (*other)["cues"] : json());
    } catch (const std::exception& e) {
      bad.push_back("sharedRows: " + tag + ": " + e.what());
      continue;
    }
    bool whole = r.value("whole", false);
    int shift = r.value("shift", 0);
    // The bounds are in the other page's frame numbers and include both ends; left out, they span
    // its whole sheet. The extra frames further down are in this sheet's own numbers.
    int from = r.value("from", theirs.empty() ? 0 : theirs.frames.front().frame);
    int to = r.value("to", theirs.empty() ? 0 : theirs.frames.back().frame);
    std::vector<int> extra = frameList(r.contains("extra") ? r["extra"] : json());
    // These point into sheet and theirs; theirs lives for one range, so the pointers must not
    // outlast this loop pass.
    std::vector<const CueFrame*> mine, expected;
    for (const auto& f : theirs.frames)
      if (f.frame >= from && f.frame <= to) expected.push_back(&f);
    for (const auto& f : sheet.frames) {
      // With from 10, to 50 and shift 5, our rows from 15 to 55 are inside. Rows outside matter
      // only when whole is set, and there the extra list does not excuse them.
      bool inside = f.frame >= from + shift && f.frame <= to + shift;
      if (inside && !listed(extra, f.frame)) mine.push_back(&f);
      if (!inside && whole) bad.push_back(at(f.frame) + "a row that " + tag + " does not have");
    }
    std::string range = tag + " " + std::to_string(from) + "-" + std::to_string(to);
    // Without this, a range that selects nothing would compare nothing and could pass unnoticed.
    if (expected.empty()) bad.push_back("sharedRows: " + range + " holds no rows");
    // Row for row: each of theirs at its frame moved by the shift, and no other row of ours in the range.
    std::set<int> matched;
    for (const CueFrame* e : expected) {
      auto mineAt = std::find_if(mine.begin(), mine.end(), [&](const CueFrame* m) { return m->frame == e->frame + shift; });
      if (mineAt == mine.end() || (*mineAt)->cues != e->cues) {
        bad.push_back(at(e->frame + shift) + "not " + range + "'s row " + std::to_string(e->frame) + " moved by " +
                      std::to_string(shift));
        // Skipping the insert keeps this frame unmatched. A row of ours at the right frame but
        // with other cues is therefore reported twice, here and in the loop over mine.
        continue;
      }
      matched.insert((*mineAt)->frame);
    }
    for (const CueFrame* m : mine)
      if (!matched.count(m->frame)) bad.push_back(at(m->frame) + "a row that " + range + " does not have");
    // Looked up in the whole sheet, not just the range, so a stale extra frame is noticed wherever
    // it lies.
    for (int e : extra) {
      bool there = false;
      for (const auto& f : sheet.frames) there = there || f.frame == e;
      if (!there) bad.push_back(at(e) + "a stated extra row that the sheet does not have");
    }
  }
}

// Each stated wait frame's row is a Wait, then the close of the mouth where
// one is named, and no other row waits: a talker falls silent where the page
// stands still.
void checkWaits(const CueSheet& sheet, const json& w, std::vector<std::string>& bad) {
  // A value that is not an object, or has no frames, ends as an empty list and is refused below; a
  // page without waits should leave the rule out or state noWait.
  std::vector<int> frames = frameList(w.is_object() && w.contains("frames") ? w["frames"] : json());
  std::string mouth = w.is_object() ? w.value("closes", "") : "";
  if (frames.empty()) {
    bad.push_back("waits: needs the wait frames");
    return;
  }
  std::set<int> found;
  for (const auto& f : sheet.frames) {
    bool waits = false;
    for (const auto& c : f.cues) waits = waits || c.kind == CueKind::Wait;
    if (!waits) continue;
    // Recorded before the form is judged, so a stated wait with the wrong cues gets one message
    // and is not also called missing.
    found.insert(f.frame);
    if (!listed(frames, f.frame)) {
      bad.push_back(at(f.frame) + "a Wait on a frame that is no stated wait");
      continue;
    }
    // The size test comes first because it guards the indexing. The close is compared as a whole
    // cue, so its frame and label must match too, not just kind and target.
    bool form = mouth.empty() ? f.cues.size() == 1
                              : f.cues.size() == 2 && f.cues[0].kind == CueKind::Wait &&
                                    f.cues[1] == Cue{CueKind::MouthClose, mouth, 0, ""};
    if (!form) bad.push_back(at(f.frame) + (mouth.empty() ? "not a Wait alone" : "not a Wait then the close of " + mouth));
  }
  for (int f : frames)
    if (!found.count(f)) bad.push_back(at(f) + "a stated wait the sheet does not make");
}

// A rule added to checkCueForm must be named here as well, or each page that states it is reported
// for an unknown rule.
const std::set<std::string>& knownRules() {
  static const std::set<std::string> rules = {
      "kind",       "cueFrames",  "cues",       "byKind",        "first",          "last",
      "lastBeforeReport", "offPageFrames", "noWait", "firstCueCloses", "unique", "teacherPairs",
      "armTurns",   "alternate",  "turns",      "gaps",          "talkers",        "rowBreaks",
      "neverTogether", "oneTalkerPerRow", "sharedRows", "waits", "entries"};
  return rules;
}

}  // namespace

std::vector<std::string> checkCueForm(const json& tables, const PageTablesLookup& pages) {
  std::vector<std::string> bad;
  CueSheet sheet;
  PageRow row;
  // Nothing can be checked without a readable sheet and page row, so a read error is returned as
  // the sole message.
  try {
    sheet = readCueSheet(tables.contains("cues") ? tables["cues"] : json());
    row = readPageRow(tables.contains("page") ? tables["page"] : json());
  } catch (const std::exception& e) {
    return {e.what()};
  }
  // A page with neither cues nor a form passes; one with cues must state a form.
  if (!tables.contains("cueForm") || !tables["cueForm"].is_object()) {
    if (!sheet.empty()) bad.push_back("the page carries a cue sheet but states no form for it (cueForm)");
    return bad;
  }
  const json& form = tables["cueForm"];
  // Points into sheet, so sheet must not change from here on.
  auto flat = flatten(sheet);
  // Catches misspelled rule names, which would otherwise just switch their check off.
  for (auto it = form.begin(); it != form.end(); ++it)
    if (!knownRules().count(it.key())) bad.push_back("the form states a rule the check does not know: " + it.key());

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
    // Reading counted[k] adds a zero for a kind the sheet lacks, so stating 0 for it passes. The
    // second loop covers the other direction, kinds that occur but are not stated.
    for (const auto& [k, n] : stated)
      if (counted[k] != n) bad.push_back(k + ": " + std::to_string(counted[k]) + ", stated " + std::to_string(n));
    for (const auto& [k, n] : counted)
      if (n && !stated.count(k)) bad.push_back(k + ": " + std::to_string(n) + ", stated none");
  }
  // Every entry of the page's stated sheet, wherever the page keeps it: the
  // cues, the closes of its mute and setup frames, and the frames its
  // activity's run data plays the page on (no cue kind plays the page itself).
  if (form.contains("entries")) {
    // For example, 10 cues, 2 mouths closed beforehand and 3 playOn frames make 15 entries.
    std::size_t n = flat.size() + closedBeforeCues(row).size();
    if (tables.contains("activityTable") && tables["activityTable"].is_object() &&
        tables["activityTable"].contains("playOn") && tables["activityTable"]["playOn"].is_array())
      n += tables["activityTable"]["playOn"].size();
    if (form["entries"].get<std::size_t>() != n)
      bad.push_back("entries: " + std::to_string(n) + ", stated " + form["entries"].dump());
  }
  // Gives null for an empty sheet, so the form of such a page can state first and last as null.
  auto frameOrNull = [](const CueSheet& s, bool first) -> json {
    if (s.empty()) return nullptr;
    return first ? s.frames.front().frame : s.frames.back().frame;
  };
  if (form.contains("first") && form["first"] != frameOrNull(sheet, true))
    bad.push_back("first cue frame " + frameOrNull(sheet, true).dump() + ", stated " + form["first"].dump());
  if (form.contains("last") && form["last"] != frameOrNull(sheet, false))
    bad.push_back("last cue frame " + frameOrNull(sheet, false).dump() + ", stated " + form["last"].dump());
  // The bound itself is allowed: with the report at 100 and a stated 5, a last cue at 95 passes
  // and one at 96 does not. An empty sheet is skipped because back() needs a row.
  if (form.contains("lastBeforeReport") && !sheet.empty()) {
    int by = form["lastBeforeReport"].get<int>();
    if (sheet.frames.back().frame > row.report - by)
      bad.push_back("the last cue frame comes less than " + std::to_string(by) + " frames before the report frame");
  }

  // The page frame's own frames carry no cue, and nothing follows the report.
  if (form.value("offPageFrames", false)) {
    for (const auto& f : sheet.frames) {
      int fr = f.frame;
      // Frames 1 and 2 are the mute and setup frames, as in missingCueTargets. This test comes
      // before the report comparison, so a cue on a later page frame such as nextPage gets one
      // message.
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
      // Other kinds are passed over before the target is marked as seen, so they do not use up its
      // first cue. Targets are tracked by full path, so a body and its mouth are each judged on
      // their own.
      if (!isMouth(c.kind) && !isBody(c.kind)) continue;
      if (!seen.insert(c.target).second) continue;
      if (c.kind != CueKind::MouthClose && c.kind != CueKind::BodyStop)
        bad.push_back(at(f.frame) + "the first cue on " + c.target + " does not close it");
    }
  }

  if (form.contains("teacherPairs")) {
    std::string body = form["teacherPairs"].value("body", "profe");
    std::string mouth = form["teacherPairs"].value("mouth", "profe.boca");
    // On pages where others talk too, the pairs bind only the rows that touch the teacher.
    bool onlyTeacherRows = form["teacherPairs"].value("onlyTeacherRows", false);
    for (const auto& f : sheet.frames) {
      bool touches = false;
      for (const auto& c : f.cues) touches = touches || c.target == body || c.target == mouth;
      if (onlyTeacherRows && !touches) continue;
      // The body's cue must come first and the mouth's second; the reversed order is reported.
      // Checking the size first keeps the indexing within the row.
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
        // The very next row must be the turn, so no other row may fall within the hold. With a
        // hold of 7, a pose at 20 needs a row at 27 with the mouth's open and then the arm's play.
        const CueFrame* next = i + 1 < sheet.frames.size() ? &sheet.frames[i + 1] : nullptr;
        bool turn = next && next->frame == f.frame + hold && next->cues.size() == 2 &&
                    next->cues[0] == Cue{CueKind::MouthOpen, mouth, 0, ""} && next->cues[1].kind == CueKind::ArmPlay &&
                    next->cues[1].target == arm;
        if (!turn)
          bad.push_back(at(f.frame) + "the next cue frame is not MouthOpen then ArmPlay " + std::to_string(hold) +
                        " frames later");
      }
      // The same pairing seen from the play's side, which finds a play that no pose precedes; the
      // check above starts from poses and would miss it.
      if (hasPlay) {
        const CueFrame* prev = i > 0 ? &sheet.frames[i - 1] : nullptr;
        bool posed = prev && prev->frame == f.frame - hold && prev->cues.size() == 1 &&
                     prev->cues[0].kind == CueKind::ArmPose && prev->cues[0].target == arm;
        if (!posed) bad.push_back(at(f.frame) + "an ArmPlay without an ArmPose " + std::to_string(hold) + " frames before");
      }
      // Updated after the pose check, so a pose is judged by the mouth as earlier rows left it.
      for (const auto& c : f.cues)
        if (c.target == mouth && isMouth(c.kind)) closed = c.kind == CueKind::MouthClose;
    }
  }

  if (form.contains("alternate")) {
    std::string mouth = form["alternate"].value("mouth", "casp.cara.boca");
    CueKind expect = CueKind::MouthClose;
    for (const auto& f : flat) {
      // This rule claims the whole sheet for one mouth, so a cue on another target is reported,
      // and it leaves the expected kind unchanged.
      if (f.cue->target != mouth || !isMouth(f.cue->kind)) {
        bad.push_back(at(f.frame) + "a cue on something else than " + mouth);
        continue;
      }
      if (f.cue->kind != expect) bad.push_back(at(f.frame) + "closes and opens do not alternate");
      // Follows the cue that was found, not the one expected, so one slip gives one message: in
      // close, close, open, close only the second close is reported.
      expect = f.cue->kind == CueKind::MouthClose ? CueKind::MouthOpen : CueKind::MouthClose;
    }
    if (!flat.empty() && flat.back().cue->kind != CueKind::MouthClose) bad.push_back("the sheet does not end with a close");
  }

  // One walk serves both rules: turns measures from an open to its close, gaps from a close to the
  // next open. With an open at 10, a close at 30 and an open at 42, the turn is 20 frames and the
  // gap 12. Both min and max are allowed lengths, and without them no realistic length is refused.
  auto turnRule = [&](const char* key, bool turns) {
    if (!form.contains(key)) return;
    const json& t = form[key];
    std::string mouth = t.value("mouth", "casp.cara.boca");
    int lo = t.value("min", 0), hi = t.value("max", 1 << 30);
    int lastClose = -1, openAt = -1;
    for (const auto& f : flat) {
      if (f.cue->target != mouth || !isMouth(f.cue->kind)) continue;
      if (f.cue->kind == CueKind::MouthOpen) {
        // No gap is measured before the first close, so the wait before the first turn is free.
        if (!turns && lastClose >= 0) {
          int gap = f.frame - lastClose;
          if (gap < lo || gap > hi) bad.push_back(at(f.frame) + "a gap of " + std::to_string(gap) + " frames before the turn");
        }
        // A repeated open keeps the earlier start: opens at 10 and 15 with a close at 30 make one
        // turn of 20 frames.
        if (openAt < 0) openAt = f.frame;
      } else {
        if (turns && openAt >= 0) {
          int len = f.frame - openAt;
          if (len < lo || len > hi) bad.push_back(at(openAt) + "a turn of " + std::to_string(len) + " frames");
        }
        openAt = -1;
        // A repeated close moves this on, so a gap counts from the latest close.
        lastClose = f.frame;
      }
    }
    if (turns && openAt >= 0) bad.push_back(at(openAt) + "a turn that no close ends");
  };
  turnRule("turns", true);
  turnRule("gaps", false);

  if (form.contains("talkers")) {
    if (!form["talkers"].is_array()) bad.push_back("talkers: must be a list");
    else
      for (const auto& t : form["talkers"]) checkTalker(sheet, row, t, bad);
  }
  if (form.contains("rowBreaks")) checkRowBreaks(sheet, form["rowBreaks"], bad);
  if (form.contains("neverTogether")) checkNeverTogether(sheet, form["neverTogether"], bad);
  if (form.value("oneTalkerPerRow", false)) {
    for (const auto& f : sheet.frames) {
      std::set<std::string> who;
      for (const auto& c : f.cues) who.insert(characterOf(c.target));
      if (who.size() > 1) bad.push_back(at(f.frame) + "a row that acts on two talkers");
    }
  }
  if (form.contains("sharedRows")) checkSharedRows(sheet, form["sharedRows"], pages, bad);
  if (form.contains("waits")) checkWaits(sheet, form["waits"], bad);
  return bad;
}

namespace {

// The placement of `name` in `symbol` that covers `frame`, or every frame of
// the symbol when frame is 0.
const rt::Placement* placedAt(const rt::Symbol& symbol, const std::string& name, int frame) {
  // Placements without a symbol are passed over, which lets resolves step into the result without
  // a null check. A nonzero frame must lie within first to last, both included; for 0 the
  // placement must start at 1 and reach the symbol's last frame.
  for (const auto& p : symbol.placements) {
    if (p.name != name || !p.symbol) continue;
    if (frame ? (p.first <= frame && frame <= p.last) : (p.first == 1 && p.last >= symbol.totalFrames)) return &p;
  }
  return nullptr;
}

// Walks the dotted path one clip at a time. For profe.boca at frame 12, profe must be placed on
// the main symbol at 12, while boca must be there through the whole of profe, because deeper parts
// are looked up with frame 0.
bool resolves(const rt::Package& pkg, const std::string& path, int frame) {
  if (!pkg.main) return false;
  const rt::Symbol* at = pkg.main.get();
  std::size_t start = 0;
  bool top = true;
  while (true) {
    std::size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const rt::Placement* p = placedAt(*at, part, top ? frame : 0);
    if (!p) return false;
    if (dot == std::string::npos) return true;
    at = p->symbol.get();
    start = dot + 1;
    top = false;
  }
}

}  // namespace

std::vector<std::string> missingCueTargets(const rt::Package& package) {
  std::vector<std::string> bad;
  const json& tables = package.tables();
  CueSheet sheet;
  PageRow row;
  try {
    sheet = readCueSheet(tables.contains("cues") ? tables["cues"] : json());
    // The page entry is optional here; without it the row keeps its defaults.
    if (tables.contains("page")) row = readPageRow(tables["page"]);
  } catch (const std::exception& e) {
    return {e.what()};
  }
  for (const auto& f : sheet.frames)
    for (const auto& c : f.cues)
      if (c.kind != CueKind::Wait && !resolves(package, c.target, f.frame))
        bad.push_back(at(f.frame) + cueKindName(c.kind) + " on " + c.target + ", which the page does not hold there");
  for (const auto& s : row.extraSteps) {
    if (s.what != "rest") continue;
    // Mute and setup steps carry no frame of their own to use here, so they are looked up at
    // frames 1 and 2.
    int frame = s.at == ExtraStep::At::Mute ? 1 : (s.at == ExtraStep::At::Setup ? 2 : s.frame);
    if (!resolves(package, s.target, frame))
      bad.push_back(at(frame) + "an extra step on " + s.target + ", which the page does not hold there");
  }
  return bad;
}

// Returns a reference into tables, so a caller can edit the row in place; it holds until the cues
// array is resized or replaced. The first row with the frame wins, and having none throws.
json& cueRowAt(json& tables, int frame) {
  for (auto& r : tables["cues"])
    if (r["frame"] == frame) return r;
  throw std::runtime_error("no cue row at frame " + std::to_string(frame));
}

// Two sheets get the same key when they differ only by a constant shift of their rows: rows at 10
// and 17 and rows at 40 and 47 both count as 0 and 7. A cue's own frame value is written
// unshifted, so a difference there still changes the key.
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
