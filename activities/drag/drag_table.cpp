/*
 * Reads the drag page's table into stops, pieces and the end action, refusing what the activity
 * could not play. Stops come in two forms: a round, whose landing jumps to a label, and a set,
 * whose landings fill slots. The stops are read first, since the slot, count and end checks at the
 * bottom depend on whether any set was found and on the slots its pieces use.
 */
#include "activities/drag/drag_table.h"

#include <set>

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"

namespace drag {

using nlohmann::json;
using rt::TableList;
using rt::TableObject;

namespace {

// Takes a frame number from 1 up or a non-empty label, and fills just the matching field. The
// activity goes by the label unless it is empty, so an empty text is refused here rather than read
// as a frame.
ClipStart readStart(const TableObject& o, const char* key) {
  ClipStart s;
  const json& v = o.member(key);
  if (v.is_number_integer() && v.get<int>() >= 1) {
    s.frame = v.get<int>();
  } else if (v.is_string() && !v.get<std::string>().empty()) {
    s.label = v.get<std::string>();
  } else {
    o.fail(key, "must be a frame number or a label");
  }
  return s;
}

// Two texts naming the fields of an x and a y.
void readPair(const TableObject& o, const char* key, std::string& x, std::string& y) {
  // The two names are where the activity keeps a position, x first; an empty one would leave a
  // coordinate without a field.
  const TableList v = o.list(key);
  if (v.size() != 2 || !v[0].is_string() || !v[1].is_string() || v[0].get<std::string>().empty() ||
      v[1].get<std::string>().empty())
    v.fail("must name two fields, the x and the y");
  x = v[0].get<std::string>();
  y = v[1].get<std::string>();
}

}  // namespace

DragTable readTable(const player::ActivitySite& site) {
  const TableObject t = site.tableObject({"stops", "slots", "sum", "count", "end", "wrongDrop", "starts"});
  rt::Clip& main = site.root();
  const int last = site.page.row().report - 1;
  DragTable out;

  const TableObject wrong = t.object("wrongDrop", {"clip", "from"});
  out.wrongClip = wrong.requiredText("clip");
  out.wrongFrom = readStart(wrong, "from");

  if (const auto starts = t.optionalList("starts")) {
    for (std::size_t i = 0; i < starts->size(); ++i) {
      const TableObject s = starts->object(i, {"frame", "clip", "from"});
      FixedStart start;
      start.frame = s.frameBetween("frame", 3, last);
      start.clip = s.requiredText("clip");
      start.from = readStart(s, "from");
      out.starts.push_back(start);
    }
  }

  const TableList stops = t.list("stops");
  if (stops.empty()) stops.fail("must hold at least one stop");
  // Set by the first stop that is not a round; it decides below whether the slot fields are
  // required or forbidden.
  bool anySet = false;
  // Shared by all the stops, because the activity finds a piece by name alone and takes the first
  // match.
  std::set<std::string> pieces;
  // Stops must be listed in rising frame order, the first on frame 3 or later, so no two share a
  // frame.
  int previous = 2;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const TableObject s = stops.object(i, {"frame", "operations", "dragStart", "pieces", "rightLabel"});
    DragStop stop;
    stop.frame = s.frameBetween("frame", previous + 1, last);
    previous = stop.frame;
    const TableObject ops = s.object("operations", {"wiring", "press", "dragStart", "release"});
    stop.wiring = ops.requiredText("wiring");
    stop.press = ops.requiredText("press");
    stop.dragStart = ops.requiredText("dragStart");
    stop.release = ops.requiredText("release");
    readPair(s, "dragStart", stop.startX, stop.startY);
    stop.rightLabel = s.text("rightLabel", {});
    if (stop.round()) {
      auto at = main.frameOfLabel(stop.rightLabel);
      // A landing jumps here; a label on the stop frame or before it would bring the page back to
      // the same stop.
      if (!at || *at <= stop.frame) s.fail("rightLabel", "must label a frame after the stop");
    } else {
      anySet = true;
    }
    const TableList list = s.list("pieces");
    if (list.empty()) list.fail("must hold at least one piece");
    for (std::size_t k = 0; k < list.size(); ++k) {
      // A round's landing leaves for its label before sound, marks or slot are used, so its pieces
      // carry just a name and a home.
      const TableObject p = stop.round() ? list.object(k, {"piece", "home"})
                                         : list.object(k, {"piece", "home", "sound", "soundFrom", "marks", "slot"});
      DragPiece piece;
      piece.piece = p.requiredText("piece");
      if (!pieces.insert(piece.piece).second) p.fail("piece", "is wired by two stops");
      // The target is not written in the table: its name is the piece's name with the suffix
      // added.
      piece.target = piece.piece + kTargetSuffix;
      readPair(p, "home", piece.homeX, piece.homeY);
      if (!stop.round()) {
        piece.sound = p.requiredText("sound");
        piece.soundFrom = readStart(p, "soundFrom");
        piece.marks = p.texts("marks", "must name a clip");
        piece.slot = p.requiredInteger("slot");
      }
      stop.pieces.push_back(piece);
    }
    out.stops.push_back(std::move(stop));
  }

  if (!anySet) {
    // With rounds alone nothing is ever summed, so these keys are refused instead of being
    // silently ignored.
    for (const char* key : {"slots", "sum", "count", "end"})
      if (t.has(key)) t.fail(key, "only a stop of a set of pieces has slots, a sum and an end");
    return out;
  }
  out.slots = t.requiredText("slots");
  out.sum = t.requiredText("sum");
  std::set<int> slots;
  for (const DragStop& stop : out.stops)
    for (const DragPiece& p : stop.pieces)
      if (!stop.round()) {
        // The set spans all the stops, so two pieces cannot share a slot even when they belong to
        // different stops.
        if (p.slot < 0 || !slots.insert(p.slot).second)
          t.fail("stops", "the slot " + std::to_string(p.slot) + " of " + p.piece + " is not one of its own");
        out.slotCount = std::max(out.slotCount, p.slot + 1);
      }
  // Slots 0, 1 and 3 give a slotCount of 4 but three entries, and fail; 0, 1 and 2 give 3 and 3.
  if (out.slotCount != static_cast<int>(slots.size())) t.fail("stops", "the slots must be counted from 0 without gaps");
  out.count = t.requiredInteger("count");
  // A count below slotCount is allowed: the end action then runs before all the slots are full.
  if (out.count < 1 || out.count > out.slotCount) t.fail("count", "must lie between 1 and the number of slots");
  const TableObject end = t.object("end", {"label", "playOn"});
  out.endLabel = end.text("label", {});
  bool playOn = end.boolean("playOn", false);
  // Exactly one of the two must be given: both or neither fails. An empty endLabel later tells the
  // activity to play on from the stop.
  if (out.endLabel.empty() == !playOn) end.fail("", "must either name a label or play on");
  // Called for its check of the label; the frame it returns is not kept.
  if (!out.endLabel.empty()) site.labelFrame(out.endLabel, end.fieldOf("label"));
  return out;
}

}  // namespace drag
