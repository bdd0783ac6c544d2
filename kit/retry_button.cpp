/*
 * Wires the retry button's two frames: through frame 1 the inner button gets a click handler that
 * calls the holder's retry method, while frame 2 only rests.
 */
#include "kit/retry_button.h"

#include "kit/clip_helpers.h"
#include "runtime/debug.h"

namespace kit {

namespace {

void bindRetryButton(rt::DisplayObject& object, rt::Movie&, const nlohmann::json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  onRestFrame(*clip, 1, [](rt::Clip& button) {
    onChildClick(button, "cerrar_btn", kRetryMethod, [](rt::Clip& self) {
      // Only the ready frame takes the click.
      if (self.currentFrame() != 1) return;
      // Without a parent the owner stays null, so that case ends in the same debug line as a
      // search that finds none.
      rt::Container* holder = self.parent();
      rt::DisplayObject* owner = holder ? holder->findMethodOwner(kRetryMethod) : nullptr;
      if (!owner) {
        rt::debugLine("mc_btn_reintento", "no holder offers reIntentos");
        return;
      }
      owner->callMethod(kRetryMethod);
    });
  });
  restOn(*clip, {2});
}

}  // namespace

void registerRetryButton(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kRetryButtonBehaviour, bindRetryButton);
}

}  // namespace kit
