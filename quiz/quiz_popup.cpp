#include "quiz/quiz_popup.h"

#include "quiz/quiz_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace quiz {

using nlohmann::json;

namespace {

constexpr const char* kRetryButtonName = "mc_btn_reintento";
constexpr const char* kAnimationName = "animacionReintentos";

std::string checkPopup(const json& p) {
  if (!p.is_object() || !p.contains("retryButton") || !p["retryButton"].is_string())
    return "needs \"retryButton\": the retry button's definition";
  for (const char* k : {"x", "y"})
    if (p.contains(k) && !p[k].is_number()) return std::string(k) + " must be a number";
  return {};
}

void bindPopup(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  std::string buttonSymbol = p["retryButton"].get<std::string>();
  double bx = p.value("x", 0.0), by = p.value("y", 0.0);
  std::weak_ptr<rt::DisplayObject> weak = object.weak_from_this();

  object.defineMethod("reIntentos", [weak](const std::string&) {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    rt::DisplayObject* a = self->asClip()->getChildByName(kAnimationName);
    if (a && a->asClip()) a->asClip()->gotoAndPlay(2);
  });
  auto closePopup = [weak] {
    auto self = weak.lock();
    if (self && !self->destroyed()) self->asClip()->gotoAndStop(1);
  };
  object.defineMethod("closePopup", [closePopup](const std::string&) { closePopup(); });

  // The retry button is the shell's shared definition, made here when the
  // retry offer is shown and taken away with it, so each showing starts ready.
  auto removeButton = [weak] {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    rt::Clip* c = self->asClip();
    while (rt::DisplayObject* b = c->getChildByName(kRetryButtonName)) {
      b->destroy();
      c->removeChild(b);
    }
  };
  for (int frame = 1; frame <= 5; ++frame) {
    clip->addFrameScript(frame, [weak, frame, removeButton, closePopup, buttonSymbol, bx, by] {
      auto self = weak.lock();
      if (!self || self->destroyed()) return;
      rt::Clip* c = self->asClip();
      c->stop();
      if (frame != 4) removeButton();
      if (frame == 4 && !c->getChildByName(kRetryButtonName)) {
        rt::Movie* movie = c->movie();
        rt::DisplayObjectPtr button = movie ? movie->create(buttonSymbol) : nullptr;
        if (!button) {
          rt::debugLine("popMensajes", "no retry button " + buttonSymbol);
        } else {
          button->name = kRetryButtonName;
          button->setX(bx);
          button->setY(by);
          c->addChild(button);
        }
      }
      if (frame == 5) {
        if (rt::DisplayObject* close = c->getChildByName("cerrar_btn"))
          close->addEventListener(rt::EventType::Click, "closePopup", [closePopup](rt::Event&) { closePopup(); });
      }
    });
  }
}

std::string checkAnimation(const json& p) {
  if (!p.is_object() || !p.contains("sendAt") || !p["sendAt"].is_number_integer() || p["sendAt"].get<int>() < 3)
    return "needs \"sendAt\": the frame that ends the countdown";
  return {};
}

void bindAnimation(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int sendAt = p["sendAt"].get<int>();
  std::weak_ptr<rt::DisplayObject> weak = object.weak_from_this();
  clip->addFrameScript(1, [weak] {
    auto self = weak.lock();
    if (self && !self->destroyed()) self->asClip()->stop();
  });
  clip->addFrameScript(2, [weak] {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    rt::Container* popup = self->parent();
    rt::DisplayObject* b = popup ? popup->getChildByName(kRetryButtonName) : nullptr;
    if (b && b->asClip()) b->asClip()->gotoAndStop(2);
  });
  clip->addFrameScript(sendAt, [weak] {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    self->asClip()->stop();
    rt::Movie* movie = self->movie();
    if (QuizPlayer* player = movie ? playerOf(*movie) : nullptr) player->retry();
    else rt::debugLine("animacionReintentos", "no quiz to send again");
    // The send above may have been handled already; the popup is hidden after it.
    rt::Container* popup = self->parent();
    if (popup && popup->asClip()) popup->asClip()->gotoAndStop(1);
  });
}

}  // namespace

void registerPopup(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour("quizPopup", bindPopup, checkPopup);
  registry.registerBehaviour("quizRetryAnimation", bindAnimation, checkAnimation);
}

}  // namespace quiz
