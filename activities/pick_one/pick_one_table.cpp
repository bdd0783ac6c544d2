/*
 * Reads a pick-one page's activity table from JSON and refuses the page when the table does not
 * fit it. readTable works in two passes: it first builds the Table field by field, holding the
 * entries to each other in order and range, then hands it to checkOnPage and checkOptions, which
 * compare its names and frames, and the targets of the placed options, with the main timeline. The
 * second pass leans on the first, for it indexes entries without testing bounds.
 */
#include "activities/pick_one/pick_one_table.h"

#include <nlohmann/json.hpp>

#include "kit/clip_kinds.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"

namespace pick_one {

namespace {

// The number must come after 0, so a tableFrame of 0 can only mean that the page has no label
// table.
int frameAt(const rt::TableObject& o, const char* key) { return o.integerAfter(key, 0, "must be a frame number"); }

std::string label(const rt::TableObject& o, const char* key) { return o.nonEmptyText(key, "must be a label"); }

// The first placement with the name wins. The pointer is into the symbol's own list, so it is good
// only while that list stands unchanged; null means the name is not placed.
const rt::Placement* placedByName(const rt::Symbol& main, const std::string& name) {
  for (const auto& p : main.placements)
    if (p.name == name) return &p;
  return nullptr;
}

// A missing key and a value that is not text both come back as an empty string, so callers cannot
// tell the two apart.
std::string textParam(const nlohmann::json& params, const char* key) {
  auto it = params.find(key);
  return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}


// The labels, frames and blocker the table names must stand on the page.
void checkOnPage(const player::ActivitySite& site, const Table& table) {
  const rt::TableReader& reader = site.reader;
  const rt::Clip& main = site.root();
  const int last = main.totalFrames();
  // Inside this function the lambda hides the file's label(): it looks a name up on the main
  // timeline instead of reading one from JSON.
  auto label = [&](const std::string& l, const std::string& field) {
    if (!main.frameOfLabel(l)) reader.fail(field, "the main timeline has no label " + l);
  };
  auto inside = [&](int f, const std::string& field) {
    if (f > last) reader.fail(field, "the main timeline ends before frame " + std::to_string(f));
  };
  for (std::size_t i = 0; i < table.questions.size(); ++i) {
    const Question& q = table.questions[i];
    std::string at = "tables.activityTable.questions[" + std::to_string(i) + "]";
    inside(q.wait, at + ".wait");
    if (q.label.empty()) continue;
    label(q.label, at + ".label");
    // The label was found just above, so the lookup has a value. With wait 544 a label on frame
    // 544 passes and one on 545 is refused.
    if (*main.frameOfLabel(q.label) > q.wait) reader.fail(at + ".label", q.label + " lies after the question's wait frame");
  }
  if (table.tableFrame) {
    inside(table.tableFrame, "tables.activityTable.labelTable.frame");
    // Only the entries the page reads must be labels of the page.
    for (std::size_t i = 0; i < table.nextAt.size(); ++i) {
      inside(table.nextAt[i].frame, "tables.activityTable.labelTable.nextAt[" + std::to_string(i) + "].frame");
      label(table.entries[table.nextAt[i].entry],
            "tables.activityTable.labelTable.entries[" + std::to_string(table.nextAt[i].entry) + "]");
    }
    // Without nextAt, question K's wait reads entry K, so with three questions entries 1, 2 and 3
    // are checked and entry 0 is not. readTable has made sure there are more entries than
    // questions, which keeps k in range.
    if (table.nextAt.empty())
      for (std::size_t k = 1; k <= table.questions.size(); ++k)
        label(table.entries[k], "tables.activityTable.labelTable.entries[" + std::to_string(k) + "]");
  }
  if (!table.blocker.empty() && !(main.symbol() && placedByName(*main.symbol(), table.blocker)))
    reader.fail("tables.activityTable.blocker", "the main timeline places no " + table.blocker);
  for (std::size_t i = 0; i < table.jumps.size(); ++i) {
    std::string at = "tables.activityTable.jumps[" + std::to_string(i) + "]";
    inside(table.jumps[i].frame, at + ".frame");
    label(table.jumps[i].to, at + ".to");
  }
}

// Every option and feedback the page places must aim at labels and clips the
// page has: a wrong target would only show when a child touches it.
void checkOptions(const player::ActivitySite& site, const Table& table) {
  const rt::TableReader& reader = site.reader;
  const rt::Clip& main = site.root();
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
      // startAt is a label of the clip that start names, not of the main timeline. When start
      // names a clip that is not placed, this test passes it over and the start check below
      // refuses it.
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
    // via may be left out; a value other than the two names is refused whatever its type, and
    // dump() can print it.
    if (auto v = params.find("via"); v != params.end() && *v != "goOn" && *v != "askAgain")
      reader.fail(at + ".via", "the page has no operation " + v->dump());
  }
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"questions", "labelTable", "blocker", "jumps"});
  Table out;
  const rt::TableList qs = t.list("questions");
  if (qs.empty()) qs.fail("must list the questions");
  for (std::size_t i = 0; i < qs.size(); ++i) {
    const rt::TableObject q = qs.object(i, {"label", "wait"});
    // A question asked on from the stretch before it, with no label of its own, gives none.
    std::string l = q.has("label") ? label(q, "label") : std::string();
    out.questions.push_back({l, frameAt(q, "wait")});
    // Waits must rise strictly: 544 followed by 544 is refused.
    if (i > 0 && out.questions[i].wait <= out.questions[i - 1].wait)
      q.fail("wait", "must come after the previous question's wait frame");
  }
  if (const auto lt = t.optionalObject("labelTable", {"field", "frame", "entries", "nextAt"})) {
    out.tableFrame = frameAt(*lt, "frame");
    if (lt->has("field")) out.tableField = label(*lt, "field");
    out.entries = lt->texts("entries", "must be a label");
    // The table has to be set before the first question's wait reads from it.
    if (out.tableFrame >= out.questions.front().wait) lt->fail("frame", "must come before the first wait frame");
    if (const auto n = lt->optionalList("nextAt")) {
      // An empty list is refused because checkOnPage takes an empty nextAt to mean that none was
      // given.
      if (n->empty()) n->fail("must list the frames that set nextLabel");
      for (std::size_t i = 0; i < n->size(); ++i) {
        const rt::TableObject g = n->object(i, {"frame", "entry"});
        int frame = frameAt(g, "frame");
        auto entry = g.value().find("entry");
        // The JSON parser stores -1 as a signed number, so it fails the type test before it could
        // be turned into a huge index.
        if (entry == g.value().end() || !entry->is_number_unsigned() || entry->get<std::size_t>() >= out.entries.size())
          g.fail("entry", "must be the number of an entry, counting from 0");
        if (frame < out.tableFrame) g.fail("frame", "comes before the table is set");
        if (!out.nextAt.empty() && frame < out.nextAt.back().frame) g.fail("frame", "must not come before the one above");
        out.nextAt.push_back({frame, entry->get<std::size_t>()});
      }
    } else if (out.entries.size() <= out.questions.size()) {
      // The last question's wait needs an entry too: three questions read entries 1 to 3, so four
      // entries are the least.
      lt->fail("entries", "needs an entry after each question's own");
    }
  }
  if (t.has("blocker")) out.blocker = label(t, "blocker");
  if (const auto js = t.optionalList("jumps")) {
    for (std::size_t i = 0; i < js->size(); ++i) {
      const rt::TableObject j = js->object(i, {"frame", "to"});
      out.jumps.push_back({frameAt(j, "frame"), label(j, "to")});
    }
  }
  checkOnPage(site, out);
  checkOptions(site, out);
  return out;
}

}  // namespace pick_one
