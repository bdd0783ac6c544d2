// The click-driven activities: click-all, count-and-check and colouring.
// Each acts in small steps a few frames apart, as a child's clicks come.
#include <deque>
#include <functional>

#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

// A queue of clicks the child makes one every `gap` frames while the page
// stands still where the play wants it; refilled when it runs dry there.
class StepPlay : public Play {
 public:
  void frame(const Look& look, ScriptedChild& child) override {
    if (look.playing || !wants(look)) {
      steps_.clear();
      wait_ = 0;
      return;
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (steps_.empty()) {
      plan(look, child, steps_);
      wait_ = 2;
      if (steps_.empty()) wait_ = 48;
      return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(look);
    wait_ = gap;
  }

 protected:
  using Step = std::function<void(const Look&)>;
  virtual bool wants(const Look& look) const = 0;
  virtual void plan(const Look& look, ScriptedChild& child, std::deque<Step>& steps) = 0;
  static Step click(rt::DisplayObject* o) {
    return [o](const Look& look) {
      if (o && shown(*o)) look.driver.click(o);
    };
  }
  int gap = 4;

 private:
  std::deque<Step> steps_;
  int wait_ = 0;
};

// Click-all: at its wait, every object once.
class ClickAllPlay : public StepPlay {
 public:
  explicit ClickAllPlay(const nlohmann::json& tables) : wait_(activityTable(tables).value("wait", 0)) {}

 private:
  bool wants(const Look& look) const override { return look.frame == wait_; }
  void plan(const Look& look, ScriptedChild&, std::deque<Step>& steps) override {
    for (rt::DisplayObject* o : allWithBehaviour(look.root, "clickAll.object")) steps.push_back(click(o));
  }
  int wait_;
};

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

// Colouring: at its wait, each part of each drawing painted with the next
// colour of its palette, then the check.
class ColouringPlay : public StepPlay {
 public:
  explicit ColouringPlay(const nlohmann::json& tables) : wait_(activityTable(tables).value("waitFrame", 0)) { gap = 2; }

 private:
  bool wants(const Look& look) const override { return look.frame == wait_; }
  void plan(const Look& look, ScriptedChild&, std::deque<Step>& steps) override {
    for (rt::DisplayObject* d : allWithBehaviour(look.root, "colouring.drawing")) {
      rt::Container* drawing = d->asContainer();
      if (!drawing || !shown(*d)) continue;
      const nlohmann::json& p = paramsOf(*d);
      const nlohmann::json palette = p.value("palette", nlohmann::json::array());
      std::size_t colour = 0;
      for (const auto& part : p.value("parts", nlohmann::json::array())) {
        if (!palette.empty())
          steps.push_back(click(drawing->getChildByName(palette[colour++ % palette.size()][0].get<std::string>())));
        steps.push_back(click(drawing->getChildByName(part.get<std::string>())));
      }
    }
    for (rt::DisplayObject* check : allWithBehaviour(look.root, "colouring.check")) steps.push_back(click(check));
  }
  int wait_;
};

}  // namespace

std::unique_ptr<Play> makeClickAllPlay(const nlohmann::json& tables) { return std::make_unique<ClickAllPlay>(tables); }
std::unique_ptr<Play> makeCountCheckPlay(const nlohmann::json& tables) { return std::make_unique<CountCheckPlay>(tables); }
std::unique_ptr<Play> makeColouringPlay(const nlohmann::json& tables) { return std::make_unique<ColouringPlay>(tables); }

}  // namespace child
