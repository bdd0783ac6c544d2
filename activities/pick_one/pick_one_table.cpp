#include "activities/pick_one/pick_one_table.h"

#include <nlohmann/json.hpp>

namespace pick_one {

using nlohmann::json;
using rt::TableReader;

namespace {

int frameAt(const TableReader& r, const json& o, const char* key, const std::string& field) {
  int f = r.requiredInteger(o, key, field);
  if (f < 1) r.fail(TableReader::join(field, key), "must be a frame number");
  return f;
}

std::string label(const TableReader& r, const json& o, const char* key, const std::string& field) {
  std::string l = r.requiredText(o, key, field);
  if (l.empty()) r.fail(TableReader::join(field, key), "must be a label");
  return l;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const TableReader& r = site.reader;
  const json& t = site.table;
  const std::string at = player::ActivitySite::kTableField;
  r.keys(t, at, {"questions", "labelTable", "blocker", "jumps"});
  Table out;
  const std::string qf = TableReader::join(at, "questions");
  const json& qs = r.list(t, "questions", at);
  if (qs.empty()) r.fail(qf, "must list the questions");
  for (std::size_t i = 0; i < qs.size(); ++i) {
    std::string f = TableReader::at(qf, i);
    r.keys(qs[i], f, {"label", "wait"});
    // A question asked on from the stretch before it, with no label of its own, gives none.
    std::string l = qs[i].contains("label") ? label(r, qs[i], "label", f) : std::string();
    out.questions.push_back({l, frameAt(r, qs[i], "wait", f)});
    if (i > 0 && out.questions[i].wait <= out.questions[i - 1].wait)
      r.fail(TableReader::join(f, "wait"), "must come after the previous question's wait frame");
  }
  if (const json* lt = r.optionalObject(t, "labelTable", at)) {
    std::string f = TableReader::join(at, "labelTable");
    r.keys(*lt, f, {"field", "frame", "entries", "nextAt"});
    out.tableFrame = frameAt(r, *lt, "frame", f);
    if (lt->contains("field")) out.tableField = label(r, *lt, "field", f);
    const json& e = r.list(*lt, "entries", f);
    for (std::size_t i = 0; i < e.size(); ++i) {
      if (!e[i].is_string() || e[i].get<std::string>().empty())
        r.fail(TableReader::at(TableReader::join(f, "entries"), i), "must be a label");
      out.entries.push_back(e[i].get<std::string>());
    }
    if (out.tableFrame >= out.questions.front().wait)
      r.fail(TableReader::join(f, "frame"), "must come before the first wait frame");
    if (const json* n = r.optionalList(*lt, "nextAt", f)) {
      if (n->empty()) r.fail(TableReader::join(f, "nextAt"), "must list the frames that set nextLabel");
      for (std::size_t i = 0; i < n->size(); ++i) {
        std::string g = TableReader::at(TableReader::join(f, "nextAt"), i);
        r.keys((*n)[i], g, {"frame", "entry"});
        int frame = frameAt(r, (*n)[i], "frame", g);
        auto entry = (*n)[i].find("entry");
        if (entry == (*n)[i].end() || !entry->is_number_unsigned() || entry->get<std::size_t>() >= out.entries.size())
          r.fail(TableReader::join(g, "entry"), "must be the number of an entry, counting from 0");
        if (frame < out.tableFrame) r.fail(TableReader::join(g, "frame"), "comes before the table is set");
        if (!out.nextAt.empty() && frame < out.nextAt.back().frame)
          r.fail(TableReader::join(g, "frame"), "must not come before the one above");
        out.nextAt.push_back({frame, entry->get<std::size_t>()});
      }
    } else if (out.entries.size() <= out.questions.size()) {
      r.fail(TableReader::join(f, "entries"), "needs an entry after each question's own");
    }
  }
  if (t.contains("blocker")) out.blocker = label(r, t, "blocker", at);
  if (const json* js = r.optionalList(t, "jumps", at)) {
    for (std::size_t i = 0; i < js->size(); ++i) {
      std::string f = TableReader::at(TableReader::join(at, "jumps"), i);
      r.keys((*js)[i], f, {"frame", "to"});
      out.jumps.push_back({frameAt(r, (*js)[i], "frame", f), label(r, (*js)[i], "to", f)});
    }
  }
  return out;
}

}  // namespace pick_one
