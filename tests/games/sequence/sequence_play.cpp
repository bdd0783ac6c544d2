// The sequence game: at each round's stop, once the round clip gives the
// child the turn, its expected buttons in order, a step at a time; on every
// third round a wrong button first, which shows the round again.
#include <set>

#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

class SequencePlay : public Play {
 public:
  explicit SequencePlay(const nlohmann::json& tables) {
    for (const auto& r : activityTable(tables).value("rounds", nlohmann::json::array())) stops_.insert(r.value("stop", 0));
  }

  void frame(const Look& look, ScriptedChild& child) override {
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (look.playing || !stops_.count(look.frame)) return;
    for (rt::DisplayObject* o : withBehaviour(look.root, "sequence.round")) {
      rt::Clip* clip = o->asClip();
      if (!clip || !shown(*o) || clip->isPlaying() || done_.count(o->name)) continue;
      const nlohmann::json& p = paramsOf(*o);
      const auto expected = p.value("expected", std::vector<std::string>{});
      const int step = clip->currentFrame() - p.value("turn", 0);
      if (step < 1 || step > static_cast<int>(expected.size())) continue;
      std::string button = expected[static_cast<std::size_t>(step - 1)];
      if (met_.insert(o->name).second) wrongFirst_ = child.meetsQuestion();
      if (wrongFirst_ && step == 1) {
        for (const auto& b : p.value("buttons", std::vector<std::string>{}))
          if (b != button) {
            button = b;
            break;
          }
        wrongFirst_ = false;
        child.countWrong();
      } else if (step == static_cast<int>(expected.size())) {
        done_.insert(o->name);
      }
      if (rt::DisplayObject* b = clip->getChildByName(button)) look.driver.click(b);
      wait_ = 4;
      return;
    }
  }

 private:
  std::set<int> stops_;
  std::set<std::string> met_, done_;
  bool wrongFirst_ = false;
  int wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeSequencePlay(const nlohmann::json& tables) { return std::make_unique<SequencePlay>(tables); }

}  // namespace child
