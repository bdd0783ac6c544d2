// Pick-one pages: at each question's wait the child touches a right option.
// Which option is right is read from the options' own params: a touch that
// asks a question again, or leads to a "mal" label or clip, is wrong; one that
// leads to a "bien" label or clip, or on through the page's goOn, is right.
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class PickOnePlay : public StopPlay {
 public:
  explicit PickOnePlay(const nlohmann::json& tables) {
    for (const auto& q : tables["activityTable"].value("questions", nlohmann::json::array())) {
      waits_.insert(q.value("wait", 0));
      labels_.insert(q.value("label", ""));
    }
  }

 private:
  enum class Verdict { Right, Wrong, Unknown };
  Verdict verdictOf(const nlohmann::json& p) const {
    std::string label = p.value("label", ""), start = p.value("start", ""), from = p.value("labelFrom", "");
    if (labels_.count(label) || startsWith(label, "mal") || startsWith(start, "mal") || from == "nextMal")
      return Verdict::Wrong;
    if (startsWith(label, "bien") || startsWith(start, "bien") || from == "nextBien" || p.value("via", "") == "goOn")
      return Verdict::Right;
    return Verdict::Unknown;
  }
  bool touch(const Look& look, Verdict want) {
    for (rt::DisplayObject* o : withBehaviour(look.root, "kit.answer"))
      if (shown(*o) && verdictOf(paramsOf(*o)) == want && look.driver.click(o)) return true;
    return false;
  }
  bool isStop(int frame) const override { return waits_.count(frame) > 0; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    if (look.frame != question_) {
      question_ = look.frame;
      wrongFirst_ = child.meetsQuestion();
    }
    if (wrongFirst_) {
      wrongFirst_ = false;
      if (touch(look, Verdict::Wrong)) {
        child.countWrong();
        return true;
      }
    }
    return touch(look, Verdict::Right);
  }

  std::set<int> waits_;
  std::set<std::string> labels_;
  int question_ = 0;
  bool wrongFirst_ = false;
};

}  // namespace

std::unique_ptr<Play> makePickOnePlay(const nlohmann::json& tables) { return std::make_unique<PickOnePlay>(tables); }

}  // namespace child
