/*
 * Runs the rounds from the page's timeline: a start frame plays the deal and unlocks the cards,
 * the deal wait frame holds the page, and the word frame holds it again and plays the speaker.
 */
#include "games/card_pick/card_pick_game.h"

#include <utility>

#include "kit/clip_helpers.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace card_pick {

using rt::TableReader;

CardPickGame::CardPickGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  setMeter(table_.meter);
  // The dereference relies on the label checks made when the table was read. Labels beyond the
  // rounds, such as the end label, get no start frame.
  for (std::size_t k = 0; k < table_.rounds.size(); ++k) starts_.push_back(*main_.frameOfLabel(table_.arrayLabels[k]));
}

int CardPickGame::roundStartingAt(int f) const {
  for (std::size_t k = 0; k < starts_.size(); ++k)
    if (starts_[k] == f) return static_cast<int>(k) + 1;
  return 0;
}

void CardPickGame::frame(int f) {
  if (f == table_.soundFrame) kit::playAt(main_, table_.soundClip, 2);
  // Rounds count from 1, so 0 means that no round starts here.
  if (int round = roundStartingAt(f)) {
    if (round == 1) {
      startGame(table_.arrayLabels);
      bloquearboton_ = false;
    }
    kit::playAt(main_, table_.deal, 2);
    labels_.enterRound(round);
    bloquearboton_ = false;
  }
  for (const Round& r : table_.rounds) {
    if (f == r.dealWait) main_.stop();
    if (f == r.word) {
      main_.stop();
      kit::playAt(main_, table_.speaker, 2);
    }
  }
}

}  // namespace card_pick
