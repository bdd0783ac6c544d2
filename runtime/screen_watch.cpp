#include "runtime/screen_watch.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/caption.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/digest.h"
#include "runtime/renderer.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace rt {

namespace {

// The digest with what the screen is made of.
class ScreenDigest : public Digest {
 public:
  using Digest::Digest;
  void matrix(const Matrix& m) {
    const double v[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    bytes(v, sizeof v);
  }
  void color(const ColorTransform& c) {
    const double v[] = {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                        c.redOffset,     c.greenOffset,     c.blueOffset,     c.alphaOffset};
    bytes(v, sizeof v);
  }
  // A drawing by its own digest, kept until it changes.
  void graphics(const Graphics& g) { value(g.digest()); }
};

// A mask's drawing through its children, where it stands on the stage.
void feedMask(const DisplayObject& m, ScreenDigest& d) {
  if (m.destroyed()) return;
  d.matrix(m.concatenatedMatrix());
  std::vector<const Graphics*> shape;
  m.collectDrawing(shape);
  d.value(shape.size());
  for (const Graphics* g : shape) d.graphics(*g);
  if (m.isContainer()) {
    const auto& children = static_cast<const Container&>(m).children();
    d.value(children.size());
    for (const auto& c : children)
      if (c) feedMask(*c, d);
  }
}

}  // namespace

// One pass over what the stage shows, in the renderer's order and with its
// rules for what is passed over, writing an area per object drawn.
struct ScreenWalk {
  ScreenWatch& w;
  Renderer& renderer;
  const Stage& stage;
  Matrix base;
  bool mapped = false;

  int lastIndexOf(const DisplayObject* o, std::size_t at) {
    const auto& shown = w.shown_;
    if (at < shown.size() && shown[at].object == o) return static_cast<int>(at);
    if (!mapped) {
      w.shownAt_.clear();
      for (std::size_t i = 0; i < shown.size(); ++i) w.shownAt_[shown[i].object] = static_cast<int>(i);
      mapped = true;
    }
    auto it = w.shownAt_.find(o);
    return it == w.shownAt_.end() ? -1 : it->second;
  }

  // Where the object's own drawing lands on the surface.
  PixelRect ownArea(const DisplayObject& o, const Matrix& m, const std::vector<const Graphics*>& drawings) {
    Matrix toSurface = base * m;
    BoundsBuilder bb;
    if (o.kind() == Kind::Text) {
      const auto& t = static_cast<const TextField&>(o);
      bb.add(toSurface.transformRect(Rect{0, 0, t.width, t.height}));  // the field draws inside its box
    }
    for (const Graphics* g : drawings) {
      if (g->empty()) continue;
      bb.add(toSurface.transformRect(g->bounds()));
      for (const DrawOp& op : g->ops())
        if (op.kind == DrawOp::Text)
          bb.add(toSurface.transformRect(renderer.captionExtent(op, fillCaption(op.text, o))));
    }
    // Antialiased edges and hairlines reach into the next pixel.
    return bb.any() ? PixelRect::around(bb.rect(), 2) : PixelRect{};
  }

