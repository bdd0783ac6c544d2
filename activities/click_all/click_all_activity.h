#pragma once
// The click-all activity: the page waits on one frame until the child has
// clicked each of its objects at least once; the click that leaves every
// object's flag set plays the page on. There is no right or wrong: a decoy or
// an object clicked again changes nothing on the page.
//
// Fields on the page's main timeline: one flag per object, `suma1` to
// `sumaN`, holding no value until a click sets one to 1 or the wait frame
// sets them all to 0 (a flag without a value counts as not set). The check
// `validarP9` is also defined by name on the page's main timeline.
//
//   "activity": "clickAll", "activityTable": { "objects": 6, "wait": 365 }
//
// The wait itself is the cue sheet's (a Wait on the wait frame); this engine
// clears the flags after it, so clicks before the wait count for nothing.
#include <string>

#include "activities/click_all/click_all_table.h"
#include "player/activity.h"

namespace click_all {

inline constexpr const char* kKind = "clickAll";

class ClickAllActivity : public player::TableEngine<ClickAllTable> {
 public:
  ClickAllActivity(const player::ActivitySite& site, ClickAllTable table);

  void frame(int frame) override;

  // A click on object k (1-based): its flag becomes 1, then the check runs.
  void presionado(int object);
  // When every flag equals 1 the page plays on from the frame where it stands.
  void validarP9();

  static std::string flagName(int object) { return "suma" + std::to_string(object); }
  // Whether the object's flag holds the number 1 (no value: not set).
  bool flagSet(int object) const;
};

}  // namespace click_all
