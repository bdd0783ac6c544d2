/*
 * Checks a clip symbol's JSON timeline and turns it into the Symbol's scenes, labels, drawings,
 * placements and sounds. The frame total is settled first, because the later sections check their
 * frame numbers against it. Symbols and sounds are looked up by name through the scope, so those a
 * timeline uses must be known there beforehand. The first fault throws through the reader and can
 * leave the Symbol partly filled. Drawings replace what the Symbol held; the other lists are
 * appended to.
 */
#include "runtime/timeline_reader.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

using nlohmann::json;

namespace {

// Each default is the value already in `k`, so an absent field keeps what the caller put there:
// the initial values for a placement, the previous key's for a later key.
void parseKeyFields(const TableReader& r, const json& o, const std::string& field, PlacementKey& k) {
  k.x = r.number(o, "x", field, k.x);
  k.y = r.number(o, "y", field, k.y);
  // The common scale goes first so that a single axis can override it: scale 2 with scaleX 3 gives
  // 3 across and 2 down. In a later key it replaces both inherited scales.
  if (o.contains("scale")) k.scaleX = k.scaleY = r.number(o, "scale", field, 1);
  k.scaleX = r.number(o, "scaleX", field, k.scaleX);
  k.scaleY = r.number(o, "scaleY", field, k.scaleY);
  k.rotation = r.number(o, "rotation", field, k.rotation);
  k.skewX = r.number(o, "skewX", field, k.skewX);
  k.skewY = r.number(o, "skewY", field, k.skewY);
  k.alpha = r.number(o, "alpha", field, k.alpha);
  if (o.contains("visible")) k.visible = r.boolean(o, "visible", field, true);
}

}  // namespace

