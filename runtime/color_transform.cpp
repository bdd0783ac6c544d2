/*
 * Combines and builds linear colour changes, in which a channel value v becomes v * multiplier +
 * offset.
 */
#include "runtime/color_transform.h"

#include <algorithm>

namespace rt {

ColorTransform ColorTransform::concat(const ColorTransform& in) const {
  ColorTransform r;
  r.redMultiplier = redMultiplier * in.redMultiplier;
  r.greenMultiplier = greenMultiplier * in.greenMultiplier;
  r.blueMultiplier = blueMultiplier * in.blueMultiplier;
  r.alphaMultiplier = alphaMultiplier * in.alphaMultiplier;
  // The inner offset passes through the outer multiplier: 0.5v + 10 over 2v + 20 gives v + 20.
  r.redOffset = redOffset + redMultiplier * in.redOffset;
  r.greenOffset = greenOffset + greenMultiplier * in.greenOffset;
  r.blueOffset = blueOffset + blueMultiplier * in.blueOffset;
  r.alphaOffset = alphaOffset + alphaMultiplier * in.alphaOffset;
  return r;
}

ColorTransform ColorTransform::flat(std::uint32_t rgb) { return tint(rgb, 1.0); }

ColorTransform ColorTransform::tint(std::uint32_t rgb, double amount) {
  ColorTransform t;
  double keep = 1 - amount;
  // Alpha keeps multiplier 1 and offset 0; amount 0.25 towards a red of 200 gives 0.75v + 50.
  t.redMultiplier = t.greenMultiplier = t.blueMultiplier = keep;
  t.redOffset = ((rgb >> 16) & 0xFF) * amount;
  t.greenOffset = ((rgb >> 8) & 0xFF) * amount;
  t.blueOffset = (rgb & 0xFF) * amount;
  return t;
}

}  // namespace rt
