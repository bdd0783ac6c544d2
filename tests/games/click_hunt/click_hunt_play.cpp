// The click hunt: at each try's wait the child clicks the characters, one a
// few frames, until the question opens; at the question's wait it touches
// the right option, on every third question a wrong one first.
// The listening child touches the option showing the word it heard.
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/scripted_child.h"

namespace child {
namespace {

// The shown question option answering with that label, anywhere under the page.
rt::DisplayObject* optionFor(rt::Clip& root, const std::string& label) {
  for (rt::DisplayObject* o : allWithBehaviour(root, "kit.questionOption"))
    if (shown(*o) && paramsOf(*o).value("label", "") == label) return o;
  return nullptr;
}

class ClickHuntPlay : public Play {
 public:
  explicit ClickHuntPlay(const nlohmann::json& tables) {
    for (const auto& r : activityTable(tables).value("rounds", nlohmann::json::array())) {
      for (const auto& t : r.value("tries", nlohmann::json::array())) tries_.insert(t.get<int>());
      waits_.insert(r.value("wait", 0));
    }
  }

  void frame(const Look& look, ScriptedChild& child) override {
    if (look.playing) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (tries_.count(look.frame)) {
      auto characters = withBehaviour(look.root, "clickHunt.character");
      if (!characters.empty()) look.driver.click(characters[next_++ % characters.size()]);
      wait_ = 3;
    } else if (waits_.count(look.frame) && look.frame != answered_) {
      if (look.frame != question_) {
        question_ = look.frame;
        if (child.meetsQuestion())
          if (rt::DisplayObject* wrong = optionFor(look.root, "mal"); wrong && look.driver.click(wrong)) {
            child.countWrong();
            wait_ = 60;
            return;
          }
      }
      if (rt::DisplayObject* right = optionFor(look.root, "bien"); right && look.driver.click(right)) answered_ = look.frame;
    }
  }

 private:
  std::set<int> tries_, waits_;
  std::size_t next_ = 0;
  int question_ = 0, answered_ = 0, wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeClickHuntPlay(const nlohmann::json& tables) { return std::make_unique<ClickHuntPlay>(tables); }

// The click hunt: it clicks the characters as the knowing child does and
// answers each round's question.
std::unique_ptr<Play> listenClickHuntPlay(const nlohmann::json& tables) {
  std::set<int> waits;
  for (const auto& r : listOf(tables, "rounds")) waits.insert(r.value("wait", 0));
  return std::make_unique<ListenPlay>(waits, deep({"kit.questionOption"}), makeClickHuntPlay(tables));
}

}  // namespace child
