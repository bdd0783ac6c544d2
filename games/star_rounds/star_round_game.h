#pragma once
// The engines of the star-round games share two layers.
//
// StarRoundGame, every star-round game (star quiz, card pick, sequence): the
// page's main timeline, the round labels (arrayLabels, nextLabel) and the
// star meter, whose frame k+1 shows k stars, of a game of so many rounds.
//
// StarCountGame, the games whose shared right-answer clip counts the stars
// (card pick, sequence): the star count (`suma_estrellas`, no value until the
// game sets it) and `extrellas`, which shows the count on the meter, by name
// on the page's timeline. The right-answer clip (kind
// "starRounds.rightAnswer", class mensajeok_mc_99 in the packages) rests on
// frame 1 and, started from frame 2, counts the star at its acting frame:
// suma_estrellas + 1, extrellas, then the page goes to nextLabel and plays;
// the clip plays on, wraps and rests on frame 1 again.
//   params: { "at": 50 }
#include <optional>
#include <string>

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace star_rounds {

inline constexpr const char* kRightAnswer = "starRounds.rightAnswer";
inline constexpr int kRoundStars = 6;

class StarRoundGame : public player::Engine {
 public:
  explicit StarRoundGame(const player::ActivitySite& site);

  const RoundLabels& labels() const { return labels_; }

 protected:
  // The instance name of the page's star meter, and the game's rounds: the meter shows 1 to that many stars.
  void setMeter(std::string meter, int rounds = kRoundStars) {
    meter_ = std::move(meter);
    rounds_ = rounds;
  }
  // The meter shows the stars (1..rounds); any other count leaves it where it is.
  void showStars(int stars);
  RoundLabels labels_;

 private:
  std::string meter_;
  int rounds_ = kRoundStars;
};

class StarCountGame : public StarRoundGame {
 public:
  explicit StarCountGame(const player::ActivitySite& site);

  std::optional<int> sumaEstrellas() const { return suma_; }
  void setSumaEstrellas(std::optional<int> n) { suma_ = n; }
  // Shows the count on the meter (1..6: frame count + 1); any other count leaves it.
  void extrellas();
  // The right-answer clip's acting frame: a star more, shown, and the page on to nextLabel.
  void countStar();

 protected:
  void startGame(std::vector<std::string> arrayLabels);
  // The right-answer clip has counted the current round's star, before the page moves on.
  virtual void starCounted() {}
  std::optional<int> suma_;  // no value until the game starts: a count then stays without one
};

void registerRightAnswer(rt::BehaviourRegistry& registry);

}  // namespace star_rounds
