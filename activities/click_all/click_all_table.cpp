#include "activities/click_all/click_all_table.h"

#include <nlohmann/json.hpp>

#include "activities/click_all/click_all_clips.h"
#include "player/page_player.h"
#include "runtime/symbol.h"
#include "runtime/clip.h"

namespace click_all {

ClickAllTable readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"objects", "wait"});
  ClickAllTable out;
  out.objects = r.requiredInteger(t, "objects", top);
  if (out.objects < 1 || out.objects > kMostObjects)
    site.refuse("objects", "a click-all page has 1 to " + std::to_string(kMostObjects) + " objects");
  out.wait = r.requiredInteger(t, "wait", top);
  if (out.wait < 3 || out.wait >= site.page.row().report)
    site.refuse("wait", "the wait frame must lie between the setup frame and the report frame " +
                            std::to_string(site.page.row().report));
  // An object clip's flag is one of the objects the table counts.
  for (const rt::Symbol* object : site.placedOfKind(kObjectClip)) {
    auto flag = object->params->find("flag");
    if (flag != object->params->end() && flag->is_number_integer() && flag->get<int>() > out.objects)
      site.refuseClip(*object, "flag", "objects",
                      "object " + std::to_string(flag->get<int>()) + " of a page of " + std::to_string(out.objects));
  }
  return out;
}

}  // namespace click_all
