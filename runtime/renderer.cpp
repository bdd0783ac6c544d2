/*
 * Rounds the stage's size up to whole pixels: 550.2 by 400 becomes 551 by 400.
 */
#include "runtime/renderer.h"

#include <cmath>

#include "runtime/stage.h"

namespace rt {

int Renderer::surfaceWidth(const Stage& stage) const { return static_cast<int>(std::ceil(stage.stageWidth())); }
int Renderer::surfaceHeight(const Stage& stage) const { return static_cast<int>(std::ceil(stage.stageHeight())); }

}  // namespace rt
