/*
 * Reads the click-all page's table, checking the number of objects, the place of the wait frame
 * and the flags its object clips use.
 */
#include "activities/click_all/click_all_table.h"

#include "activities/click_all/click_all_clips.h"
#include "player/page_player.h"

namespace click_all {

ClickAllTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"objects", "wait"});
  ClickAllTable out;
  out.objects = t.requiredInteger("objects");
  if (out.objects < 1 || out.objects > kMostObjects)
    t.fail("objects", "a click-all page has 1 to " + std::to_string(kMostObjects) + " objects");
  out.wait = t.requiredInteger("wait");
  // A wait at 365 passes only if the report frame is 366 or later, so the page still has a frame
  // to play on to.
  if (out.wait < 3 || out.wait >= site.page.row().report)
    t.fail("wait", "the wait frame must lie between the setup frame and the report frame " +
                       std::to_string(site.page.row().report));
  // An object clip's flag is one of the objects the table counts.
  site.checkCounted(kObjectClip, "flag", "objects", "object", out.objects);
  return out;
}

}  // namespace click_all