void readTimeline(DefinitionScope& sc, Symbol& sym, const json& o, const std::string& field) {
  const TableReader& r = sc.reader;
  // Frames and scenes.
  int total = r.integer(o, "frames", field, 0);
  // A total of 0 stands for "not given" below, so a written 0 has to be refused here.
  if (o.contains("frames") && total < 1) r.fail(TableReader::join(field, "frames"), "must be at least 1");
  if (auto it = o.find("scenes"); it != o.end()) {
    std::string sf = TableReader::join(field, "scenes");
    if (!it->is_array() || it->empty()) r.fail(sf, "must be a list of scenes");
    int first = 1;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      std::string f = TableReader::at(sf, i);
      r.keys(s, f, {"name", "frames"});
      Scene scene;
      scene.name = r.requiredText(s, "name", f);
      scene.count = r.integer(s, "frames", f, 0);
      if (scene.count < 1) r.fail(TableReader::join(f, "frames"), "must be at least 1");
      // Scenes follow one another without gaps: counts of 10 and 5 start at frames 1 and 11, and
      // leave `first` at 16, one past the total of 15.
      scene.first = first;
      first += scene.count;
      sym.scenes.push_back(scene);
    }
    // Scenes alone can set the length; when "frames" is given too, both must agree.
    if (total == 0) total = first - 1;
    else if (total != first - 1)
      r.fail(sf, "scenes hold " + std::to_string(first - 1) + " frames, the timeline " + std::to_string(total));
  }
  // With neither frames nor scenes, the timeline is a single frame.
  if (total == 0) total = 1;
  sym.totalFrames = total;
  // Both helpers refer to `total` itself, which does not change from here on.
  auto inRange = [&](int f) { return f >= 1 && f <= total; };
  auto range = [&] { return " outside 1.." + std::to_string(total); };

  // Labels.
  if (auto it = o.find("labels"); it != o.end()) {
    std::string lf = TableReader::join(field, "labels");
    if (!it->is_object()) r.fail(lf, "must map label names to frames");
    for (auto l = it->begin(); l != it->end(); ++l) {
      std::string f = TableReader::join(lf, l.key());
      // checkedInt expects a whole number, so text and fractions are turned away before it.
      if (!l->is_number_integer()) r.fail(f, "must be a frame number");
      int frame = r.checkedInt(*l, f);
      if (!inRange(frame)) r.fail(f, "frame " + std::to_string(frame) + range());
      sym.labels.emplace_back(l.key(), frame);
    }
    // Ordered by frame; labels on the same frame keep the order in which the object listed them.
    std::stable_sort(sym.labels.begin(), sym.labels.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }

  // Drawings per span: each holds from its first frame to its last (default:
  // up to the next drawing or the end).
  std::vector<std::pair<int, Graphics>> drawings;
  if (auto it = o.find("draw"); it != o.end()) {
    if (o.contains("drawings")) r.fail(TableReader::join(field, "draw"), "give draw or drawings, not both");
    // A lone drawing starts at frame 1 and has no later entry to end it.
    drawings.emplace_back(1, readDrawing(r, sc.draw, *it, TableReader::join(field, "draw")));
  }
  if (auto it = o.find("drawings"); it != o.end()) {
    std::string df = TableReader::join(field, "drawings");
    if (!it->is_array()) r.fail(df, "must be a list of spans");
    // Last frame covered so far; 0 until the first span is read. Only start frames are stored, so
    // a span's end has to be expressed by the entry after it.
    int lastEnd = 0;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& d = (*it)[i];
      std::string f = TableReader::at(df, i);
      r.keys(d, f, {"from", "to", "ops"});
      int from = r.integer(d, "from", f, 1);
      int nextFrom = total + 1;
      // The next item has not been checked yet, so its "from" is read only if it is an object; its
      // own turn reports any other type.
      if (i + 1 < it->size() && (*it)[i + 1].is_object()) nextFrom = r.integer((*it)[i + 1], "from", TableReader::at(df, i + 1), 1);
      int to = r.integer(d, "to", f, std::min(total, nextFrom - 1));
      if (!inRange(from)) r.fail(TableReader::join(f, "from"), "frame " + std::to_string(from) + range());
      if (!inRange(to) || to < from) r.fail(TableReader::join(f, "to"), "frame " + std::to_string(to) + range() + " or before from");
      // Spans must therefore be listed in time order and share no frame.
      if (from <= lastEnd) r.fail(TableReader::join(f, "from"), "overlaps the span before it");
      if (!d.contains("ops")) r.fail(TableReader::join(f, "ops"), "is missing");
      // An empty drawing ends the previous span where a gap follows. With 20 frames and spans 1..5
      // and 10..20, the entries start at 1, 6 (empty) and 10. Nothing is added before the first
      // span.
      if (from > lastEnd + 1 && lastEnd > 0) drawings.emplace_back(lastEnd + 1, Graphics{});
      drawings.emplace_back(from, readDrawing(r, sc.draw, d["ops"], TableReader::join(f, "ops")));
      lastEnd = to;
    }
    // Likewise after the last span, when it stops before the timeline does.
    if (lastEnd > 0 && lastEnd < total) drawings.emplace_back(lastEnd + 1, Graphics{});
  }
  sym.drawings = std::move(drawings);

  // Placements.
  if (auto it = o.find("placements"); it != o.end()) {
    std::string pf = TableReader::join(field, "placements");
    if (!it->is_array()) r.fail(pf, "must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& p = (*it)[i];
      std::string f = TableReader::at(pf, i);
      r.keys(p, f,
             {"symbol", "name", "depth", "from", "to", "keys", "x", "y", "scale", "scaleX", "scaleY", "rotation",
              "skewX", "skewY", "alpha", "visible"});
      Placement pl;
      std::string symName = r.requiredText(p, "symbol", f);
      pl.symbol = findSymbol(sc, symName);
      if (!pl.symbol) r.fail(TableReader::join(f, "symbol"), "unknown symbol '" + symName + "'");
      pl.name = r.text(p, "name", f, {});
      // Without a depth, the position in the list decides: the third placement gets 3.
      pl.depth = r.integer(p, "depth", f, static_cast<int>(i) + 1);
      pl.first = r.integer(p, "from", f, 1);
      pl.last = r.integer(p, "to", f, total);
      if (!inRange(pl.first)) r.fail(TableReader::join(f, "from"), "frame " + std::to_string(pl.first) + range());
      if (!inRange(pl.last) || pl.last < pl.first)
        r.fail(TableReader::join(f, "to"), "frame " + std::to_string(pl.last) + range() + " or before from");
      // The placement's own fields form the key at its first frame, so `keys` is never empty and
      // the back() calls below have something to read.
      PlacementKey k;
      k.frame = pl.first;
      parseKeyFields(r, p, f, k);
      pl.keys.push_back(k);
      if (auto ks = p.find("keys"); ks != p.end()) {
        std::string kf = TableReader::join(f, "keys");
        if (!ks->is_array()) r.fail(kf, "must be a list");
        for (std::size_t j = 0; j < ks->size(); ++j) {
          const json& kj = (*ks)[j];
          std::string kjf = TableReader::at(kf, j);
          r.keys(kj, kjf, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "skewX", "skewY", "alpha", "visible"});
          // Each key starts from the one before it: only what changes is written.
          PlacementKey next = pl.keys.back();
          if (!kj.contains("frame")) r.fail(TableReader::join(kjf, "frame"), "is missing");
          // The default is not reached, since a missing frame has just been refused.
          next.frame = r.integer(kj, "frame", kjf, 0);
          if (next.frame < pl.first || next.frame > pl.last)
            r.fail(TableReader::join(kjf, "frame"), "frame " + std::to_string(next.frame) + " outside the placement's " +
                                                   std::to_string(pl.first) + ".." + std::to_string(pl.last));
          // Must come before the push, while back() is still the previous key. It also refuses a
          // key on the placement's first frame, which the base key already holds: for a placement
          // from 5, the earliest further key is 6.
          if (next.frame <= pl.keys.back().frame) r.fail(TableReader::join(kjf, "frame"), "keys must go forward in time");
          parseKeyFields(r, kj, kjf, next);
          pl.keys.push_back(next);
        }
      }
      sym.placements.push_back(std::move(pl));
    }
  }

  // Timeline sounds.
  if (auto it = o.find("sounds"); it != o.end()) {
    std::string sf = TableReader::join(field, "sounds");
    if (!it->is_array()) r.fail(sf, "must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      std::string f = TableReader::at(sf, i);
      r.keys(s, f, {"frame", "id", "stream", "to"});
      FrameSound fs;
      fs.frame = r.integer(s, "frame", f, 1);
      fs.sound = r.requiredText(s, "id", f);
      fs.stream = r.boolean(s, "stream", f, false);
      // 0 means no end was given, which is why the range check below lets it through.
      fs.last = r.integer(s, "to", f, 0);
      if (!inRange(fs.frame)) r.fail(TableReader::join(f, "frame"), "frame " + std::to_string(fs.frame) + range());
      if (fs.last != 0 && (!inRange(fs.last) || fs.last < fs.frame))
        r.fail(TableReader::join(f, "to"), "frame " + std::to_string(fs.last) + range() + " or before frame");
      // Tests whether the field is present, not its value, so even "to": 0 is refused on a sound
      // that does not stream.
      if (s.contains("to") && !fs.stream) r.fail(TableReader::join(f, "to"), "only stream sounds end with their span");
      if (!sc.sounds.count(fs.sound)) r.fail(TableReader::join(f, "id"), "unknown sound '" + fs.sound + "'");
      sym.sounds.push_back(fs);
    }
    // Sounds starting on the same frame keep their order in the file.
    std::stable_sort(sym.sounds.begin(), sym.sounds.end(), [](const FrameSound& a, const FrameSound& b) { return a.frame < b.frame; });
  }
}

}  // namespace rt
