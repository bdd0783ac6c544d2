#pragma once
// The star quiz: a talking head asks a question per round and the page waits
// on the round's stop frame until the round's right picture is touched; each
// won round adds a star to the meter. The pictures and the question replay
// clips are clip kinds of this folder (star_quiz_clips.h); they reach the
// game through its operations on the main timeline:
//
//   correcta<K>         the right picture of round K reached its flag frame
//   mover<N>a           the last round's check, run by its right picture
//   comprobarVariables  the star count
//
// Rounds 1..N-1 are checked by per-frame handlers of the main timeline
// ("mover<K>a"), installed at the round's stop frame, which remove themselves
// once they find their round won. The game's fields are this engine's: the
// flags hold no value until the game start frame.
#include <optional>
#include <string>
#include <vector>

#include "games/star_quiz/star_quiz_table.h"
#include "games/star_rounds/star_round_game.h"
#include "runtime/lifetime.h"

namespace star_quiz {

inline constexpr const char* kKind = "starQuiz";

class StarQuizGame : public player::TableEngine<Table, star_rounds::StarRoundGame> {
 public:
  StarQuizGame(const player::ActivitySite& site, Table table);

  void frame(int frame) override;
  void leaving(player::Leaving) override { life_.end(); }

  // Round K's flag (K from 1); no value before the game start frame.
  std::optional<int> correcta(int round) const;
  const std::vector<int>& numEstrellas() const { return numEstrellas_; }
  int totalEstrellas() const { return totalEstrellas_; }
  // Whether round K's per-frame check is installed on the main timeline.
  bool checkInstalled(int round) const;
  static std::string checkName(int round) { return "mover" + std::to_string(round) + "a"; }

  void setCorrecta(int round);
  void comprobarVariables();
  // The last round's check, run by its right picture.
  void moverLast();

 private:
  void start();
  void roundStop(int round);
  void installCheck(int round);
  void runCheck(int round);

  int endFrame_ = 0;  // the end label's frame: the closing segment
  std::vector<std::optional<int>> correcta_;
  std::vector<int> numEstrellas_;
  int totalEstrellas_ = 0;
  // The page has stood on the last round's stop frame since the game started:
  // a win of the last round before that waits for it, as every other round's does.
  bool lastStopReached_ = false;
  rt::Lifetime life_;
};

}  // namespace star_quiz
