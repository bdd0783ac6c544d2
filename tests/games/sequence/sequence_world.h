#pragma once
// The page test host with the sequence game registered, on the real L4P8 page.
#include <string>
#include <vector>

#include "games/sequence/register.h"
#include "games/sequence/sequence_game.h"
#include "runtime/clip.h"
#include "tests/player/page_world.h"

namespace sequencetest {

struct RoundFrames {
  std::string clip;
  int start, stop, turn;
};
inline const std::vector<RoundFrames> kRounds{{"rose01", 530, 554, 42},  {"rose02", 555, 579, 68},
                                              {"rose03", 580, 603, 96},  {"rose04", 604, 629, 153},
                                              {"rose05", 630, 654, 181}, {"rose06", 655, 675, 172}};
// The presses every round asks for, its first K for round K.
inline const std::vector<std::string> kSequence{"boton6", "boton2", "boton3", "boton5", "boton4", "boton5"};
inline constexpr int kReport = 817;
inline constexpr int kRightActs = 48;  // frames from a right-answer start to its star
inline constexpr int kWrongActs = 58;  // frames from a wrong-answer start to the show again

class World : public playertest::World {
 public:
  explicit World(std::string contentDir = playertest::realContentDir()) : playertest::World(std::move(contentDir)) {
    sequence::registerKind(registry, activities, ctx);
  }
  bool openGame() { return open("U1/L4P8"); }
  sequence::SequenceGame* game() const {
    return page() ? dynamic_cast<sequence::SequenceGame*>(page()->activity()) : nullptr;
  }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  // Round K's clip (K from 1) on the page now, or nullptr.
  rt::Clip* roundClip(int k) const { return clip(kRounds[k - 1].clip); }
  // Steps until round K's clip stands on its step frame `step` (1: the child's turn begins).
  bool awaitStep(int k, int step = 1, int limit = 1000) {
    const int target = kRounds[k - 1].turn + step;
    for (int i = 0; i < limit && frameOf(kRounds[k - 1].clip) != target; ++i) this->step();
    return frameOf(kRounds[k - 1].clip) == target;
  }
  bool press(int k, const std::string& button) { return click(kRounds[k - 1].clip + "." + button); }
  // Presses round K's K buttons in order from its turn on.
  bool pressRound(int k) {
    if (!awaitStep(k)) return false;
    for (int s = 0; s < k; ++s)
      if (!press(k, kSequence[s])) return false;
    return true;
  }
};

}  // namespace sequencetest
