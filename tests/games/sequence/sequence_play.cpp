// The sequence game: at each round's stop, once the round clip gives the
// child the turn, its expected buttons in order, a step at a time; on every
// third round a wrong button first, which shows the round again.
// The listening child presses the buttons showing the words it heard Rose
// press, in that order.
#include <map>
#include <set>

#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/vocabulary.h"
#include "tests/child/ears.h"
#include "tests/child/listening.h"
#include "tests/child/scripted_child.h"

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

// The sequence game: Rose presses buttons, each saying its word; at the
// child's turn it presses the buttons showing the words heard, in order.
class ListenSequencePlay : public Play {
 public:
  explicit ListenSequencePlay(const nlohmann::json& tables) {
    for (const auto& r : activityTable(tables).value("rounds", nlohmann::json::array())) stops_.insert(r.value("stop", 0));
  }

  void frame(const Look& look, ScriptedChild& child) override {
    // A round is heard from the step its clip (re)started: Rose's first
    // press sounds in that step, heard before the child looks again.
    for (rt::DisplayObject* o : withBehaviour(look.root, "sequence.round")) {
      rt::Clip* clip = o->asClip();
      if (!clip || !shown(*o)) continue;
      const int at = clip->currentFrame();
      if (met_.insert(o).second || at == 1 || at < last_[o]) {
        from_[o] = before_;
        until_.erase(o);
        if (pressed_.first == o) pressed_ = {nullptr, 0};
      }
      last_[o] = at;
    }
    before_ = child.ears()->heard().size();
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (look.playing || !stops_.count(look.frame)) return;
    for (rt::DisplayObject* o : withBehaviour(look.root, "sequence.round")) {
      rt::Clip* clip = o->asClip();
      if (!clip || !shown(*o) || clip->isPlaying()) continue;
      const nlohmann::json& p = paramsOf(*o);
      const int step = clip->currentFrame() - p.value("turn", 0);
      if (step < 1) continue;
      // Only Rose's presses count, not the child's own.
      if (!until_.count(o)) until_[o] = child.ears()->heard().size();
      if (pressed_ == std::make_pair(o, step)) {
        if (++still_ > 120) child.lost("round at frame " + std::to_string(look.frame) + ": pressed at step " +
                                       std::to_string(step) + " and the round did not go on");
        return;
      }
      std::vector<rt::DisplayObject*> buttons;
      for (const auto& b : p.value("buttons", std::vector<std::string>{}))
        if (rt::Container* c = clip->asContainer()) buttons.push_back(c->getChildByName(b));
      const std::vector<Seen> seen = seenOf(look.root, buttons);
      // What Rose's presses said, in order: the lines naming one button.
      std::vector<rt::DisplayObject*> order;
      std::vector<std::string> lines;
      const auto& heard = child.ears()->heard();
      for (std::size_t i = from_[o]; i < until_[o]; ++i) {
        if (heard[i].movie != look.movie.path() || heard[i].says.empty()) continue;
        lines.push_back(heard[i].says);
        if (Choice c = choose(heard[i].says, seen, *child.words()); c.option) order.push_back(c.option);
      }
      if (step > static_cast<int>(order.size())) {
        child.lost("round at frame " + std::to_string(look.frame) + ": at step " + std::to_string(step) + " " +
                   heardAndSeen(lines, seen));
        return;
      }
      look.driver.click(order[static_cast<std::size_t>(step - 1)]);
      pressed_ = {o, step};
      still_ = 0;
      wait_ = 4;
      return;
    }
  }

 private:
  std::set<int> stops_;
  std::set<rt::DisplayObject*> met_;
  std::map<rt::DisplayObject*, std::size_t> from_;
  std::map<rt::DisplayObject*, int> last_;
  std::map<rt::DisplayObject*, std::size_t> until_;
  std::pair<rt::DisplayObject*, int> pressed_{nullptr, 0};
  int still_ = 0;
  std::size_t before_ = 0;
  int wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeSequencePlay(const nlohmann::json& tables) { return std::make_unique<SequencePlay>(tables); }

std::unique_ptr<Play> listenSequencePlay(const nlohmann::json& t) { return std::make_unique<ListenSequencePlay>(t); }

}  // namespace child
