// The mouse chase: the child hits the
// mice as they come up until the round's question opens, then touches its
// right option; on every third question a wrong one first.
// The listening child touches the option showing the word it heard.
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/scripted_child.h"

namespace child {
namespace {

// Touches the first shown option of that behaviour; false when none takes it.
bool touchOption(const Look& look, const char* behaviour) {
  for (rt::DisplayObject* o : withBehaviour(look.root, behaviour))
    if (shown(*o) && look.driver.click(o)) return true;
  return false;
}

class MouseChasePlay : public Play {
 public:
  explicit MouseChasePlay(const nlohmann::json& tables) {
    for (const auto& r : activityTable(tables).value("rounds", nlohmann::json::array())) {
      chases_.insert(r.value("chase", 0));
      stops_.insert(r.value("stop", 0));
    }
  }

  void frame(const Look& look, ScriptedChild& child) override {
    if (look.playing) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (chases_.count(look.frame)) {
      hitAMouse(look);
    } else if (stops_.count(look.frame) && look.frame != answered_) {
      answer(look, child);
    }
  }

 private:
  void hitAMouse(const Look& look) {
    for (rt::DisplayObject* o : withBehaviour(look.root, "mouseChase.mouse")) {
      rt::Clip* mouse = o->asClip();
      if (mouse && shown(*o) && mouse->currentFrame() >= paramsOf(*o).value("wire", 2) && look.driver.click(o)) {
        wait_ = 3;
        return;
      }
    }
  }
  void answer(const Look& look, ScriptedChild& child) {
    if (look.frame != question_) {
      question_ = look.frame;
      if (child.meetsQuestion() && touchOption(look, "mouseChase.wrongOption")) {
        child.countWrong();
        wait_ = 30;
        return;
      }
    }
    if (touchOption(look, "mouseChase.rightOption")) answered_ = look.frame;
  }

  std::set<int> chases_, stops_;
  int question_ = 0, answered_ = 0, wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeMouseChasePlay(const nlohmann::json& tables) { return std::make_unique<MouseChasePlay>(tables); }

// The mouse chase: it hits the mice as the knowing child does (that asks
// nothing) and answers each round's question.
std::unique_ptr<Play> listenMouseChasePlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "rounds"), "stop"),
                                      onMain({"mouseChase.rightOption", "mouseChase.wrongOption"}),
                                      makeMouseChasePlay(tables));
}

}  // namespace child
