// The quizzes and the pretest: at each question's wait the child touches the
// picture its table names right; on every third question of the quiz it
// touches another one (a quiz takes one answer a question, so that is its
// answer), which still passes a quiz as the platform counts it.
// The listening child touches the picture of the word it heard.
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/plays.h"

namespace child {
namespace {

class QuizPlay : public StopPlay {
 public:
  explicit QuizPlay(const nlohmann::json& tables) : pictures_(tables.value("pictures", 4)) {
    int n = 0;
    for (const auto& q : tables.value("questions", nlohmann::json::array())) {
      waits_[q.value("wait", 0)] = {q.value("right", 1), ++n % 3 == 0};
    }
    patience = 400;
  }

 private:
  struct Question {
    int right;
    bool wrong;
  };
  bool isStop(int frame) const override { return waits_.count(frame) > 0; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    const Question& q = waits_.at(look.frame);
    int pick = q.right;
    if (q.wrong) {
      pick = q.right % pictures_ + 1;
      child.countWrong();
    }
    return look.driver.click(look.root.find("imagen" + std::to_string(pick)));
  }
  int pictures_;
  std::map<int, Question> waits_;
};

}  // namespace

std::unique_ptr<Play> makeQuizPlay(const nlohmann::json& tables) { return std::make_unique<QuizPlay>(tables); }

std::unique_ptr<Play> listenQuizPlay(const nlohmann::json& tables) {
  const int pictures = tables.value("pictures", 4);
  return std::make_unique<ListenPlay>(framesOf(tables.value("questions", nlohmann::json::array()), "wait"),
                                      [pictures](const Look& look) {
                                        std::vector<rt::DisplayObject*> out;
                                        for (int k = 1; k <= pictures; ++k)
                                          out.push_back(look.root.find("imagen" + std::to_string(k)));
                                        return out;
                                      });
}

}  // namespace child
