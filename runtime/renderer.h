#pragma once
#include <string>

#include "runtime/damage.h"
#include "runtime/geometry.h"
#include "runtime/graphics.h"

namespace rt {

class Stage;

// Draws what the stage shows now. The walk: visible objects in child order,
// each with its matrix, alpha and colour transform concatenated through its
// ancestors; masks are not drawn themselves but limit what they mask.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // The whole frame.
  virtual void render(const Stage& stage) = 0;
  // Only inside the damage; the rest of the surface keeps what the last frame
  // drew there. The pixels are those a whole frame would have. By default the
  // whole frame is drawn.
  virtual void renderDamage(const Stage& stage, const Damage& damage) {
    (void)damage;
    render(stage);
  }
  // The surface's size in pixels, and where the stage lies on it.
  virtual int surfaceWidth(const Stage& stage) const;
  virtual int surfaceHeight(const Stage& stage) const;
  virtual Matrix stageToSurface(const Stage& stage) const {
    (void)stage;
    return {};
  }
  // Where a caption's letters lie, in its drawing's coordinates (by default
  // its box: a renderer whose text can spill over says where).
  virtual Rect captionExtent(const DrawOp& op, const std::string& shown) {
    (void)shown;
    return {op.x, op.y, op.w, op.h};
  }
};

}  // namespace rt
