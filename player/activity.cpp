/*
 * Lets an activity kind check its table against the page and refuse the load when the two
 * disagree. The lookups read the placements in the main timeline's symbol, not the clips now on
 * stage, so they work before the timeline has played. Refusals name the table's field through
 * field().
 */
#include "player/activity.h"

#include <algorithm>

#include "player/page_player.h"
#include "runtime/symbol.h"

namespace player {

// Keeps references only, so the page, its fields and the context must outlive the engine; the site
// itself need not.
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

void ActivitySite::requirePlaced(const std::string& inTable, const std::string& name) const {
  if (!places(name)) refuse(inTable, "the main timeline places no " + name);
}

std::vector<const rt::Symbol*> ActivitySite::placedOfKind(const std::string& behaviour) const {
  std::vector<const rt::Symbol*> out;
  const rt::Symbol* main = root().symbol();
  if (!main) return out;
  // A definition placed three times is listed once, at its first placement; placements without a
  // symbol or without params are passed over.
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
  // An index attaches directly, so [2] gives tables.activityTable[2]; a member name goes through
  // join.
  return inTable[0] == '[' ? kTableField + inTable : rt::TableReader::join(kTableField, inTable);
}

void ActivitySite::refuse(const std::string& inTable, const std::string& reason) const {
  reader.fail(field(inTable), reason);
}

}  // namespace player
