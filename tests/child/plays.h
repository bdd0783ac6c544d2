#pragma once
// The plays of the scripted child for the pages of no kind. A kind's play
// lives beside its tests (tests/<family>/<kind>/<kind>_play.cpp), named by
// its course_kind() call; what several kinds' plays share is in
// tests/child/choice_play.h, step_play.h and listening.h.
#include "tests/child/scripted_child.h"

namespace child {

// A page without an activity: it waits through the narration and touches a
// continue clip where the page waits for one.
std::unique_ptr<Play> makePagePlay(const nlohmann::json& tables);
// A quiz or the pretest: the right picture of each question at its wait.
std::unique_ptr<Play> makeQuizPlay(const nlohmann::json& tables);
// The listening child's quiz: the picture of the word it heard.
std::unique_ptr<Play> listenQuizPlay(const nlohmann::json& tables);

}  // namespace child
