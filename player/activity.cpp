#include "player/activity.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"

namespace player {

Engine::Engine(const ActivitySite& site)
    : page_(site.page), main_(site.root()), fields_(site.fields()), ctx_(site.context) {}

rt::Clip& ActivitySite::root() const { return page.page(); }

bool ActivitySite::places(const std::string& name) const {
  const rt::Symbol* main = root().symbol();
  if (!main) return false;
  for (const auto& p : main->placements)
    if (p.name == name) return true;
  return false;
}

std::vector<const rt::Symbol*> ActivitySite::placedOfKind(const std::string& behaviour) const {
  std::vector<const rt::Symbol*> out;
  const rt::Symbol* main = root().symbol();
  if (!main) return out;
  for (const auto& p : main->placements)
    if (p.symbol && p.symbol->behaviour == behaviour && p.symbol->params &&
        std::find(out.begin(), out.end(), p.symbol.get()) == out.end())
      out.push_back(p.symbol.get());
  return out;
}

void ActivitySite::refuseClip(const rt::Symbol& definition, const std::string& param, const std::string& inTable,
                              const std::string& reason) const {
  reader.fail("symbols." + definition.id + ".params." + param, reason + " (" + field(inTable) + ")");
}

rt::FieldStore& ActivitySite::fields() const { return movie.fields(); }

std::string ActivitySite::field(const std::string& inTable) {
  if (inTable.empty()) return kTableField;
  return inTable[0] == '[' ? kTableField + inTable : rt::TableReader::join(kTableField, inTable);
}

void ActivitySite::refuse(const std::string& inTable, const std::string& reason) const {
  reader.fail(field(inTable), reason);
}

rt::TableObject ActivitySite::tableObject(std::initializer_list<const char*> allowed) const {
  return rt::TableObject(reader, table, kTableField, allowed);
}

int ActivitySite::labelFrame(const std::string& label, const std::string& field) const {
  auto frame = root().frameOfLabel(label);
  if (!frame) reader.fail(field, "the main timeline has no label " + label);
  return *frame;
}

void ActivitySite::requirePlaced(const std::string& name, const std::string& field) const {
  if (!places(name)) reader.fail(field, "the main timeline places no " + name);
}

void ActivitySite::checkCounted(const std::string& behaviour, const std::string& param, const std::string& inTable,
                                const std::string& what, int count) const {
  for (const rt::Symbol* clip : placedOfKind(behaviour)) {
    auto n = clip->params->find(param);
    if (n != clip->params->end() && n->is_number_integer() && n->get<int>() > count)
      refuseClip(*clip, param, inTable,
                 what + " " + std::to_string(n->get<int>()) + " of a page of " + std::to_string(count));
  }
}

}  // namespace player
