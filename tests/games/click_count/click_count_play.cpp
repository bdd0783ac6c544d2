// The click-count game: at each round's click stop the child clicks the figure
// every few frames until the question opens; once the question waits at its
// stop it touches the right option (on every third question a wrong one first).
// The listening child touches the option showing the word it heard.
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/scripted_child.h"

namespace child {
namespace {

class ClickCountPlay : public Play {
 public:
  explicit ClickCountPlay(const nlohmann::json& tables) {
    for (const auto& r : activityTable(tables).value("rounds", nlohmann::json::array())) {
      clickStops_.insert(r.value("clickStop", 0));
      waits_.insert(r.value("wait", 0));
    }
  }

  void frame(const Look& look, ScriptedChild& child) override {
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (clickStops_.count(look.frame) && !look.playing) {
      for (rt::DisplayObject* o : withBehaviour(look.root, "clickCount.figure"))
        if (shown(*o) && look.driver.click(o)) wait_ = 2;
    } else if (waits_.count(look.frame)) {
      answer(look, child);
    }
  }

 private:
  // The open question, when it stands on its stop frame asking.
  static rt::Clip* asking(const Look& look) {
    for (rt::DisplayObject* o : withBehaviour(look.root, "clickCount.question")) {
      rt::Clip* q = o->asClip();
      if (q && shown(*o) && !q->isPlaying() && q->currentFrame() == paramsOf(*o).value("stop", 0)) return q;
    }
    return nullptr;
  }
  static bool touch(const Look& look, rt::Clip& question, const std::string& label) {
    for (rt::DisplayObject* o : allWithBehaviour(question, "kit.questionOption"))
      if (o->parent() == &question && paramsOf(*o).value("label", "") == label && shown(*o) && look.driver.click(o))
        return true;
    return false;
  }
  void answer(const Look& look, ScriptedChild& child) {
    rt::Clip* q = asking(look);
    if (!q) return;
    if (look.frame != question_) {
      question_ = look.frame;
      if (child.meetsQuestion() && touch(look, *q, "mal")) {
        child.countWrong();
        wait_ = 5;
        return;
      }
    }
    if (touch(look, *q, "bien")) wait_ = 5;
  }

  std::set<int> clickStops_, waits_;
  int question_ = 0, wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeClickCountPlay(const nlohmann::json& tables) { return std::make_unique<ClickCountPlay>(tables); }

// The click count: it clicks the figure as the knowing child does and, once
// the round's question stands asking, touches the option it heard.
std::unique_ptr<Play> listenClickCountPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(
      framesOf(listOf(tables, "rounds"), "wait"),
      [](const Look& look) {
        std::vector<rt::DisplayObject*> out;
        for (rt::DisplayObject* o : withBehaviour(look.root, "clickCount.question")) {
          rt::Clip* q = o->asClip();
          if (!q || !shown(*o) || q->isPlaying() || q->currentFrame() != paramsOf(*o).value("stop", 0)) continue;
          for (rt::DisplayObject* option : allWithBehaviour(*q, "kit.questionOption"))
            if (option->parent() == q) out.push_back(option);
        }
        return out;
      },
      makeClickCountPlay(tables), true);
}

}  // namespace child
