#pragma once
// The runner game: a girl runs on a scrolling course, jumps at a press of the
// jump button, crashes into obstacles and collects coins, and at each gate of
// the course the page asks a spoken question. The game lives on the page's
// main timeline: its fields are the movie's (`bloquearTeclado`, `miFrame`,
// `vidas`, `contador`), its operations are defined on the page by name (the
// course and the clips call them), and its frame steps stand where the page's
// table says (runner_table.h). From the game start on the page's timeline
// stands still while the run goes on inside the course and runner clips; the
// watcher on the course moves the page to a question.
//
//   goTo(label)          the runner's state: "corre", "salta", "colision", or any look it holds
//   goAccion             the press of the jump button
//   goAccion2            its release: nothing
//   comprobarFotograma2  the watcher, on the course for every displayed frame
//   colision_monos       an obstacle touched the runner
#include <string>

#include "games/runner/runner_table.h"
#include "player/activity.h"
#include "runtime/lifetime.h"

namespace runner {

inline constexpr const char* kKind = "runner";

// The instances the game drives, placed on the page's main timeline.
inline constexpr const char* kCourse = "fondo_mc";
inline constexpr const char* kRunner = "clarice_mc";
inline constexpr const char* kJumpButton = "btn_saltar";
inline constexpr const char* kHitMeter = "vidas_mc";
inline constexpr const char* kCrashSound = "audio_colision_mc";
inline constexpr const char* kScoreText = "puntaje";
inline constexpr const char* kWatcher = "comprobarFotograma2";
// How far a crash throws the course on.
inline constexpr int kCrashSkip = 15;

class RunnerGame : public player::TableEngine<Table> {
 public:
  RunnerGame(const player::ActivitySite& site, Table table);

  void setup() override;
  void frame(int frame) override;
  void leaving(player::Leaving) override { life_.end(); }

  bool watching() const;

  void goTo(const std::string& label);
  void goAccion();
  void goAccion2() {}
  void comprobarFotograma2();
  void colision_monos();

 private:
  void startGame();
  void setupQuestion(int question);
  void waitQuestion();
  void resume();
  void endStep();
  void removeWatcher();
  rt::Clip* clip(const char* name) const;
  int miFrame() const;
  bool locked() const;

  rt::Lifetime life_;
};

}  // namespace runner
