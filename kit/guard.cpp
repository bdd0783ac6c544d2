/*
 * Gives nullptr for an expired reference, a destroyed object or a non-clip.
 */
#include "kit/guard.h"

namespace kit {

rt::Clip* live(const ObjectRef& ref) {
  auto o = ref.lock();
  return o && !o->destroyed() ? o->asClip() : nullptr;
}

}  // namespace kit
