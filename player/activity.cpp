/*
 * Gives an activity's factory its view of the hosting page: the page clip, the fields and the
 * errors for its table.
 */
#include "player/activity.h"

#include "player/page_player.h"
#include "runtime/symbol.h"

namespace player {

rt::Clip& ActivitySite::root() const { return page.page(); }

bool ActivitySite::places(const std::string& name) const {
  const rt::Symbol* main = root().symbol();
  // Without a symbol there is no placement list, so the answer is no for any name.
  if (!main) return false;
  for (const auto& p : main->placements)
    if (p.name == name) return true;
  return false;
}

rt::FieldStore& ActivitySite::fields() const { return movie.fields(); }

std::string ActivitySite::field(const std::string& inTable) {
  if (inTable.empty()) return kTableField;
  // An index joins without a dot: "[1]" gives "tables.activityTable[1]".
  return inTable[0] == '[' ? kTableField + inTable : rt::TableReader::join(kTableField, inTable);
}

void ActivitySite::refuse(const std::string& inTable, const std::string& reason) const {
  reader.fail(field(inTable), reason);
}

}  // namespace player
