// The retry button the popups place: the shell's own, or, when the shell
// library is not built, a stand-in of the same contract (frame 1 ready: its
// cerrar_btn calls "reIntentos" on its holder; frame 2 used: no click).
#include "tests/quiz/quiz_fixture.h"

#ifdef QUIZ_TESTS_WITH_SHELL
#include "shell/retry_button.h"
#endif

#include "runtime/clip.h"

namespace quiztest {

void registerRetryButtonForTests(rt::BehaviourRegistry& registry) {
#ifdef QUIZ_TESTS_WITH_SHELL
  shell::registerRetryButton(registry);
#else
  registry.registerBehaviour("retryButton", [](rt::DisplayObject& o, rt::Movie&, const nlohmann::json&) {
    rt::Clip* clip = o.asClip();
    if (!clip) return;
    std::weak_ptr<rt::DisplayObject> self = o.weak_from_this();
    clip->addFrameScript(1, [self] {
      auto me = self.lock();
      if (!me || me->destroyed()) return;
      me->asClip()->stop();
      if (rt::DisplayObject* b = me->asClip()->getChildByName("cerrar_btn"))
        b->addEventListener(rt::EventType::Click, "reIntentos", [self](rt::Event&) {
          auto btn = self.lock();
          if (!btn || btn->destroyed() || btn->asClip()->currentFrame() != 1) return;
          if (rt::DisplayObject* owner = btn->parent()->findMethodOwner("reIntentos")) owner->callMethod("reIntentos");
        });
    });
    clip->addFrameScript(2, [self] {
      if (auto me = self.lock(); me && !me->destroyed()) me->asClip()->stop();
    });
  });
#endif
}

}  // namespace quiztest
