#pragma once

namespace rt {

class Stage;

// When the loop's frames fall due, at the stage's rate. A loop that comes
// late (a slow draw, a busy machine) runs one frame a turn until it has caught
// up with the clock: no frame is skipped and the input and the screen are
// looked at between them. At rate 0 nothing advances, but deferred events
// (network, loads, timers) still arrive and frame slots are still counted.
class FramePacer {
 public:
  explicit FramePacer(double startMs) : nextMs_(startMs) {}

  // One turn of the loop at `nowMs`: a frame when one is due, else the
  // deferred events only. True when a frame slot came (ticked, or counted at
  // rate 0).
  bool turn(Stage& stage, double nowMs);

  // When the next frame falls due.
  double nextMs() const { return nextMs_; }

 private:
  double nextMs_;
};

}  // namespace rt
