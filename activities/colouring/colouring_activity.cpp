#include "activities/colouring/colouring_activity.h"

#include <utility>

#include "activities/colouring/colouring_clips.h"
#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace colouring {

ColouringActivity::ColouringActivity(const player::ActivitySite& site, ColouringTable table)
    : TableEngine(site, std::move(table)) {}

void ColouringActivity::frame(int frame) {
  if (frame == table_.flagFrame) fields_.setText(kFlag, "false");
  if (frame == table_.waitFrame) main_.stop();
  for (const ColouringTable::Start& s : table_.starts) {
    if (s.frame != frame) continue;
    if (rt::Clip* c = kit::clipAt(main_, s.clip)) c->gotoAndPlay(s.from);
    else rt::debugLine(s.clip, "not on the page");
  }
}

}  // namespace colouring
