// The star quiz: at each stop the child touches the picture that raises the
// round's flag (on every third question one that replays the question first);
// the listening child touches the picture of the word it heard.
#include "tests/child/choice_play.h"
#include "tests/child/listening.h"

namespace child {

// The star quiz's right picture raises its round's flag; a wrong one replays the question.
std::unique_ptr<Play> makeStarQuizPlay(const nlohmann::json& tables) {
  return std::make_unique<ChoicePlay>(framesOf(activityTable(tables).value("stops", nlohmann::json::array()), ""),
                                      "starQuiz.picture", [](const nlohmann::json& p) {
                                        if (p.contains("flag")) return Verdict::Right;
                                        return p.contains("replay") ? Verdict::Wrong : Verdict::Unknown;
                                      });
}

std::unique_ptr<Play> listenStarQuizPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "stops"), ""), deep({"starQuiz.picture"}));
}

}  // namespace child
