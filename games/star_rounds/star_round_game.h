#pragma once
// The part of the card pick and sequence games that their shared right-answer
// clip reaches: the round labels, the star count (`suma_estrellas`, no value
// until the game sets it) and `extrellas`, which shows the count on the meter.
// The right-answer clip (kind "starRounds.rightAnswer", class mensajeok_mc_99
// in the packages) rests on frame 1 and, started from frame 2, counts the
// star at its acting frame: suma_estrellas + 1, extrellas, then the page goes
// to nextLabel and plays; the clip plays on, wraps and rests on frame 1 again.
//   params: { "at": 50 }
#include <optional>
#include <string>

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"
#include "runtime/behaviour_registry.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace starrounds {

inline constexpr const char* kRightAnswer = "starRounds.rightAnswer";
inline constexpr int kRoundStars = 6;

class StarRoundGame : public player::Activity {
 public:
  explicit StarRoundGame(const player::ActivitySite& site);

  const RoundLabels& labels() const { return labels_; }
  std::optional<int> sumaEstrellas() const { return suma_; }
  void setSumaEstrellas(std::optional<int> n) { suma_ = n; }
  // Shows the count on the meter (1..6: frame count + 1); any other count leaves it.
  void extrellas();
  // The right-answer clip's acting frame: a star more, shown, and the page on to nextLabel.
  void countStar();

  // The game of the page the clip stands on, or nullptr.
  static StarRoundGame* of(const rt::DisplayObject& clip);

 protected:
  // The instance name of the page's star meter.
  void setMeter(std::string meter) { meter_ = std::move(meter); }
  void startGame(std::vector<std::string> arrayLabels);
  // The right-answer clip has counted the current round's star, before the page moves on.
  virtual void starCounted() {}
  rt::Clip& main_;
  RoundLabels labels_;
  std::optional<int> suma_;  // no value until the game starts: a count then stays without one

 private:
  std::string meter_;
};

void registerRightAnswer(rt::BehaviourRegistry& registry);

}  // namespace starrounds
