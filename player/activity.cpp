#include "player/activity.h"

#include "player/page_player.h"
#include "runtime/package.h"

namespace player {

rt::Clip& ActivitySite::root() const { return page.page(); }

rt::FieldStore& ActivitySite::fields() const { return movie.fields(); }

void ActivitySite::refuse(const std::string& field, const std::string& reason) const {
  throw rt::PackageError(file + ": tables.activityTable" + (field.empty() ? std::string() : "." + field) + ": " +
                         reason);
}

}  // namespace player
