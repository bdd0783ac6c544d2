#include "activities/pick_one/pick_one_table.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace pick_one {

using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& field, const std::string& what) {
  throw std::runtime_error(field + ": " + what);
}

int frameAt(const json& o, const char* key, const std::string& field) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer() || it->get<int>() < 1)
    fail(field + "." + key, "must be a frame number");
  return it->get<int>();
}

std::string textAt(const json& o, const char* key, const std::string& field) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) fail(field + "." + key, "must be a label");
  return it->get<std::string>();
}

void onlyKeys(const json& o, const std::string& field, std::initializer_list<const char*> keys) {
  if (!o.is_object()) fail(field, "must be an object");
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (!it.key().empty() && it.key()[0] == '_') continue;
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) fail(field + "." + it.key(), "unknown field");
  }
}

}  // namespace

Table readTable(const json& t) {
  const std::string at = "activityTable";
  onlyKeys(t, at, {"questions", "labelTable", "blocker", "jumps"});
  Table out;
  auto qs = t.find("questions");
  if (qs == t.end() || !qs->is_array() || qs->empty()) fail(at + ".questions", "must list the questions");
  for (std::size_t i = 0; i < qs->size(); ++i) {
    std::string f = at + ".questions[" + std::to_string(i) + "]";
    onlyKeys((*qs)[i], f, {"label", "wait"});
    // A question asked on from the stretch before it, with no label of its own, gives none.
    std::string label = (*qs)[i].contains("label") ? textAt((*qs)[i], "label", f) : std::string();
    out.questions.push_back({label, frameAt((*qs)[i], "wait", f)});
    if (i > 0 && out.questions[i].wait <= out.questions[i - 1].wait)
      fail(f + ".wait", "must come after the previous question's wait frame");
  }
  if (auto lt = t.find("labelTable"); lt != t.end()) {
    std::string f = at + ".labelTable";
    onlyKeys(*lt, f, {"field", "frame", "entries", "nextAt"});
    out.tableFrame = frameAt(*lt, "frame", f);
    if (lt->contains("field")) out.tableField = textAt(*lt, "field", f);
    auto e = lt->find("entries");
    if (e == lt->end() || !e->is_array()) fail(f + ".entries", "must list the labels");
    for (std::size_t i = 0; i < e->size(); ++i) {
      if (!(*e)[i].is_string() || (*e)[i].get<std::string>().empty())
        fail(f + ".entries[" + std::to_string(i) + "]", "must be a label");
      out.entries.push_back((*e)[i].get<std::string>());
    }
    if (out.tableFrame >= out.questions.front().wait)
      fail(f + ".frame", "must come before the first wait frame");
    if (auto n = lt->find("nextAt"); n != lt->end()) {
      if (!n->is_array() || n->empty()) fail(f + ".nextAt", "must list the frames that set nextLabel");
      for (std::size_t i = 0; i < n->size(); ++i) {
        std::string g = f + ".nextAt[" + std::to_string(i) + "]";
        onlyKeys((*n)[i], g, {"frame", "entry"});
        int frame = frameAt((*n)[i], "frame", g);
        auto e = (*n)[i].find("entry");
        if (e == (*n)[i].end() || !e->is_number_unsigned() || e->get<std::size_t>() >= out.entries.size())
          fail(g + ".entry", "must be the number of an entry, counting from 0");
        if (frame < out.tableFrame) fail(g + ".frame", "comes before the table is set");
        if (!out.nextAt.empty() && frame < out.nextAt.back().frame) fail(g + ".frame", "must not come before the one above");
        out.nextAt.push_back({frame, e->get<std::size_t>()});
      }
    } else if (out.entries.size() <= out.questions.size()) {
      fail(f + ".entries", "needs an entry after each question's own");
    }
  }
  if (t.contains("blocker")) out.blocker = textAt(t, "blocker", at);
  if (auto js = t.find("jumps"); js != t.end()) {
    if (!js->is_array()) fail(at + ".jumps", "must list frame-to-label jumps");
    for (std::size_t i = 0; i < js->size(); ++i) {
      std::string f = at + ".jumps[" + std::to_string(i) + "]";
      onlyKeys((*js)[i], f, {"frame", "to"});
      out.jumps.push_back({frameAt((*js)[i], "frame", f), textAt((*js)[i], "to", f)});
    }
  }
  return out;
}

}  // namespace pick_one
