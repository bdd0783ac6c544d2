#include "player/activity.h"

#include "player/page_player.h"

namespace player {

rt::Clip& ActivitySite::root() const { return page.page(); }

rt::FieldStore& ActivitySite::fields() const { return movie.fields(); }

std::string ActivitySite::field(const std::string& inTable) {
  if (inTable.empty()) return kTableField;
  return inTable[0] == '[' ? kTableField + inTable : rt::TableReader::join(kTableField, inTable);
}

void ActivitySite::refuse(const std::string& inTable, const std::string& reason) const {
  reader.fail(field(inTable), reason);
}

}  // namespace player
