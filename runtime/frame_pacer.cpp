#include "runtime/frame_pacer.h"

#include "runtime/stage.h"

namespace rt {

bool FramePacer::turn(Stage& stage, double nowMs) {
  const double rate = stage.frameRate();
  const bool due = nowMs >= nextMs_;
  if (rate > 0 && due) {
    stage.tick();
    // From when it was due, not from now: a late frame leaves the next one
    // due already, and so the loop catches up.
    nextMs_ += 1000.0 / rate;
    return true;
  }
  stage.runDeferred();
  // A stopped stage still counts frame slots so a run of a given number of frames ends.
  if (rate <= 0 && due) nextMs_ = nowMs + 1000.0 / 24;
  return due;
}

}  // namespace rt
