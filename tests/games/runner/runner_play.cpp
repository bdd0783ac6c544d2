// The runner pages: the child lets the run go on (without jumping, so it
// meets every obstacle) and at each question's wait step touches the right
// answer; on every third question a wrong one first.
// The listening child touches the answer showing the word it heard.
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/scripted_child.h"

namespace child {
namespace {

class RunnerPlay : public StopPlay {
 public:
  explicit RunnerPlay(const nlohmann::json& tables) {
    for (const auto& q : activityTable(tables).value("questions", nlohmann::json::array()))
      waits_.insert(q.value("wait", 0));
  }

 private:
  bool touch(const Look& look, const char* behaviour) {
    for (rt::DisplayObject* o : withBehaviour(look.root, behaviour))
      if (shown(*o) && look.driver.click(o)) return true;
    return false;
  }
  bool isStop(int frame) const override { return waits_.count(frame) > 0; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    return answerWrongFirstAtTimes(look, child, [&] { return touch(look, "runner.wrongAnswer"); },
                                   [&] { return touch(look, "runner.rightAnswer"); });
  }

  std::set<int> waits_;
};

}  // namespace

std::unique_ptr<Play> makeRunnerPlay(const nlohmann::json& tables) { return std::make_unique<RunnerPlay>(tables); }

// The runner: it lets the run go on and answers each question's wait step.
std::unique_ptr<Play> listenRunnerPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "questions"), "wait"),
                                      onMain({"runner.rightAnswer", "runner.wrongAnswer"}));
}

}  // namespace child
