// Count-and-check pages: the knowing child clicks as many items as the
// round's target, a click a few frames after the other; the listening child
// as many as the number it heard.
#include <string>
#include <vector>

#include "runtime/movie.h"
#include "runtime/vocabulary.h"
#include "tests/child/ears.h"
#include "tests/child/listening.h"
#include "tests/child/step_play.h"

namespace child {
namespace {

// Count-and-check: in each round, as many items as its target, then the
// check; on every third round one item short first, which asks it again.
class CountCheckPlay : public StepPlay {
 public:
  explicit CountCheckPlay(const nlohmann::json& tables) {
    const auto& t = activityTable(tables);
    button_ = t.value("checkButton", "");
    closing_ = t.value("closing", 0);
    for (const auto& r : t.value("rounds", nlohmann::json::array()))
      rounds_.push_back({r.value("start", 0), r.value("attach", 0), r.value("target", 0)});
  }

 private:
  struct Round {
    int start, attach, target;
  };
  int roundAt(int frame) const {
    for (std::size_t k = 0; k < rounds_.size(); ++k) {
      int end = k + 1 < rounds_.size() ? rounds_[k + 1].start : closing_;
      if (frame >= rounds_[k].attach && frame < end) return static_cast<int>(k);
    }
    return -1;
  }
  bool wants(const Look& look) const override { return roundAt(look.frame) >= 0; }
  void plan(const Look& look, ScriptedChild& child, std::deque<Step>& steps) override {
    int k = roundAt(look.frame);
    int count = rounds_[static_cast<std::size_t>(k)].target;
    if (k != round_) {
      round_ = k;
      if (child.meetsQuestion() && count > 1) {
        --count;
        child.countWrong();
      }
    }
    for (rt::DisplayObject* item : allWithBehaviour(look.root, "countCheck.item")) {
      if (count == 0) break;
      rt::Clip* clip = item->asClip();
      if (!shown(*item) || (clip && clip->currentFrame() != 1)) continue;
      steps.push_back(click(item));
      --count;
    }
    steps.push_back(click(look.root.find(button_)));
  }
  std::string button_;
  int closing_ = 0, round_ = -1;
  std::vector<Round> rounds_;
};

// Count and check: in each round as many items as the number it heard, then
// the check.
class ListenCountCheckPlay : public Play {
 public:
  explicit ListenCountCheckPlay(const nlohmann::json& tables) {
    const auto& t = activityTable(tables);
    button_ = t.value("checkButton", "");
    closing_ = t.value("closing", 0);
    for (const auto& r : t.value("rounds", nlohmann::json::array())) rounds_.push_back({r.value("start", 0), r.value("attach", 0)});
  }

  void frame(const Look& look, ScriptedChild& child) override {
    const int k = roundAt(look.frame);
    if (look.playing || k < 0) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (k != round_) {
      round_ = k;
      count_ = heardNumber(look, child);
      if (count_ < 0) return;
    }
    if (count_ > 0) {
      for (rt::DisplayObject* item : allWithBehaviour(look.root, "countCheck.item")) {
        rt::Clip* clip = item->asClip();
        if (!shown(*item) || (clip && clip->currentFrame() != 1)) continue;
        look.driver.click(item);
        --count_;
        wait_ = 4;
        return;
      }
    }
    look.driver.click(look.root.find(button_));
    count_ = 0;
    wait_ = 48;
  }

 private:
  struct Round {
    int start, attach;
  };
  int roundAt(int frame) const {
    for (std::size_t k = 0; k < rounds_.size(); ++k) {
      int end = k + 1 < rounds_.size() ? rounds_[k + 1].start : closing_;
      if (frame >= rounds_[k].attach && frame < end) return static_cast<int>(k);
    }
    return -1;
  }
  // The number the newest line of the round says, 1 to 10.
  int heardNumber(const Look& look, ScriptedChild& child) {
    static const char* numbers[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    const auto& heard = child.ears()->heard();
    std::vector<std::string> lines;
    for (const auto& h : heard)
      if (h.movie == look.movie.path() && h.frame >= rounds_[static_cast<std::size_t>(round_)].start) lines.push_back(h.says);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
      for (int n = 10; n >= 1; --n)
        if (const rt::Word* w = child.words()->find(numbers[n - 1]); w && says(*line, w->english)) return n;
    child.lost("round " + std::to_string(round_ + 1) + ": no number heard; " + heardAndSeen(lines, {}));
    return -1;
  }
  std::string button_;
  int closing_ = 0, round_ = -1, count_ = 0, wait_ = 0;
  std::vector<Round> rounds_;
};

}  // namespace

std::unique_ptr<Play> makeCountCheckPlay(const nlohmann::json& tables) { return std::make_unique<CountCheckPlay>(tables); }

std::unique_ptr<Play> listenCountCheckPlay(const nlohmann::json& t) { return std::make_unique<ListenCountCheckPlay>(t); }

}  // namespace child
