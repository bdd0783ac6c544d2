#include "activities/drag/drag_table.h"

#include <set>

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"

namespace drag {

using nlohmann::json;
using player::ActivitySite;
using rt::TableReader;

namespace {

ClipStart readStart(const TableReader& r, const json& obj, const char* key, const std::string& field) {
  ClipStart s;
  const json& v = r.member(obj, key, field);
  if (v.is_number_integer() && v.get<int>() >= 1) {
    s.frame = v.get<int>();
  } else if (v.is_string() && !v.get<std::string>().empty()) {
    s.label = v.get<std::string>();
  } else {
    r.fail(TableReader::join(field, key), "must be a frame number or a label");
  }
  return s;
}

// Two texts naming the fields of an x and a y.
void readPair(const TableReader& r, const json& obj, const char* key, const std::string& field, std::string& x,
              std::string& y) {
  const json& v = r.list(obj, key, field);
  if (v.size() != 2 || !v[0].is_string() || !v[1].is_string() || v[0].get<std::string>().empty() ||
      v[1].get<std::string>().empty())
    r.fail(TableReader::join(field, key), "must name two fields, the x and the y");
  x = v[0].get<std::string>();
  y = v[1].get<std::string>();
}

}  // namespace

DragTable readTable(const ActivitySite& site) {
  const TableReader& r = site.reader;
  const json& t = site.table;
  rt::Clip& main = site.root();
  const int last = site.page.row().report - 1;
  std::string top = ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"stops", "slots", "sum", "count", "end", "wrongDrop", "starts"});
  DragTable out;

  const json& wrong = r.object(t, "wrongDrop", top);
  std::string wf = ActivitySite::field("wrongDrop");
  r.keys(wrong, wf, {"clip", "from"});
  out.wrongClip = r.requiredText(wrong, "clip", wf);
  out.wrongFrom = readStart(r, wrong, "from", wf);

  if (const json* starts = r.optionalList(t, "starts", top)) {
    for (std::size_t i = 0; i < starts->size(); ++i) {
      std::string f = ActivitySite::field(TableReader::at("starts", i));
      const json& s = (*starts)[i];
      r.requireObject(s, f);
      r.keys(s, f, {"frame", "clip", "from"});
      FixedStart start;
      start.frame = r.frameBetween(s, "frame", f, 3, last);
      start.clip = r.requiredText(s, "clip", f);
      start.from = readStart(r, s, "from", f);
      out.starts.push_back(start);
    }
  }

  const json& stops = r.list(t, "stops", top);
  if (stops.empty()) site.refuse("stops", "must hold at least one stop");
  bool anySet = false;
  std::set<std::string> pieces;
  int previous = 2;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    std::string f = ActivitySite::field(TableReader::at("stops", i));
    const json& s = stops[i];
    r.requireObject(s, f);
    r.keys(s, f, {"frame", "operations", "dragStart", "pieces", "rightLabel"});
    DragStop stop;
    stop.frame = r.frameBetween(s, "frame", f, previous + 1, last);
    previous = stop.frame;
    const json& ops = r.object(s, "operations", f);
    std::string of = TableReader::join(f, "operations");
    r.keys(ops, of, {"wiring", "press", "dragStart", "release"});
    stop.wiring = r.requiredText(ops, "wiring", of);
    stop.press = r.requiredText(ops, "press", of);
    stop.dragStart = r.requiredText(ops, "dragStart", of);
    stop.release = r.requiredText(ops, "release", of);
    readPair(r, s, "dragStart", f, stop.startX, stop.startY);
    stop.rightLabel = r.text(s, "rightLabel", f, {});
    if (stop.round()) {
      auto at = main.frameOfLabel(stop.rightLabel);
      if (!at || *at <= stop.frame) r.fail(TableReader::join(f, "rightLabel"), "must label a frame after the stop");
    } else {
      anySet = true;
    }
    const json& list = r.list(s, "pieces", f);
    if (list.empty()) r.fail(TableReader::join(f, "pieces"), "must hold at least one piece");
    for (std::size_t k = 0; k < list.size(); ++k) {
      std::string pf = TableReader::at(TableReader::join(f, "pieces"), k);
      const json& p = list[k];
      r.requireObject(p, pf);
      if (stop.round())
        r.keys(p, pf, {"piece", "home"});
      else
        r.keys(p, pf, {"piece", "home", "sound", "soundFrom", "marks", "slot"});
      DragPiece piece;
      piece.piece = r.requiredText(p, "piece", pf);
      if (!pieces.insert(piece.piece).second) r.fail(TableReader::join(pf, "piece"), "is wired by two stops");
      piece.target = piece.piece + kTargetSuffix;
      readPair(r, p, "home", pf, piece.homeX, piece.homeY);
      if (!stop.round()) {
        piece.sound = r.requiredText(p, "sound", pf);
        piece.soundFrom = readStart(r, p, "soundFrom", pf);
        const json& marks = r.list(p, "marks", pf);
        for (std::size_t m = 0; m < marks.size(); ++m) {
          if (!marks[m].is_string() || marks[m].get<std::string>().empty())
            r.fail(TableReader::at(TableReader::join(pf, "marks"), m), "must name a clip");
          piece.marks.push_back(marks[m].get<std::string>());
        }
        piece.slot = r.requiredInteger(p, "slot", pf);
      }
      stop.pieces.push_back(piece);
    }
    out.stops.push_back(std::move(stop));
  }

  if (!anySet) {
    for (const char* key : {"slots", "sum", "count", "end"})
      if (t.contains(key)) site.refuse(key, "only a stop of a set of pieces has slots, a sum and an end");
    return out;
  }
  out.slots = r.requiredText(t, "slots", top);
  out.sum = r.requiredText(t, "sum", top);
  std::set<int> slots;
  for (const DragStop& stop : out.stops)
    for (const DragPiece& p : stop.pieces)
      if (!stop.round()) {
        if (p.slot < 0 || !slots.insert(p.slot).second)
          site.refuse("stops", "the slot " + std::to_string(p.slot) + " of " + p.piece + " is not one of its own");
        out.slotCount = std::max(out.slotCount, p.slot + 1);
      }
  if (out.slotCount != static_cast<int>(slots.size())) site.refuse("stops", "the slots must be counted from 0 without gaps");
  out.count = r.requiredInteger(t, "count", top);
  if (out.count < 1 || out.count > out.slotCount) site.refuse("count", "must lie between 1 and the number of slots");
  const json& end = r.object(t, "end", top);
  std::string ef = ActivitySite::field("end");
  r.keys(end, ef, {"label", "playOn"});
  out.endLabel = r.text(end, "label", ef, {});
  bool playOn = r.boolean(end, "playOn", ef, false);
  if (out.endLabel.empty() == !playOn) r.fail(ef, "must either name a label or play on");
  if (!out.endLabel.empty() && !main.frameOfLabel(out.endLabel))
    r.fail(TableReader::join(ef, "label"), "the main timeline has no label " + out.endLabel);
  return out;
}

}  // namespace drag
