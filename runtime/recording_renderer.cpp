/*
 * Flattens the display tree into a list of drawn ops, so that tests can query a frame without
 * pixels. A recursive walk hands each object a copy of its parent's accumulated state, and each op
 * is stored with that state. The searches scan the list in drawing order and return pointers into
 * it, which the next render invalidates.
 */
#include "runtime/recording_renderer.h"

#include <algorithm>

#include "runtime/package.h"
#include "runtime/stage.h"

namespace rt {

namespace {
struct State {
  std::string path;
  Matrix matrix;
  double alpha = 1;
  ColorTransform color;
  bool masked = false;
  double blurX = 0, blurY = 0;
};

// Skipping an object skips its whole subtree. An alpha of 0 doesn't skip: such ops are still
// recorded. With `top` set, the object's own name, matrix, alpha and colour are left out, so paths
// begin at its children.
void walk(const DisplayObject& o, const State& parent, const Stage& stage, std::vector<DrawnOp>& out, bool top) {
  if (o.destroyed() || !o.visible || o.isMask) return;
  State s = parent;
  if (!top) {
    s.path = parent.path.empty() ? (o.name.empty() ? "?" : o.name)
                                 : parent.path + "." + (o.name.empty() ? "?" : o.name);
    s.matrix = parent.matrix * o.matrix();
    s.alpha = parent.alpha * o.alpha;
    s.color = parent.color.concat(o.colorTransform);
  }
  if (auto m = o.mask.lock(); m && !m->destroyed()) s.masked = true;
  // Blurs don't add up: 4 on an ancestor and 2 here record 4.
  for (const Filter& f : o.filters)
    if (f.kind == Filter::Blur) {
      s.blurX = std::max(s.blurX, f.blurX);
      s.blurY = std::max(s.blurY, f.blurY);
    }
  auto base = [&] {
    DrawnOp d;
    d.object = &o;
    d.path = s.path;
    d.matrix = s.matrix;
    d.alpha = s.alpha;
    d.color = s.color;
    d.masked = s.masked;
    d.blurX = s.blurX;
    d.blurY = s.blurY;
    return d;
  };
  if (o.kind() == Kind::Text) {
    const auto& t = static_cast<const TextField&>(o);
    DrawnOp d = base();
    d.field = true;
    d.op.kind = DrawOp::Text;
    d.op.w = t.width, d.op.h = t.height;
    d.op.fontSize = t.fontSize;
    d.op.textColor = t.textColor;
    d.op.bold = t.bold;
    d.op.fill = t.background;
    d.op.fillColor = t.backgroundColor;
    d.op.lineWidth = t.border ? 1 : -1;
    d.op.text = t.displayText();
    // A password field's markup stays empty, so its source text isn't exposed beside the displayed
    // text.
    if (t.isHtml() && !t.displayAsPassword) d.markup = t.markup();
    d.caret = t.type == TextField::Input && stage.focus() == &t;
    out.push_back(std::move(d));
    if (!o.graphics.empty())
      for (const DrawOp& op : o.graphics.ops()) {
        DrawnOp g = base();
        g.op = op;
        out.push_back(std::move(g));
      }
    return;
  }
  std::vector<const Graphics*> drawings;
  o.collectDrawing(drawings);
  for (const Graphics* g : drawings)
    for (const DrawOp& op : g->ops()) {
      DrawnOp d = base();
      d.op = op;
      // Fills in the copy; the drawing's own op keeps its unfilled caption.
      if (op.kind == DrawOp::Text) d.op.text = fillCaption(op.text, o);
      out.push_back(std::move(d));
    }
  if (o.isContainer())
    for (const auto& c : static_cast<const Container&>(o).children())
      if (c) walk(*c, s, stage, out, false);
}
}  // namespace

void RecordingRenderer::render(const Stage& stage) {
  ops_.clear();
  ++frames_;
  walk(stage, State{}, stage, ops_, true);
  damaged_ = Damage::whole(surfaceWidth(stage), surfaceHeight(stage)).rects();
  whole_ = true;
}

void RecordingRenderer::renderDamage(const Stage& stage, const Damage& damage) {
  render(stage);
  // Must follow render(), which sets both members for a whole frame.
  damaged_ = damage.rects();
  whole_ = damage.full();
}

const DrawnOp* RecordingRenderer::find(const std::string& path) const {
  for (const auto& d : ops_) {
    if (d.path == path) return &d;
    // Matches whole trailing names only: "ok" finds "menu.ok" (index 7 - 2 - 1 = 4 is the dot) but
    // not "menu.book". The strict size test keeps that index from wrapping below zero.
    if (d.path.size() > path.size() && d.path.compare(d.path.size() - path.size(), path.size(), path) == 0 &&
        d.path[d.path.size() - path.size() - 1] == '.')
      return &d;
  }
  return nullptr;
}

// Case-sensitive; an empty text matches every Text op.
std::vector<const DrawnOp*> RecordingRenderer::withText(const std::string& text) const {
  std::vector<const DrawnOp*> out;
  for (const auto& d : ops_)
    if (d.op.kind == DrawOp::Text && d.op.text.find(text) != std::string::npos) out.push_back(&d);
  return out;
}

std::vector<const DrawnOp*> RecordingRenderer::withPicture(const std::string& word) const {
  std::vector<const DrawnOp*> out;
  for (const auto& d : ops_)
    if (d.op.kind == DrawOp::Picture && d.op.word == word) out.push_back(&d);
  return out;
}

}  // namespace rt
