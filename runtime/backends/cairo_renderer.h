#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/renderer.h"

namespace rt {

// Draws the display tree with cairo and pango into an image surface (32-bit
// ARGB, premultiplied, native byte order: what an SDL ARGB8888 texture takes).
// The stage is drawn at the surface's own pixel size, scaled to fit and
// centred with black bars around it, so it is sharp at any window size.
class CairoRenderer : public Renderer {
 public:
  CairoRenderer(int width = 1024, int height = 768);
  ~CairoRenderer() override;
  CairoRenderer(const CairoRenderer&) = delete;
  CairoRenderer& operator=(const CairoRenderer&) = delete;

  void render(const Stage& stage) override;
  void renderDamage(const Stage& stage, const Damage& damage) override;
  int surfaceWidth(const Stage& stage) const override;
  int surfaceHeight(const Stage& stage) const override;
  Matrix stageToSurface(const Stage& stage) const override;
  Rect captionExtent(const DrawOp& op, const std::string& shown) override;
  bool writePng(const std::string& path) const;
  // A surface of another size; what it shows is drawn on the next render.
  void resize(int width, int height);

  int width() const;
  int height() const;
  int stride() const;  // bytes per row
  const std::uint8_t* pixels() const;
  // 0xAARRGGBB at a pixel (un-premultiplied is not needed: the stage is opaque).
  std::uint32_t pixel(int x, int y) const;

  // The size a text takes in the renderer's font (wrapWidth < 0: one line),
  // in the units of its font size: what layout checks hold against a box.
  struct TextSize {
    double w = 0, h = 0;
  };
  TextSize textSize(const std::string& text, double size, bool bold, double wrapWidth = -1) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
