#pragma once
#include <cstdint>

namespace rt {

// Multipliers and offsets per channel; offsets in 0..255 units.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
  bool identity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // child's transform seen through its parent's
  ColorTransform concat(const ColorTransform& inner) const;
  // A flat colour (a silhouette): every pixel takes the colour, alpha kept.
  static ColorTransform flat(std::uint32_t rgb);
  // Tint towards a colour by an amount 0..1.
  static ColorTransform tint(std::uint32_t rgb, double amount);
};

}  // namespace rt
