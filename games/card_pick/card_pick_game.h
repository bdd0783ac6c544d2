#pragma once
// The card pick game: per round a deal lays out the cards, a speaker says a
// word and the child touches the matching card; the shared right-answer clip
// counts the star and moves the page on. The cards, the deal, the wrong-answer
// clip and the clip that ends a round by itself are clip kinds of this folder
// (card_pick_clips.h); they reach the card lock `bloquearboton` through this
// engine (CardPickGame::of).
#include "games/card_pick/card_pick_table.h"
#include "games/star_rounds/star_round_game.h"

namespace card_pick {

inline constexpr const char* kKind = "cardPick";

class CardPickGame : public player::TableEngine<Table, star_rounds::StarCountGame> {
 public:
  CardPickGame(const player::ActivitySite& site, Table table);

  void frame(int frame) override;

  bool bloquearboton() const { return bloquearboton_; }
  void setBloquearboton(bool on) { bloquearboton_ = on; }
  // The round (from 1) whose start frame is the frame, or 0.
  int roundStartingAt(int frame) const;

 private:

  std::vector<int> starts_;  // each round's start frame (its label's)
  bool bloquearboton_ = false;
};

}  // namespace card_pick
