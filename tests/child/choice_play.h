#pragma once
// The play of the pages whose questions are answered by touching one of
// several options (pick-one pages, the star quiz, the card pick game, the
// listen-and-repeat pages): at each of the table's stops the child touches a
// right option; on every third question a wrong one first. Which option is
// right is read from the options' own params, by the kind's judge.
#include <functional>
#include <set>
#include <string>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/scripted_child.h"

namespace child {

enum class Verdict { Right, Wrong, Unknown };
using Judge = std::function<Verdict(const nlohmann::json& params)>;

class ChoicePlay : public StopPlay {
 public:
  ChoicePlay(std::set<int> stops, std::string behaviour, Judge judge)
      : stops_(std::move(stops)), behaviour_(std::move(behaviour)), judge_(std::move(judge)) {}

 private:
  bool touch(const Look& look, Verdict want) {
    for (rt::DisplayObject* o : allWithBehaviour(look.root, behaviour_))
      if (shown(*o) && judge_(paramsOf(*o)) == want && look.driver.click(o)) return true;
    return false;
  }
  bool isStop(int frame) const override { return stops_.count(frame) > 0; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    return answerWrongFirstAtTimes(look, child, [&] { return touch(look, Verdict::Wrong); },
                                   [&] { return touch(look, Verdict::Right); });
  }

  std::set<int> stops_;
  std::string behaviour_;
  Judge judge_;
};

// A kit answer: a touch that asks a question again, or leads to a "mal"
// label or clip or the wrong-answer sound, is wrong; one that leads to a
// "bien" label or clip, on through the page's goOn, or lets the page play on
// from its stop, is right; and on a page whose questions have labels, so is
// a jump to any other label (the segment that goes on).
Judge answerJudge(std::set<std::string> questionLabels);

}  // namespace child
