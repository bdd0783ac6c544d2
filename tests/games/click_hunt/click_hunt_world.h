#pragma once
// The page test host with the click hunt registered, on the real L7P10 page,
// its clock the test clock (set by hand across a try's 30 seconds).
#include <cstdint>
#include <string>
#include <vector>

#include "games/click_hunt/click_hunt_game.h"
#include "games/click_hunt/register.h"
#include "kit/clip_kinds.h"
#include "runtime/clip.h"
#include "runtime/fields.h"
#include "tests/player/page_world.h"

namespace clickhunttest {

struct RoundFrames {
  int start, tryA, tryB, wait;
  const char* question;
  const char* retry;
};
// The rounds' frames as the page's description gives them.
inline const std::vector<RoundFrames> kRounds{{620, 637, 653, 677, "pregunta1", "reload1b"},
                                              {678, 695, 711, 735, "pregunta2", "reload2b"},
                                              {736, 753, 769, 793, "pregunta3", "reload3b"},
                                              {794, 811, 827, 851, "pregunta4", "reload4b"}};
inline const std::vector<std::string> kQuestionClasses{"pregunta1_mc_164", "pregunta2_mc_170", "pregunta3_mc_174",
                                                       "pregunta4_mc_178"};
inline constexpr int kReport = 1000;

class World : public playertest::World {
 public:
  explicit World(std::string contentDir = playertest::realContentDir()) : playertest::World(std::move(contentDir)) {
    click_hunt::registerKind(registry, activities, ctx);
  }
  bool openPage() { return open("U1/L7P10"); }
  click_hunt::ClickHuntGame* game() const {
    return page() ? dynamic_cast<click_hunt::ClickHuntGame*>(page()->activity()) : nullptr;
  }
  rt::FieldStore& fields() const { return movie()->fields(); }
  double number(const std::string& field) const { return fields().number(field); }
  rt::Clip* character(int k) const { return clip("c" + std::to_string(k) + "_mc"); }
  // A click on character k; its reaction restarts from "in".
  bool hit(int k) { return character(k) && driver.click(character(k)); }
  // n clicks on character k, a frame apart (a reaction started over counts again).
  void hits(int k, int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(hit(k)) << "click " << i + 1;
      if (i + 1 < n) step();
    }
  }
  // The question clip on the stage now, or nullptr.
  rt::Clip* question() const {
    for (const auto& cls : kQuestionClasses)
      if (auto* o = driver.findByClass(cls); o && !o->destroyed()) return o->asClip();
    return nullptr;
  }
  // The question's option that sends it to the label ("bien" or "mal").
  rt::Clip* option(const std::string& label) const {
    rt::Clip* q = question();
    if (!q) return nullptr;
    for (const auto& c : q->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->behaviour == kit::kQuestionOption &&
          c->symbol()->params && c->symbol()->params->value("label", "") == label)
        return c->asClip();
    return nullptr;
  }
  int meter() const {
    rt::Clip* c = clip("premio_estrella_mc");
    return c ? c->currentFrame() : 0;
  }
  std::uint64_t now() { return driver.clock().nowMs(); }
  // The try's start reading as the game keeps it.
  std::uint64_t started(int round, int attempt) const {
    return static_cast<std::uint64_t>(number(click_hunt::startTimeField(round, attempt)));
  }
  // One tick with the clock at that many milliseconds after the try began.
  void tickAfter(int round, int attempt, std::uint64_t ms) { tickAt(started(round, attempt) + ms); }
  // Round N's eight clicks at its first try, then its right answer; on to the next round's start.
  void winRound(int n) {
    ASSERT_TRUE(stepTo(kRounds[n - 1].tryA)) << n;
    hits(1, 8);
    step();
    ASSERT_TRUE(stepTo(kRounds[n - 1].wait)) << n;
    ASSERT_TRUE(driver.click(option("bien"))) << n;
    for (int i = 0; i < 100 && frame() == kRounds[n - 1].wait; ++i) step();
  }
};

}  // namespace clickhunttest
