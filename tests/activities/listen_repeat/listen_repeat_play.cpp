// Listen-and-repeat pages, played by the knowing and by the listening child.
#include "tests/child/choice_play.h"
#include "tests/child/listening.h"

namespace child {

// Listen and repeat: at each word's stop, the picture of the word said.
std::unique_ptr<Play> makeListenRepeatPlay(const nlohmann::json& tables) {
  return std::make_unique<ChoicePlay>(framesOf(activityTable(tables).value("words", nlohmann::json::array()), "stop"),
                                      "kit.answer", answerJudge({}));
}

// Listen and repeat: at each word's stop, the picture of the word it heard;
// its repeat clips ask nothing, so it leaves them.
std::unique_ptr<Play> listenListenRepeatPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "words"), "stop"), deep({"kit.answer"}));
}

}  // namespace child
