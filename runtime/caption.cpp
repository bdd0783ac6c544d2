/*
 * Expands caption placeholders in a single pass from left to right, so a placeholder inside an
 * inserted name or label is not expanded again.
 */
#include "runtime/caption.h"

#include "runtime/clip.h"

namespace rt {

std::string fillCaption(const std::string& caption, const DisplayObject& object) {
  if (caption.find("${") == std::string::npos) return caption;
  std::string out;
  out.reserve(caption.size() + 16);
  // Objects that are not clips have no timeline: they give frame 1 and an empty label.
  const Clip* clip = object.kind() == Kind::Clip ? static_cast<const Clip*>(&object) : nullptr;
  for (std::size_t i = 0; i < caption.size();) {
    if (caption.compare(i, 7, "${name}") == 0) {
      out += object.name;
      i += 7;
    } else if (caption.compare(i, 8, "${frame}") == 0) {
      out += std::to_string(clip ? clip->currentFrame() : 1);
      i += 8;
    } else if (caption.compare(i, 8, "${label}") == 0) {
      if (clip) out += clip->currentLabel();
      i += 8;
    } else {
      out += caption[i++];
    }
  }
  return out;
}

}  // namespace rt