  PixelRect visit(const DisplayObject& o, std::uint64_t context, const Matrix& parentMatrix, double parentAlpha,
                  bool top) {
    if (o.destroyed() || !o.visible || o.isMask) return {};
    double alpha = top ? parentAlpha : parentAlpha * o.alpha;
    if (alpha <= 0) return {};
    Matrix m = top ? parentMatrix : parentMatrix * o.matrix();
    std::vector<const Graphics*> drawings;
    if (o.kind() == Kind::Text) {
      if (!o.graphics.empty()) drawings.push_back(&o.graphics);
    } else {
      o.collectDrawing(drawings);
    }
    std::size_t ops = 0;
    for (const Graphics* g : drawings) ops += g->ops().size();
    Compositing comp = compositingOf(o, alpha, o.kind() == Kind::Text ? 0 : ops);

    // What it hands its children: everything an ancestor decides of their pixels.
    ScreenDigest inherited(context);
    if (!top) {
      inherited.value(o.alpha);
      inherited.color(o.colorTransform);
    }
    inherited.value(comp.group);
    if (comp.blur) {
      inherited.value(comp.blurX);
      inherited.value(comp.blurY);
      inherited.value(comp.quality);
    }
    if (auto mask = o.mask.lock(); mask && !mask->destroyed()) feedMask(*mask, inherited);
    std::uint64_t childContext = inherited.result();

    ScreenDigest look(childContext);
    look.matrix(m);
    if (o.kind() == Kind::Text) {
      const auto& t = static_cast<const TextField&>(o);
      const double box[] = {t.width, t.height, t.fontSize};
      look.bytes(box, sizeof box);
      const std::uint32_t colours[] = {t.textColor, t.backgroundColor};
      look.bytes(colours, sizeof colours);
      const bool flags[] = {t.background, t.border, t.bold, t.displayAsPassword, t.multiline, t.wordWrap, t.isHtml()};
      look.bytes(flags, sizeof flags);
      look.value(t.align);
      look.text(t.isHtml() ? t.htmlText() : t.text());
      bool focused = t.type == TextField::Input && stage.focus() == &t;
      look.value(focused);
      if (focused) look.value(t.caret());
    } else {
      // Frames are compared by what they draw, so a clip looping over frames
      // that look alike stays still; only the developer's captions name the frame.
      if (o.isClip() && debugDrawing()) look.value(static_cast<const Clip&>(o).currentFrame());
      look.text(o.name);
    }
    look.value(drawings.size());
    for (const Graphics* g : drawings) look.graphics(*g);
    std::size_t index = w.next_.size();
    DrawnArea area;
    area.object = &o;
    if (comp.blur) {
      // The blurred area holds its children too, so it is measured each time.
      area.own = groupArea(base.transformRect(o.getBounds(nullptr)), comp.blurX, comp.blurY);
      look.value(area.own);
    }
    area.look = look.result();
    int before = w.known_ ? lastIndexOf(&o, index) : -1;
    if (!comp.blur) {
      if (before >= 0 && w.shown_[static_cast<std::size_t>(before)].look == area.look)
        area.own = w.shown_[static_cast<std::size_t>(before)].own;  // measured when it last changed
      else
        area.own = ownArea(o, m, drawings);
    }
    area.blurred = comp.blur;
    w.next_.push_back(area);
    w.before_.push_back(before);

    PixelRect all = area.own;
    if (o.isContainer())
      for (const auto& c : static_cast<const Container&>(o).children())
        if (c) all = all.united(visit(*c, childContext, m, comp.group ? 1 : alpha, false));
    if (comp.blur) all = area.own;  // nothing of it lands outside its blurred area
    DrawnArea& done = w.next_[index];
    done.all = all;
    done.descendants = static_cast<std::uint32_t>(w.next_.size() - index - 1);
    return all;
  }
};

bool ScreenWatch::draw(const Stage& stage, Renderer& renderer) {
  int width = renderer.surfaceWidth(stage), height = renderer.surfaceHeight(stage);
  if (width != width_ || height != height_) known_ = false;
  width_ = width;
  height_ = height;

  next_.clear();
  before_.clear();
  ScreenWalk walk{*this, renderer, stage, renderer.stageToSurface(stage)};
  ScreenDigest stageSize;
  stageSize.value(stage.stageWidth());
  stageSize.value(stage.stageHeight());
  walk.visit(stage, stageSize.result(), Matrix{}, 1, true);

  Damage d(width, height);
  if (!known_) {
    d = Damage::whole(width, height);
  } else {
    std::vector<char> kept(shown_.size(), 0);
    int last = -1;
    bool reordered = false;
    for (std::size_t i = 0; i < next_.size(); ++i) {
      int j = before_[i];
      if (j < 0) {
        d.add(next_[i].own);
        continue;
      }
      kept[static_cast<std::size_t>(j)] = 1;
      reordered = reordered || j < last;
      last = j;
      if (shown_[static_cast<std::size_t>(j)].look != next_[i].look) {
        d.add(shown_[static_cast<std::size_t>(j)].own);
        d.add(next_[i].own);
      }
    }
    for (std::size_t j = 0; j < shown_.size(); ++j)
      if (!kept[j]) d.add(shown_[j].own);
    // A blur spreads what changed inside it over its whole area.
    for (bool grew = !d.empty(); grew;) {
      grew = false;
      for (const DrawnArea& a : next_) {
        if (!a.blurred) continue;
        PixelRect onSurface = a.own.intersected({0, 0, width, height});
        if (d.intersects(onSurface) && !d.covers(onSurface)) {
          d.add(onSurface);
          grew = true;
        }
      }
    }
    long long surface = static_cast<long long>(width) * height;
    if (reordered || (!d.empty() && (wholeFrames_ || d.area() * 2 > surface))) d = Damage::whole(width, height);
  }
  known_ = true;
  shown_.swap(next_);
  damage_ = d;
  if (d.empty()) return false;
  damage_.plan = &shown_;
  if (damage_.full()) renderer.render(stage);
  else renderer.renderDamage(stage, damage_);
  return true;
}

}  // namespace rt
