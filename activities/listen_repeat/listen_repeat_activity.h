#pragma once
// The listen-and-repeat activity: a talking head says words one after the
// other and the page stops after each, on its word stop, keeping the word's
// number in `pregunta`. A wrong answer starts the try-again clip, whose end
// says the current word again through `repite`; a right answer plays the page
// on to the next word (`sigue`). Both operations are also defined by name on
// the page's main timeline.
//
//   "activity": "listenRepeat", "activityTable": {
//     "mouth": "cabeza.boca", "blank": 2224,
//     "words": [ { "clip": "audio01", "stop": 2244 }, ... ] }
//
// `pregunta` holds no value until the "blank" frame makes it "" (the head
// begins word 1); word stop n makes it n. The stops' Waits and the mouths'
// cues are the cue sheet's.
#include <string>
#include <vector>

#include "activities/listen_repeat/listen_repeat_table.h"
#include "player/activity.h"

namespace listen_repeat {

inline constexpr const char* kKind = "listenRepeat";

class ListenRepeatActivity : public player::TableEngine<ListenRepeatTable> {
 public:
  ListenRepeatActivity(const player::ActivitySite& site, ListenRepeatTable table);

  void frame(int frame) override;

  // Says word n again: its clip plays from frame 2 when n reads as a word's
  // number; the head talks for any n. The page's timeline is not moved.
  void repite(const std::string& n);
  // A right answer at word stop n: the page plays on, but only while it still
  // stands on that stop (a late answer never skips a word).
  void sigue(const std::string& n);

  // The word (1-based) that n reads as, or 0.
  int wordOf(const std::string& n) const;
};

}  // namespace listen_repeat
