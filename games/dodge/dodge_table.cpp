/*
 * Reads the activity's table into a Table and refuses one whose frames do not fit together. The
 * game's three frames are checked first, then the demonstration's against them, and last the
 * page's own back label and report frame.
 */
#include "games/dodge/dodge_table.h"

#include "player/activity.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace dodge {

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"prepare", "startScreen", "theEnd", "demo"});
  Table out;
  out.prepare = t.requiredInteger("prepare");
  out.startScreen = t.requiredInteger("startScreen");
  out.theEnd = t.requiredInteger("theEnd");
  if (out.prepare < 3) t.fail("prepare", "must come after the setup frame");
  if (out.startScreen <= out.prepare) t.fail("startScreen", "must come after the preparation frame");
  // With the header's example, 443, 482 and 483 pass: 482 lies after 443, and 483 directly follows
  // 482.
  if (out.theEnd != out.startScreen + 1) t.fail("theEnd", "must follow the start-screen frame");
  const rt::TableObject demo = t.object("demo", {"crash", "marks", "fast", "replay"});
  out.demo.crash = demo.requiredInteger("crash");
  out.demo.fast = demo.requiredInteger("fast");
  out.demo.replay = demo.requiredInteger("replay");
  const rt::TableList marks = demo.list("marks");
  for (std::size_t i = 0; i < marks.size(); ++i) out.demo.marks.push_back(marks.integer(i, "must be a frame"));
  for (int f : {out.demo.crash, out.demo.fast, out.demo.replay}) {
    // The range runs from 3 to prepare - 1: with prepare at 443, 442 is the last frame allowed and
    // 443 is refused. The marks below keep to the same range.
    if (f < 3 || f >= out.prepare) demo.fail("", "its frames must lie between the setup and the preparation frames");
  }
  for (int f : out.demo.marks)
    if (f < 3 || f >= out.prepare) demo.fail("marks", "its frames must lie between the setup and the preparation frames");
  // The run leaves through the page's back label, and its frames come before the report.
  if (site.root().frameOfLabel(site.page.row().backLabel).value_or(0) == 0)
    site.refuse("", "the page has no back label " + site.page.row().backLabel);
  for (int f : {out.prepare, out.startScreen, out.theEnd})
    if (f > site.page.row().report) site.refuse("", "the game's frames must lie before the report frame");
  return out;
}

}  // namespace dodge
