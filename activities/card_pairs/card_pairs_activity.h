#pragma once
// The card memory game: twelve cards face down, two of each of six words. The
// child turns two cards a try; the same word keeps both face up as a pair and
// earns a coin, different words turn both face down again after a delay. The
// sixth pair plays the page into its closing scene.
//
// activityTable: { "setUp": 531, "stop": 583,
//                  "cards": [ { "name": "listen_01_mc", "keyField": "par1_a" }, ... twelve ],
//                  "words": { "par1_a": "listen", "par1_b": "listen", ... } }
//
// Fields on the page's main timeline, from the set-up frame: the key fields,
// `carta1`, `carta2`, `movies`, `movie1`, `movie2`, `contadorCartas`,
// `monedas`, `bloqueaCartas` ("true" or "false"). The operations
// `validarCartas` (its argument "key,name"), `goMovie` (a card's name: turns
// it face down) and `cartaOK` (a card's name: matched) are also defined by
// name on the page's main timeline.
//
// A try holds at most two cards, counted at the click: a card takes a click
// only face down with its flip at rest, only from the set-up on, and only
// while fewer than two cards of the try are turning or turned; the try frees
// them when it is judged a pair, or when the delay of a failed try ends.
#include <map>
#include <string>
#include <vector>

#include "activities/card_pairs/card_pairs_table.h"
#include "player/activity.h"

namespace card_pairs {

inline constexpr const char* kKind = "cardPairs";

class CardPairsActivity : public player::TableEngine<CardPairsTable> {
 public:
  CardPairsActivity(const player::ActivitySite& site, CardPairsTable table);

  void frame(int frame) override;
  void leaving(player::Leaving how) override;

  // A click on a card: true when its flip may start (and the card is counted in the try).
  bool cardPresionado(rt::Clip& card);
  // The key field of a card by its instance name ("" for none).
  std::string keyFieldOf(const std::string& name) const;

  void validarCartas(const std::string& key, const std::string& name);
  // The page's own goMovie: a card face down again, its flip playing "out".
  void turnFaceDown(const std::string& name);
  void cartaOK(const std::string& name);
  // The delay clip's frame 50: the failed try's cards face down, the try cleared, the overlay off.
  void delayEnded();

  bool open() const { return open_; }
  int cardsInTry() const { return inTry_; }

 private:
  rt::Clip* card(const std::string& name) const;
  rt::Clip* clip(const std::string& name) const;
  bool locked() const;

  bool open_ = false;
  int inTry_ = 0;
};

}  // namespace card_pairs
