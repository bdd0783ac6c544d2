// The card pick game: at each round the child touches the card showing the
// right answer's feedback (on every third round a wrong one first); the
// listening child touches the card of the word it heard.
#include <string>

#include "tests/child/choice_play.h"
#include "tests/child/listening.h"

namespace child {

// A card pick card shows the right or the wrong answer's feedback.
std::unique_ptr<Play> makeCardPickPlay(const nlohmann::json& tables) {
  return std::make_unique<ChoicePlay>(framesOf(activityTable(tables).value("rounds", nlohmann::json::array()), "word"),
                                      "cardPick.card", [](const nlohmann::json& p) {
                                        std::string f = p.value("feedback", "");
                                        if (f == "respuestaBien") return Verdict::Right;
                                        return f == "respuestaMal" ? Verdict::Wrong : Verdict::Unknown;
                                      });
}

std::unique_ptr<Play> listenCardPickPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "rounds"), "word"), deep({"cardPick.card"}));
}

}  // namespace child
