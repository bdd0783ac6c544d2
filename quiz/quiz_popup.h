#pragma once
// The quizzes' message popup and its retry countdown, one definition shared by
// every quiz and the pretest (content/shared/quiz_popup.json).
//
// quizPopup (five frames, each waits): 1 hidden; 4 the retry offer, holding
// the shared retry button "mc_btn_reintento" and the countdown
// "animacionReintentos"; 5 the final message, whose `cerrar_btn` hides the
// popup. It offers "reIntentos" (the retry button calls it: the countdown
// plays from its frame 2) and "closePopup" (back to frame 1).
//   params: { "retryButton": "mc_btn_reintento_195", "x": 432, "y": 430 }
// quizRetryAnimation: frame 1 rests; frame 2 shows the retry button used;
// at the frame "sendAt" the quiz sends again the report that failed, and the
// popup is hidden.  params: { "sendAt": 330 }
#include "runtime/package.h"

namespace quiz {

void registerPopup(rt::BehaviourRegistry& registry);

}  // namespace quiz
