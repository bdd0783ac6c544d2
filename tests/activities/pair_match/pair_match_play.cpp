// The pair pages: the knowing child touches prompt K and picture K; the
// listening child asks each prompt, listens, and touches the picture of the
// word it heard.
#include <set>
#include <string>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"

namespace child {
namespace {

// A pair page waits at its stop (its table's demo frame on) for every pair:
// the child touches prompt K and picture K, and on every third pair a wrong
// picture first.
class PairMatchPlay : public StopPlay {
 public:
  explicit PairMatchPlay(const nlohmann::json& tables) {
    const auto& t = activityTable(tables);
    pairs_ = t.value("pairs", 0);
    stop_ = t.value("demo", 0) + 214;
  }

 private:
  bool isStop(int frame) const override { return frame == stop_; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    auto touch = [&](const std::string& name) { return look.driver.click(look.root.find(name)); };
    bool any = false;
    for (int k = 1; k <= pairs_; ++k) {
      std::string prompt = "pregunta" + std::to_string(k);
      if (child.meetsQuestion() && touch(prompt) && touch("btn" + std::to_string(k % pairs_ + 1) + "_mc"))
        child.countWrong();
      any = (touch(prompt) && touch("btn" + std::to_string(k) + "_mc")) || any;
    }
    return any;
  }
  int pairs_ = 0, stop_ = 0;
};

class ListenPairMatchPlay : public Play {
 public:
  explicit ListenPairMatchPlay(const nlohmann::json& tables) : stop_(activityTable(tables).value("demo", 0) + 214) {}

  void frame(const Look& look, ScriptedChild& child) override {
    question_.follow(look, child);
    if (look.playing || look.frame != stop_) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (!asked_) {
      for (rt::DisplayObject* p : withBehaviour(look.root, "pairMatch.prompt"))
        if (shown(*p) && !asked_before_.count(p)) {
          asked_ = p;
          asked_before_.insert(p);
          question_.answered(child);
          look.driver.click(p);
          listened_ = 0;
          return;
        }
      if (++idle_ > 240) child.lost("every prompt asked and answered, and the page still waits");
      return;
    }
    const std::vector<Seen> pictures = seenOf(look.root, allWithBehaviour(look.root, "pairMatch.picture"));
    const Choice c = question_.ask(look, child, pictures);
    if (!c.option) {
      if (++listened_ > 96)
        child.lost("prompt " + std::to_string(asked_before_.size()) + ": " + c.why + "; " +
                   heardAndSeen(question_.lines(look, child), pictures));
      return;
    }
    if (made_.insert(c.option).second) look.driver.click(c.option);
    asked_ = nullptr;
    idle_ = 0;
    wait_ = 12;
  }

 private:
  int stop_;
  Question question_;
  rt::DisplayObject* asked_ = nullptr;
  std::set<rt::DisplayObject*> asked_before_, made_;
  int wait_ = 0, listened_ = 0, idle_ = 0;
};

}  // namespace

std::unique_ptr<Play> makePairMatchPlay(const nlohmann::json& tables) { return std::make_unique<PairMatchPlay>(tables); }

std::unique_ptr<Play> listenPairMatchPlay(const nlohmann::json& t) { return std::make_unique<ListenPairMatchPlay>(t); }

}  // namespace child
