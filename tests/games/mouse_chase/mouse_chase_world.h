#pragma once
// The page test host with the mouse chase registered, on the real L1P4 page,
// its draws from a seeded random source that a test can replay.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "games/mouse_chase/mouse_chase_clips.h"
#include "games/mouse_chase/mouse_chase_game.h"
#include "games/mouse_chase/register.h"
#include "runtime/clip.h"
#include "runtime/fields.h"
#include "runtime/random.h"
#include "runtime/text_field.h"
#include "tests/player/page_world.h"

namespace mousechasetest {

struct RoundFrames {
  int start, chase, question, stop;
  const char* next;
};
// The rounds as the page's description gives them.
inline const std::vector<RoundFrames> kRounds{
    {502, 506, 507, 516, "c2"}, {517, 521, 522, 531, "c3"}, {532, 536, 537, 546, "c4"},
    {547, 551, 552, 561, "c5"}, {562, 566, 567, 576, "c6"}, {577, 581, 582, 592, "c7"},
    {593, 597, 598, 607, "c8"}, {608, 612, 613, 623, "c9"}, {624, 628, 629, 638, "final_p4"}};
inline const std::vector<std::string> kRightClasses{
    "pregunta1_mc_93",      "pregunta2a_mc_106",    "pregunta3bien_mc_112", "pregunta4bien_mc_117", "pregunta5bien_mc_122",
    "pregunta6bien_mc_125", "pregunta7bien_mc_128", "pregunta8bien_mc_131", "pregunta9bienl_mc_134"};
inline constexpr const char* kWrongClass = "pregunta1b_mc_96";
inline constexpr int kReport = 740;
inline constexpr int kMouseWire = 11, kMouseNext = 29;

// The mouse numbers a random source of that seed draws, in order.
inline std::vector<int> drawsOf(std::uint64_t seed, int n) {
  rt::Random r(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<int>(std::floor(r.next() * 4)) + 1);
  return out;
}

class World : public playertest::World {
 public:
  explicit World(std::uint64_t seed = 7, std::string contentDir = playertest::realContentDir())
      : playertest::World(std::move(contentDir)), random(seed) {
    mouse_chase::registerKind(registry, activities, ctx);
    ctx.random = &random;
  }
  bool openPage() { return open("U1/L1P4"); }
  mouse_chase::MouseChaseGame* game() const {
    return page() ? dynamic_cast<mouse_chase::MouseChaseGame*>(page()->activity()) : nullptr;
  }
  rt::FieldStore& fields() const { return movie()->fields(); }
  double number(const char* field) const { return fields().number(field); }
  rt::Clip* mouse(int n) const { return clip(mouse_chase::MouseChaseGame::mouseName(n)); }
  // The mice on the stage now (raton1 to raton5).
  int miceOnStage() const {
    int n = 0;
    for (int k = 1; k <= 5; ++k) n += mouse(k) != nullptr;
    return n;
  }
  // A mouse up and wired (frames 11 to 40 of its first appearance), or 0.
  int hittableMouse() const {
    for (int k = 1; k <= 4; ++k)
      if (rt::Clip* m = mouse(k); m && m->currentFrame() >= kMouseWire) return k;
    return 0;
  }
  // Steps until a mouse can be hit; that mouse, or 0 when none comes.
  int waitForMouse(int limit = 400) {
    for (int i = 0; i < limit && !hittableMouse(); ++i) step();
    return hittableMouse();
  }
  bool hit(int n) { return mouse(n) && driver.click(mouse(n)); }
  std::string score() const {
    auto* t = root() ? root()->getChildByName(mouse_chase::kPuntajeJuego) : nullptr;
    return t && t->kind() == rt::Kind::Text ? static_cast<rt::TextField*>(t)->text() : "?";
  }
  // Question K's option of the right or the wrong class on the stage now.
  rt::Clip* option(int question, bool right) const {
    for (char which : {'a', 'b'}) {
      rt::Clip* c = clip(mouse_chase::optionName(question, which));
      if (c && (c->className() == kRightClasses[question - 1]) == right) return c;
    }
    return nullptr;
  }
  // Four hits on the mice as they come: the page jumps to the round's question.
  void chaseRound(int round) {
    ASSERT_TRUE(stepTo(kRounds[round - 1].chase)) << round;
    for (int hits = 0; hits < 4; ++hits) {
      int m = waitForMouse();
      ASSERT_NE(m, 0) << "round " << round;
      ASSERT_TRUE(hit(m)) << "round " << round;
    }
    ASSERT_EQ(frame(), kRounds[round - 1].question) << round;
  }
  // The round's right answer at its stop frame, then on to the next round's start.
  void answerRound(int round) {
    ASSERT_TRUE(stepTo(kRounds[round - 1].stop)) << round;
    ASSERT_TRUE(driver.click(option(round, true))) << round;
    for (int i = 0; i < 80 && frame() == kRounds[round - 1].stop; ++i) step();
  }

  rt::Random random;
};

}  // namespace mousechasetest
