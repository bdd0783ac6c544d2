#pragma once
// The plays of the scripted child, one maker per kind of page. A kind's play
// lives beside its tests (tests/<family>/<kind>/<kind>_play.cpp); the plays
// of several kinds that share their logic stay here.
#include "tests/child/scripted_child.h"

namespace child {

// A page without an activity: it waits through the narration and touches a
// continue clip where the page waits for one.
std::unique_ptr<Play> makePagePlay(const nlohmann::json& tables);
// A quiz or the pretest: the right picture of each question at its wait.
std::unique_ptr<Play> makeQuizPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makePickOnePlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeStarQuizPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeCardPickPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeListenRepeatPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeClickAllPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeCountCheckPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeColouringPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makePairMatchPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeCardPairsPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeDragDropPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeRunnerPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeDodgePlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeMouseChasePlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeSequencePlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeStepClickPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeClickCountPlay(const nlohmann::json& tables);
std::unique_ptr<Play> makeClickHuntPlay(const nlohmann::json& tables);

// The listening plays, for the kinds whose knowing play reads right answers:
// each chooses by what the child heard and sees.
std::unique_ptr<Play> listenQuizPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenPickOnePlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenStarQuizPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenCardPickPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenListenRepeatPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenRunnerPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenMouseChasePlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenClickCountPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenClickHuntPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenPairMatchPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenCardPairsPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenDragDropPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenCountCheckPlay(const nlohmann::json& tables);
std::unique_ptr<Play> listenSequencePlay(const nlohmann::json& tables);

}  // namespace child
