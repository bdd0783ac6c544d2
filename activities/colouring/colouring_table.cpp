/*
 * Turns the page's table into a ColouringTable and checks that its frames run in order: flag,
 * wait, the "final" label, then the report frame.
 */
#include "activities/colouring/colouring_table.h"

#include "activities/colouring/colouring_clips.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace colouring {

ColouringTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"flagFrame", "waitFrame", "starts"});
  ColouringTable out;
  // The report frame itself is off limits: the frames read below end one before it.
  int last = site.page.row().report - 1;
  out.flagFrame = t.frameBetween("flagFrame", 3, last);
  // Strictly after the flag: with a flag frame of 398 the wait is 399 at the earliest.
  out.waitFrame = t.frameBetween("waitFrame", out.flagFrame + 1, last);
  auto final = site.root().frameOfLabel(kFinalLabel);
  if (!final || *final <= out.waitFrame || *final > last)
    t.fail("", "the main timeline must label \"final\" between the wait frame and the report frame");
  if (const auto starts = t.optionalList("starts")) {
    for (std::size_t i = 0; i < starts->size(); ++i) {
      const rt::TableObject s = starts->object(i, {"frame", "clip", "from"});
      out.starts.push_back({s.frameBetween("frame", 3, last), s.requiredText("clip"), s.integer("from", 2)});
    }
  }
  return out;
}

}  // namespace colouring
