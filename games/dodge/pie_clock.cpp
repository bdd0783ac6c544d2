/*
 * Draws the clock's pie sector from straight edges and quadratic curves that approximate the arc.
 */
#include "games/dodge/pie_clock.h"

#include <cmath>
#include <numbers>

#include "runtime/graphics.h"

namespace dodge {

void drawArc(rt::Graphics& g, double x, double y, double radius, double arc, double start) {
  if (std::abs(arc) > 360) arc = arc < 0 ? -360 : 360;
  // An arc of 100 degrees gives 3 pieces of about 33.3 each. Zero pieces must return here, before
  // the division by n.
  const int n = static_cast<int>(std::ceil(std::abs(arc) / 45));
  if (n == 0) return;
  constexpr double kRad = std::numbers::pi / 180;
  // The y axis points down: angles turn negative so a positive arc runs counter-clockwise.
  const double step = -arc / n * kRad;
  double angle = -start * kRad;
  // Works back from the start point to the centre: (30, 0) with radius 30 and start 0 gives (0,
  // 0).
  const double cx = x - radius * std::cos(angle), cy = y - radius * std::sin(angle);
  const double controlRadius = radius / std::cos(step / 2);
  for (int i = 0; i < n; ++i) {
    angle += step;
    const double mid = angle - step / 2;
    g.curveTo(cx + controlRadius * std::cos(mid), cy + controlRadius * std::sin(mid), cx + radius * std::cos(angle),
              cy + radius * std::sin(angle));
  }
}

void drawTimeSector(rt::Graphics& g, double t, double allTime) {
  constexpr double kRadius = 30;
  g.clear();
  g.lineStyle(0, 0x000000, 1);
  g.beginFill(0xFFFFFF, 1);
  g.moveTo(0, 0);
  g.lineTo(kRadius, 0);
  drawArc(g, kRadius, 0, kRadius, allTime > 0 ? 360 * t / allTime : 0, 0);
  g.lineTo(0, 0);
  g.endFill();
}

}  // namespace dodge
