#include "activities/colouring/colouring_activity.h"

#include <utility>

#include "activities/colouring/colouring_clips.h"
#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace colouring {

ColouringActivity::ColouringActivity(const player::ActivitySite& site, ColouringTable table)
    : page_(site.page), table_(std::move(table)) {}

void ColouringActivity::frame(int frame) {
  rt::Clip& main = page_.page();
  if (frame == table_.flagFrame) page_.fields().setText(kFlag, "false");
  if (frame == table_.waitFrame) main.stop();
  for (const ColouringTable::Start& s : table_.starts) {
    if (s.frame != frame) continue;
    if (rt::Clip* c = kit::clipAt(main, s.clip)) c->gotoAndPlay(s.from);
    else rt::debugLine(s.clip, "not on the page");
  }
}

}  // namespace colouring
