// Pick-one pages: at each question's wait the child touches a right answer
// (on every third question a wrong one first); the listening child touches
// the answer showing the word it heard.
#include <set>
#include <string>

#include "tests/child/choice_play.h"
#include "tests/child/listening.h"

namespace child {

std::unique_ptr<Play> makePickOnePlay(const nlohmann::json& tables) {
  const nlohmann::json questions = activityTable(tables).value("questions", nlohmann::json::array());
  std::set<std::string> labels;
  for (const auto& q : questions)
    if (q.contains("label")) labels.insert(q.value("label", ""));
  return std::make_unique<ChoicePlay>(framesOf(questions, "wait"), "kit.answer", answerJudge(labels));
}

std::unique_ptr<Play> listenPickOnePlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "questions"), "wait"), deep({"kit.answer"}));
}

}  // namespace child
