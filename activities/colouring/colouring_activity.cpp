/*
 * Drives the colouring page by frame number: it resets the painted flag, stops the page and starts
 * clips.
 */
#include "activities/colouring/colouring_activity.h"

#include "activities/colouring/colouring_clips.h"
#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace colouring {

void ColouringActivity::frame(int frame) {
  if (frame == table_.flagFrame) fields_.setText(kFlag, "false");
  if (frame == table_.waitFrame) main_.stop();
  // The loop runs to its end, since several clips may start on one frame.
  for (const ColouringTable::Start& s : table_.starts) {
    if (s.frame != frame) continue;
    if (rt::Clip* c = kit::clipOrSay(main_, s.clip, kKind)) c->gotoAndPlay(s.from);
  }
}

}  // namespace colouring
