/*
 * Makes a clip act as a retry button. Its first frame stops the clip and listens for clicks on the
 * child cerrar_btn; a click searches from the clip's parent for an owner of kRetryMethod and calls
 * it there. The second frame only stops the clip.
 */
#include "shell/retry_button.h"

#include "runtime/clip.h"
#include "runtime/debug.h"

namespace shell {

namespace {

void bindRetryButton(rt::DisplayObject& object, rt::Movie&, const nlohmann::json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // The clip holds these scripts, so a strong reference in them would keep it alive through
  // itself.
  std::weak_ptr<rt::DisplayObject> self = object.weak_from_this();
  clip->addFrameScript(1, [self] {
    auto me = self.lock();
    if (!me || me->destroyed()) return;
    rt::Clip* c = me->asClip();
    c->stop();
    rt::DisplayObject* button = c->getChildByName("cerrar_btn");
    if (!button) return;
    button->addEventListener(rt::EventType::Click, kRetryMethod, [self](rt::Event&) {
      auto btn = self.lock();
      if (!btn || btn->destroyed()) return;
      // The binding is made only for a clip, so asClip() is not tested again.
      rt::Clip* c = btn->asClip();
      // Only the ready frame takes the click.
      if (c->currentFrame() != 1) return;
      rt::Container* holder = c->parent();
      rt::DisplayObject* owner = holder ? holder->findMethodOwner(kRetryMethod) : nullptr;
      if (!owner) {
        rt::debugLine("mc_btn_reintento", "no holder offers reIntentos");
        return;
      }
      owner->callMethod(kRetryMethod);
    });
  });
  clip->addFrameScript(2, [self] {
    auto me = self.lock();
    if (me && !me->destroyed()) me->asClip()->stop();
  });
}

}  // namespace

void registerRetryButton(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kRetryButtonBehaviour, bindRetryButton);
}

}  // namespace shell
