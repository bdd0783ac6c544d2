#pragma once
// The mouse chase: per round mice pop up one after another at random among
// four mouse clips, and the fourth hit of the round opens the round's
// question; its right answer's stars add 100 points and start the next round.
// The mice, options and stars are clip kinds of this folder
// (mouse_chase_clips.h); they reach the game through its fields and these
// operations on the main timeline:
//
//   goNewRaton   one more mouse, drawn at random (a mouse's frame 29)
//   cuentaClic   the page to the round's question once suma reaches 4
//
// Each round's mice stand on its chase frame only: the jump to the question
// takes them off the stage, so the chain of mice ends there and no hit
// reaches the page once its question is open.
#include <string>

#include "games/mouse_chase/mouse_chase_table.h"
#include "player/activity.h"
#include "runtime/random.h"

namespace mouse_chase {

inline constexpr const char* kKind = "mouseChase";

// The game's fields on the page's main timeline.
inline constexpr const char* kSuma = "suma";
inline constexpr const char* kGoPregunta = "goPregunta";
inline constexpr const char* kNextClic = "nextClic";
inline constexpr const char* kNumeroRand = "numeroRand";
inline constexpr const char* kPuntaje = "puntaje";
// The score's text field.
inline constexpr const char* kPuntajeJuego = "puntajeJuego";
inline constexpr int kMice = 4;
inline constexpr int kHitsToAsk = 4;

class MouseChaseGame : public player::TableEngine<Table> {
 public:
  MouseChaseGame(const player::ActivitySite& site, Table table);

  void frame(int frame) override;

  // floor(r × (max − min + 1)) + min for a uniform r in [0, 1).
  int randomRango(int min, int max);
  void goNewRaton();
  void cuentaClic();

  // "raton" + n
  static std::string mouseName(int n) { return "raton" + std::to_string(n); }

 private:
  void roundStart(bool first);
  void chase(const Round& round);
  void startMouse(int n);

  // The application's random numbers; a page without them draws its own.
  rt::Random* random_;
  rt::Random own_;
};

}  // namespace mouse_chase
