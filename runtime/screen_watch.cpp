#include "runtime/screen_watch.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/renderer.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace rt {

namespace {

// FNV-1a over what is fed in, eight bytes at a step: the whole visible tree
// is fed on every frame, and a byte at a step made that a visible part of a
// still screen's cost.
class Digest {
 public:
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, b + i, 8);
      h_ = (h_ ^ w) * 1099511628211ull;
      h_ ^= h_ >> 29;
    }
    for (; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(const std::string& s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  void matrix(const Matrix& m) {
    const double v[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    bytes(v, sizeof v);
  }
  void color(const ColorTransform& c) {
    const double v[] = {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                        c.redOffset,     c.greenOffset,     c.blueOffset,     c.alphaOffset};
    bytes(v, sizeof v);
  }
  void op(const DrawOp& o) {
    value(o.kind);
    const double box[] = {o.x, o.y, o.w, o.h, o.fillAlpha, o.lineWidth, o.lineAlpha, o.fontSize};
    bytes(box, sizeof box);
    const std::uint32_t colours[] = {o.fillColor, o.lineColor, o.textColor};
    bytes(colours, sizeof colours);
    const bool flags[] = {o.fill, o.bold, o.centered, o.debug};
    bytes(flags, sizeof flags);
    value(o.path.size());
    for (const PathCmd& c : o.path) {
      const double p[] = {c.x, c.y, c.cx, c.cy};
      value(c.kind);
      bytes(p, sizeof p);
    }
    text(o.text);
    text(o.word);
  }
  void graphics(const Graphics& g) {
    value(g.ops().size());
    for (const DrawOp& o : g.ops()) op(o);
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

void feed(const DisplayObject& o, const Matrix& parentMatrix, Digest& d, const Stage& stage, bool top) {
  if (o.destroyed() || !o.visible || o.isMask) {
    d.value(std::uint8_t{0});
    return;
  }
  Matrix m = top ? parentMatrix : parentMatrix * o.matrix();
  d.value(std::uint8_t{1});
  d.matrix(m);
  d.value(o.alpha);
  d.color(o.colorTransform);
  d.value(o.filters.size());
  for (const Filter& f : o.filters) {
    d.value(f.blurX);
    d.value(f.blurY);
    d.value(f.quality);
  }
  if (auto mask = o.mask.lock(); mask && !mask->destroyed()) {
    d.matrix(mask->concatenatedMatrix());
    std::vector<const Graphics*> shape;
    mask->collectDrawing(shape);
    for (const Graphics* g : shape) d.graphics(*g);
  }
  if (o.kind() == Kind::Text) {
    const auto& t = static_cast<const TextField&>(o);
    const double box[] = {t.width, t.height, t.fontSize};
    d.bytes(box, sizeof box);
    const std::uint32_t colours[] = {t.textColor, t.backgroundColor};
    d.bytes(colours, sizeof colours);
    const bool flags[] = {t.background, t.border, t.bold, t.displayAsPassword, t.multiline, t.wordWrap, t.isHtml()};
    d.bytes(flags, sizeof flags);
    d.value(t.align);
    d.text(t.isHtml() ? t.htmlText() : t.text());
    bool focused = t.type == TextField::Input && stage.focus() == &t;
    d.value(focused);
    if (focused) d.value(t.caret());
    d.graphics(o.graphics);
    return;
  }
  // Frames are compared by what they draw, so a clip looping over frames that
  // look alike stays still; only the developer's captions name the frame.
  if (o.isClip() && debugDrawing()) d.value(static_cast<const Clip&>(o).currentFrame());
  d.text(o.name);
  std::vector<const Graphics*> drawings;
  o.collectDrawing(drawings);
  d.value(drawings.size());
  for (const Graphics* g : drawings) d.graphics(*g);
  if (o.isContainer()) {
    const auto& children = static_cast<const Container&>(o).children();
    d.value(children.size());
    for (const auto& c : children)
      if (c) feed(*c, m, d, stage, false);
  }
}

}  // namespace

std::uint64_t screenDigest(const Stage& stage) {
  Digest d;
  d.value(stage.stageWidth());
  d.value(stage.stageHeight());
  feed(stage, Matrix{}, d, stage, true);
  return d.result();
}

bool ScreenWatch::changed(const Stage& stage) {
  std::uint64_t now = screenDigest(stage);
  bool differs = !known_ || now != last_;
  known_ = true;
  last_ = now;
  return differs;
}

bool ScreenWatch::draw(const Stage& stage, Renderer& renderer) {
  if (!changed(stage)) return false;
  renderer.render(stage);
  return true;
}

}  // namespace rt
