#pragma once
// The pair-matching activity: the child touches a prompt (a spoken word) and
// a picture, in either order; equal keys make the pair (its cloud plays, the
// picture takes its matched look), different keys play the wrong-pair sound,
// and either way both picks are forgotten. The N-th different pair plays the
// page on from its activity stop frame to the report frame.
//
// Fields on the page's main timeline, none set before the pair set-up frame:
// the key fields of each pair (names from the table), `respuestas` (N texts:
// entry 0 the prompt slot, entry 1 the picture slot; a fresh list at every
// reset), `vector` (N entries "0" or "1": the pairs made) and `total` (the
// pairs made). The operation `validar` is also defined by name on the page's
// main timeline.
//
// Its frames, from the demo frame D (the demo itself is the cue sheet's):
// D + 198 sets the pairs up; D + 214 stops the page unless every pair is
// already made. Before the set-up the clips take no click at all; after the
// stop frame the page is on its way to its report, so a click may still play
// a prompt's word or a cloud but changes nothing else and never plays the
// page (which would carry it past the report frame before the platform's
// answer).
//
// What the slots hold is shown: the page's two mark clips (one for the prompt
// side, one for the picture side, resting on frame 1 when nothing is held)
// stand on frame 2 over the clip whose pick waits in that slot, and go back to
// frame 1 whenever the slot is emptied. Once the page is past its stop no pick
// can be used, so neither mark shows.
#include <memory>
#include <string>

#include "activities/pair_match/pair_match_table.h"
#include "player/activity.h"

namespace rt {
class DisplayObject;
}  // namespace rt

namespace pair_match {

inline constexpr const char* kKind = "pairMatch";
// The marks of a held prompt and a held picture.
inline constexpr const char* kPromptMark = "marcaPregunta_mc";
inline constexpr const char* kPictureMark = "marcaDibujo_mc";

enum class Side { Prompt, Picture };

class PairMatchActivity : public player::TableEngine<PairMatchTable> {
 public:
  enum class Phase {
    BeforeSetUp,  // introduction and demo: no slots, no keys, no click counts
    Open,         // from the set-up frame to the activity stop frame
    Past,         // the page has left its stop frame (or the page is being left)
  };

  PairMatchActivity(const player::ActivitySite& site, PairMatchTable table);

  void frame(int frame) override;
  void leaving(player::Leaving how) override;

  // A click on a prompt or picture clip of the pair: writes its slot and runs
  // validar while the pairs are open. True when the clip plays its own
  // animation (a prompt says its word), false when it keeps still. The
  // touched clip is the one its side's mark stands over while the pick waits.
  bool presionado(Side side, int pair, rt::DisplayObject* touched = nullptr);
  // A click on a clickable cloud: validar on the slots as they are while the
  // pairs are open. True when the cloud replays.
  bool cloudPresionado();
  // The pair rule; then `total`, and the page plays on once every pair is made.
  void validar();

  Phase phase() const { return phase_; }

 private:
  void setUp();
  void emptySlots();
  // Each mark over its side's waiting pick, or at rest when the slot is empty.
  void showHeld();
  void start(const std::string& name);
  rt::Clip* clip(const std::string& name) const;

  Phase phase_ = Phase::BeforeSetUp;
  std::weak_ptr<rt::DisplayObject> heldPrompt_, heldPicture_;
};

}  // namespace pair_match
