/*
 * Binds the message popup and its countdown clip, which work together through the display tree:
 * the popup's retry method starts the countdown, and the countdown reaches its parent to mark the
 * button used and finally to hide it. The popup's frame is its whole state, chosen by the player
 * through gotoAndStop. At the end of the countdown the movie's quiz player is asked to send again.
 */
#include "quiz/quiz_popup.h"

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/retry_button.h"
#include "quiz/quiz_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace quiz {

using nlohmann::json;

namespace {

constexpr const char* kRetryButtonName = "mc_btn_reintento";
constexpr const char* kAnimationName = "animacionReintentos";

// Returns the problem as text, or an empty string when the parameters are fine. The positions are
// optional and default to 0 in bindPopup.
std::string checkPopup(const json& p) {
  if (!p.is_object() || !p.contains("retryButton") || !p["retryButton"].is_string())
    return "needs \"retryButton\": the retry button's definition";
  for (const char* k : {"x", "y"})
    if (p.contains(k) && !p[k].is_number()) return std::string(k) + " must be a number";
  return {};
}

void removeRetryButton(rt::Clip& popup) {
  // Looping removes every child of that name, not just the first.
  while (rt::DisplayObject* b = popup.getChildByName(kRetryButtonName)) {
    b->destroy();
    popup.removeChild(b);
  }
}

// The retry button is the kit's shared definition, made here when the retry
// offer is shown and taken away with it, so each showing starts ready.
void placeRetryButton(rt::Clip& popup, const std::string& symbol, double x, double y) {
  // Coming to rest on frame 4 again keeps the button already there instead of stacking a second
  // one.
  if (popup.getChildByName(kRetryButtonName)) return;
  rt::Movie* movie = popup.movie();
  rt::DisplayObjectPtr button = movie ? movie->create(symbol) : nullptr;
  if (!button) {
    rt::debugLine("popMensajes", "no retry button " + symbol);
    return;
  }
  button->name = kRetryButtonName;
  button->setX(x);
  button->setY(y);
  popup.addChild(button);
}

void bindPopup(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // Copied out of the parameters because the frame handlers below run long after this call.
  std::string buttonSymbol = p["retryButton"].get<std::string>();
  double bx = p.value("x", 0.0), by = p.value("y", 0.0);

  object.defineMethod(kit::kRetryMethod, kit::guard(*clip, [](rt::Clip& self) {
                        if (rt::Clip* a = kit::childClip(self, kAnimationName)) a->gotoAndPlay(2);
                      }));
  auto closePopup = [](rt::Clip& self) { self.gotoAndStop(1); };
  object.defineMethod("closePopup", kit::guard(*clip, closePopup));

  for (int frame = 1; frame <= 5; ++frame) {
    kit::onRestFrame(*clip, frame, [frame, closePopup, buttonSymbol, bx, by](rt::Clip& self) {
      if (frame != 4) removeRetryButton(self);
      if (frame == 4) placeRetryButton(self, buttonSymbol, bx, by);
      if (frame == 5) kit::onChildClick(self, "cerrar_btn", "closePopup", closePopup);
    });
  }
}

// The send frame must be 3 or later, since frame 1 is the resting frame and frame 2 marks the
// button used.
std::string checkAnimation(const json& p) {
  if (!p.is_object() || !p.contains("sendAt") || !p["sendAt"].is_number_integer() || p["sendAt"].get<int>() < 3)
    return "needs \"sendAt\": the frame that ends the countdown";
  return {};
}

// The clip waits on frame 1 until the popup's retry method plays it from frame 2.
void bindAnimation(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int sendAt = p["sendAt"].get<int>();
  kit::restOn(*clip, {1});
  clip->addFrameScript(2, kit::guard(*clip, [](rt::Clip& self) {
                         rt::Container* popup = self.parent();
                         rt::DisplayObject* b = popup ? popup->getChildByName(kRetryButtonName) : nullptr;
                         // The button's second frame is its used look; if the popup or button is
                         // gone, the countdown runs on regardless.
                         if (b && b->asClip()) b->asClip()->gotoAndStop(2);
                       }));
  kit::onRestFrame(*clip, sendAt, [](rt::Clip& self) {
    rt::Movie* movie = self.movie();
    if (QuizPlayer* player = movie ? playerOf(*movie) : nullptr) player->retry();
    else rt::debugLine("animacionReintentos", "no quiz to send again");
    // The send above may have been handled already; the popup is hidden after it.
    rt::Container* popup = self.parent();
    if (popup && popup->asClip()) popup->asClip()->gotoAndStop(1);
  });
}

}  // namespace

void registerPopup(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour("quizPopup", bindPopup, checkPopup);
  registry.registerBehaviour("quizRetryAnimation", bindAnimation, checkAnimation);
}

}  // namespace quiz
