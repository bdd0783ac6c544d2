#include "activities/pick_one/pick_one_table.h"

#include <nlohmann/json.hpp>

namespace pick_one {

namespace {

int frameAt(const rt::TableObject& o, const char* key) { return o.integerAfter(key, 0, "must be a frame number"); }

std::string label(const rt::TableObject& o, const char* key) { return o.nonEmptyText(key, "must be a label"); }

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
    if (i > 0 && out.questions[i].wait <= out.questions[i - 1].wait)
      q.fail("wait", "must come after the previous question's wait frame");
  }
  if (const auto lt = t.optionalObject("labelTable", {"field", "frame", "entries", "nextAt"})) {
    out.tableFrame = frameAt(*lt, "frame");
    if (lt->has("field")) out.tableField = label(*lt, "field");
    out.entries = lt->texts("entries", "must be a label");
    if (out.tableFrame >= out.questions.front().wait) lt->fail("frame", "must come before the first wait frame");
    if (const auto n = lt->optionalList("nextAt")) {
      if (n->empty()) n->fail("must list the frames that set nextLabel");
      for (std::size_t i = 0; i < n->size(); ++i) {
        const rt::TableObject g = n->object(i, {"frame", "entry"});
        int frame = frameAt(g, "frame");
        auto entry = g.value().find("entry");
        if (entry == g.value().end() || !entry->is_number_unsigned() || entry->get<std::size_t>() >= out.entries.size())
          g.fail("entry", "must be the number of an entry, counting from 0");
        if (frame < out.tableFrame) g.fail("frame", "comes before the table is set");
        if (!out.nextAt.empty() && frame < out.nextAt.back().frame) g.fail("frame", "must not come before the one above");
        out.nextAt.push_back({frame, entry->get<std::size_t>()});
      }
    } else if (out.entries.size() <= out.questions.size()) {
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
  return out;
}

}  // namespace pick_one
