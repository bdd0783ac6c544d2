#pragma once

namespace rt {

class Stage;

// Draws what the stage shows now. The walk: visible objects in child order,
// each with its matrix, alpha and colour transform concatenated through its
// ancestors; masks are not drawn themselves but limit what they mask.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(const Stage& stage) = 0;
};

}  // namespace rt
