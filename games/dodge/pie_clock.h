#pragma once
// The pie clock's drawing: a white sector that covers the part of the circle
// the seconds left are of the run, drawn into the clock's mask.
namespace rt {
class Graphics;
}

namespace dodge {

// Continues the drawing from (x, y), which lies on the circle at the angle
// start (degrees), with an arc of that many degrees (positive: counter-
// clockwise on the screen; beyond 360 it is cut to 360): ⌈|arc| / 45⌉ equal
// quadratic segments, each with its control point at radius / cos(step / 2).
void drawArc(rt::Graphics& g, double x, double y, double radius, double arc, double start);

// Clears the drawing and draws the sector of radius 30 for t of allTime
// seconds left: hairline outline, white fill, from the centre.
void drawTimeSector(rt::Graphics& g, double t, double allTime);

}  // namespace dodge
