/*
 * Runs the rounds from the page's frame numbers: a round's start clears the hit count, its chase
 * frame holds the page and starts a mouse, and its question frame stores where a right answer
 * leads. Between frames the mice drive it through two operations: one starts another mouse, the
 * other opens the question after four hits.
 */
#include "games/mouse_chase/mouse_chase_game.h"

#include <cmath>
#include <utility>

#include "kit/clip_helpers.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/text_field.h"
#include "runtime/value.h"

namespace mouse_chase {

MouseChaseGame::MouseChaseGame(const player::ActivitySite& site, Table table)
    : TableEngine(site, std::move(table)), random_(ctx_.random) {
  if (!random_) random_ = &own_;
  defineOperation("goNewRaton", [this](const std::string&) { goNewRaton(); });
  defineOperation("cuentaClic", [this](const std::string&) { cuentaClic(); });
}

void MouseChaseGame::frame(int f) {
  for (std::size_t k = 0; k < table_.rounds.size(); ++k) {
    const Round& round = table_.rounds[k];
    // The tests are separate, not a chain, so a frame that has two roles, even in different
    // rounds, gets both.
    if (f == round.start) roundStart(k == 0);
    if (f == round.chase) chase(round);
    if (f == round.questionFrame) fields_.setText(kNextClic, round.next);
    if (f == round.stop) main_.stop();
  }
}

void MouseChaseGame::roundStart(bool first) {
  if (first) {
    fields_.setText(kGoPregunta, "");
    fields_.setText(kNextClic, "");
    fields_.setNumber(kPuntaje, 0);
  }
  // Written only here: the last right answer's points show on no later frame.
  if (rt::TextField* shown = kit::textAt(main_, kPuntajeJuego))
    shown->setText(rt::formatNumber(fields_.number(kPuntaje)));
  else
    rt::debugLine(kPuntajeJuego, "the page shows no score text");
  fields_.setNumber(kSuma, 0);
}

void MouseChaseGame::chase(const Round& round) {
  main_.stop();
  // Set before a mouse starts, because cuentaClic jumps to this label.
  fields_.setText(kGoPregunta, round.question);
  int n = randomRango(1, kMice);
  fields_.setNumber(kNumeroRand, n);
  startMouse(n);
}

int MouseChaseGame::randomRango(int min, int max) {
  // For 1 to 4, a draw of 0.99 gives floor(3.96) + 1 = 4, and a draw of 0 gives 1.
  return static_cast<int>(std::floor(random_->next() * (max - min + 1))) + min;
}

// The draw may fall on a mouse that is still playing, which then starts over from frame 2.
void MouseChaseGame::goNewRaton() { startMouse(randomRango(1, kMice)); }

void MouseChaseGame::startMouse(int n) {
  rt::Clip* mouse = kit::clipAt(main_, mouseName(n));
  if (mouse) mouse->gotoAndPlay(2);
  else rt::debugLine(mouseName(n), "no such mouse on this frame");
}

void MouseChaseGame::cuentaClic() {
  if (fields_.number(kSuma) >= kHitsToAsk) main_.gotoAndPlay(fields_.text(kGoPregunta));
}

}  // namespace mouse_chase
