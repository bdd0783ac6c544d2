#pragma once
// The click hunt: per round the child clicks the characters standing on the
// page, and 8 counted clicks within a 30-second try open the round's
// question; a try that runs out plays the retry segment into a new try, the
// clicks already counted kept. The right answer's question clip adds a star
// and sends the page on to the next round, or after four stars to "final".
//
// Each try has two checks on the page's per-frame event, the count check
// ("mover1a" .. "mover4b") and, after it, the clock check ("showClock1a" ..
// "showClock4b"). They live only while the page stands on their try's wait
// frame: leaving it by any road (eight clicks, the timeout, play after pause)
// removes both, and a try attaching its checks first removes any still there,
// so no stale check sends a finished round back to its retry segment.
//
// The characters and question clips are clip kinds of this folder
// (click_hunt_clips.h); they reach the game through its fields and, by name
// on the main timeline, comprobarEstrellas and comprobarVariables1..4.
#include <cstdint>
#include <string>
#include <vector>

#include "games/click_hunt/click_hunt_table.h"
#include "player/activity.h"
#include "runtime/lifetime.h"

namespace click_hunt {

inline constexpr const char* kKind = "clickHunt";

// The game's fields on the page's main timeline.
inline constexpr const char* kCorrecta = "correcta";
inline constexpr const char* kArrayLabels = "arrayLabels";
inline constexpr const char* kNextLabel = "nextLabel";
inline constexpr const char* kNumEstrellas = "num_estrellas";
inline constexpr const char* kTotalEstrellas = "total_estrellas";
inline std::string preguntaField(int round) { return "pregunta" + std::to_string(round); }
// Try 0 is a round's first try ("a"), try 1 its retry ("b").
inline std::string tryName(int round, int attempt) { return std::to_string(round) + (attempt == 0 ? "a" : "b"); }
inline std::string startTimeField(int round, int attempt) { return "startTime" + tryName(round, attempt); }
inline std::string countCheck(int round, int attempt) { return "mover" + tryName(round, attempt); }
inline std::string clockCheck(int round, int attempt) { return "showClock" + tryName(round, attempt); }

inline constexpr int kClicksToAsk = 8;
inline constexpr int kTrySeconds = 30;

class ClickHuntGame : public player::TableEngine<Table> {
 public:
  ClickHuntGame(const player::ActivitySite& site, Table table);

  void frame(int frame) override;
  void leaving(player::Leaving) override { life_.end(); }

  void comprobarEstrellas();
  void comprobarVariables(int round);

  const std::vector<int>& numEstrellas() const { return numEstrellas_; }
  // The checks on the page's per-frame event now, in the order they run.
  std::vector<std::string> attachedChecks() const;
  // Whole seconds of a try's clock reading, a 32-bit difference as the clock check takes it.
  static std::int64_t elapsedSeconds(std::int32_t now, std::int32_t start);

 private:
  void setUp();
  void roundStart(int round);
  void attach(int round, int attempt);
  void detach();
  void runCount(int round, int attempt);
  void runClock(int round, int attempt);
  // Whether the page still stands on the try's wait frame; if not, its checks go.
  bool standsOnTry(int round, int attempt);
  std::int32_t clockReading() const;

  std::vector<int> numEstrellas_;
  // The try whose checks are attached (round from 1), or none.
  int attachedRound_ = 0, attachedAttempt_ = 0;
  // The checks on the page end with the game.
  rt::Lifetime life_;
};

}  // namespace click_hunt
