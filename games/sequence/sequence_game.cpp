/*
 * Runs the rounds from the frames of the main timeline. Reaching a round's start frame plays its
 * clip from frame 2 and lights Rose's turn; the clip then calls back to hand over the turn and
 * fill its slots. A press looks up its slot and steps the round clip on or starts the right or
 * wrong clip. Slots and wins are keyed by the round clip's instance name, which must match the
 * name in the table.
 */
#include "games/sequence/sequence_game.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "games/star_rounds/star_rounds.h"
#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace sequence {

using rt::TableReader;

SequenceGame::SequenceGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  setMeter(table_.meter);
  starts_.push_back(table_.start);
  // Entry k holds the start of round k + 1. The dereference relies on the table reader having
  // already looked up these labels on the page.
  for (std::size_t k = 1; k < table_.rounds.size(); ++k) starts_.push_back(*main_.frameOfLabel(table_.arrayLabels[k]));
  defineOperation("repetir", [this](const std::string& name) { repetir(name); });
}

rt::Clip* SequenceGame::clip(const std::string& name) const {
  return kit::clipOrSay(main_, name, "sequence");
}

void SequenceGame::setTurn(bool rose) {
  if (rt::Clip* c = clip(table_.turnRose)) c->gotoAndStop(rose ? 2 : 1);
  if (rt::Clip* c = clip(table_.turnYou)) c->gotoAndStop(rose ? 1 : 2);
}

void SequenceGame::frame(int f) {
  for (std::size_t k = 0; k < starts_.size(); ++k)
    if (starts_[k] == f) startRound(static_cast<int>(k) + 1);
  for (const Round& r : table_.rounds)
    if (r.stop == f) main_.stop();
}

void SequenceGame::startRound(int round) {
  // Round 1 also means a new game: a win kept from an earlier one would make its round clip refuse
  // presses.
  if (round == 1) {
    startGame(table_.arrayLabels);
    repeatMovies_.clear();
    for (const Round& r : table_.rounds) repeatMovies_.push_back(r.clip);
    won_.clear();
    slots_.clear();
  }
  labels_.enterRound(round);
  // The star is credited to this clip and the wrong-answer clip replays it, so it has to change
  // with the round.
  repeatMovie_ = table_.rounds[round - 1].clip;
  playFromStart(*repeatMovie_);
  setTurn(true);
}

void SequenceGame::repetir(const std::string& name) { playFromStart(name); }

void SequenceGame::playFromStart(const std::string& name) {
  if (rt::Clip* c = clip(name)) c->gotoAndPlay(2);
}

void SequenceGame::childsTurn() { setTurn(false); }

namespace {

// Gives the trailing digits: "boton12" becomes "12", a name of digits alone comes back whole, and
// a name without final digits gives an empty string.
std::string numberOf(const std::string& button) {
  std::size_t i = button.find_last_not_of("0123456789");
  return i == std::string::npos ? button : button.substr(i + 1);
}

}  // namespace

void SequenceGame::fillSlots(const std::string& roundClip, int step, const std::vector<std::string>& expected,
                             const std::vector<std::string>& buttons) {
  if (step < 1 || step > static_cast<int>(expected.size())) return;
  const bool last = step == static_cast<int>(expected.size());
  // In a two-step round, boton6 is named btn_pressA6 at step 1 and btn_pressB6 at step 2; in a
  // one-step round it is btn_press6.
  const std::string letter = expected.size() == 1 ? "" : std::string(1, static_cast<char>('A' + step - 1));
  auto& slots = slots_[roundClip];
  slots.clear();
  for (const std::string& b : buttons) {
    // With boton6 then boton2 expected, step 2 makes boton2 Right and boton6 Wrong, though boton6
    // was Next at step 1.
    Action a = b != expected[step - 1] ? Action::Wrong : last ? Action::Right : Action::Next;
    slots[b] = Slot{a, "btn_press" + letter + numberOf(b)};
  }
}

void SequenceGame::clearSlots(const std::string& roundClip) { slots_.erase(roundClip); }

std::optional<Slot> SequenceGame::slot(const std::string& roundClip, const std::string& button) const {
  auto r = slots_.find(roundClip);
  if (r == slots_.end()) return std::nullopt;
  auto b = r->second.find(button);
  if (b == r->second.end()) return std::nullopt;
  return b->second;
}

void SequenceGame::press(rt::Clip& roundClip, const std::string& button) {
  if (won(roundClip.name)) return;
  std::optional<Slot> s = slot(roundClip.name, button);
  // While the slots are empty a press does nothing at all, so the word stays silent too.
  if (!s) return;
  if (rt::Clip* words = clip(table_.words)) words->gotoAndPlay(button);
  switch (s->action) {
    // The next frame is the next step frame, whose script refills the slots.
    case Action::Next: roundClip.nextFrame(); break;
    case Action::Right: playFromStart(table_.right); break;
    case Action::Wrong: playFromStart(table_.wrong); break;
  }
}

void SequenceGame::starCounted() {
  // From here on press returns early for this clip, so another right press cannot start the
  // right-answer clip again.
  if (repeatMovie_) won_.insert(*repeatMovie_);
}

}  // namespace sequence
