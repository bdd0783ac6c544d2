#pragma once
// What a designer looks for on a screen as it is shown, checked on the stage
// and on the image the cairo renderer drew of it:
// - every text fits its box at its font (one line across it, or its wrapped
//   lines within its height);
// - a button's label (or a clip pressed as one) is set in the middle of its
//   face, with room to every edge;
// - a text field holds its text in the middle of its height, clear of its edges;
// - no button or field stands over a text drawn beneath it, nor partly over a
//   panel or a card;
// - a popup leaves clear the elements it speaks of (named by the caller).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/button.h"
#include "runtime/clip.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace flowtest {

struct LayoutRules {
  // Room a button's label keeps to its face's edges, and how far its middle may
  // stray from the face's (accents and descenders move the ink a little).
  double labelPadX = 8, labelPadY = 3, labelCentreSlack = 4;
  // Room a field's text keeps to the field's edges.
  double fieldPad = 4;
  // Popups and what each must leave clear while it is shown (stage paths).
  struct Clear {
    std::string popup;
    std::vector<std::string> elements;
  };
  std::vector<Clear> clear;
};

class LayoutCheck {
 public:
  LayoutCheck(const rt::Stage& stage, const rt::CairoRenderer& image, LayoutRules rules = {})
      : stage_(stage), image_(image), rules_(std::move(rules)) {}

  std::vector<std::string> faults() {
    faults_.clear();
    drawn_.clear();
    controls_.clear();
    visit(stage_, "");
    for (const Control& c : controls_) control(c);
    for (const auto& c : rules_.clear) clearOf(c);
    return faults_;
  }

 private:
  // What the walk met, in drawing order.
  struct Drawn {
    enum What { Ink, Panel, Ground } what;
    rt::Rect r;
    const rt::DisplayObject* owner;
    std::size_t order;
    std::string name;
  };
  struct Control {
    rt::Rect face;
    double line;
    double radius;
    const rt::DisplayObject* object;
    std::size_t order;
    std::string name;
    bool button;
  };

  static rt::Rect stageRect(const rt::DisplayObject& o, double x, double y, double w, double h) {
    return o.concatenatedMatrix().transformRect({x, y, w, h});
  }
  static bool overlaps(const rt::Rect& a, const rt::Rect& b) {
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > 0.5 &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > 0.5;
  }
  static bool inside(const rt::Rect& in, const rt::Rect& out) {
    return in.x >= out.x - 0.5 && in.y >= out.y - 0.5 && in.right() <= out.right() + 0.5 &&
           in.bottom() <= out.bottom() + 0.5;
  }
  static bool within(const rt::DisplayObject* o, const rt::DisplayObject* ancestor) {
    for (; o; o = o->parent())
      if (o == ancestor) return true;
    return false;
  }
  static std::string path(const std::string& parent, const rt::DisplayObject& o) {
    std::string n = o.name.empty() ? "(unnamed)" : o.name;
    return parent.empty() ? n : parent + "." + n;
  }

  void fault(std::string f) { faults_.push_back(std::move(f)); }
  void note(Drawn::What w, const rt::Rect& r, const rt::DisplayObject& o, std::string name) {
    drawn_.push_back({w, r, &o, drawn_.size() + controls_.size(), std::move(name)});
  }

  void visit(const rt::DisplayObject& o, const std::string& where) {
    if (!o.visible || o.alpha <= 0.01 || o.isMask || o.destroyed()) return;
    std::string here = o.kind() == rt::Kind::Stage ? "" : path(where, o);
    if (o.kind() == rt::Kind::Text) {
      field(static_cast<const rt::TextField&>(o), here);
    } else {
      std::vector<const rt::Graphics*> drawings;
      o.collectDrawing(drawings);
      for (const rt::Graphics* g : drawings) ops(o, *g, here);
      if (o.kind() == rt::Kind::Button) button(static_cast<const rt::Button&>(o), here);
      // A clip the child presses as a button (its drawing a face beneath its label).
      if (o.kind() == rt::Kind::Clip && o.buttonMode && o.mouseEnabled && !drawings.empty() &&
          !drawings.front()->ops().empty() && drawings.front()->ops().front().kind == rt::DrawOp::Rect) {
        const rt::DrawOp& f = drawings.front()->ops().front();
        controls_.push_back({stageRect(o, f.x, f.y, f.w, f.h), std::max(0.0, f.lineWidth), f.radius, &o,
                             drawn_.size() + controls_.size(), "the button " + here, true});
      }
    }
    if (o.isContainer()) {
      const auto& c = *const_cast<rt::DisplayObject&>(o).asContainer();
      for (int i = 0; i < c.numChildren(); ++i) visit(*c.getChildAt(i), here);
    }
  }

  // The box a text takes when set in its box as the renderer sets it.
  rt::Rect ink(const rt::DrawOp& op) const {
    auto one = image_.textSize(op.text, op.fontSize, op.bold);
    if (one.w > op.w) one = image_.textSize(op.text, op.fontSize, op.bold, op.w);
    double w = std::min(one.w, op.w);
    double x = op.centered ? op.x + (op.w - w) / 2 : op.x;
    double y = op.centered ? op.y + (op.h - one.h) / 2 : op.y;
    return {x, y, w, one.h};
  }

  void ops(const rt::DisplayObject& o, const rt::Graphics& g, const std::string& here) {
    const auto& list = g.ops();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const rt::DrawOp& op = list[i];
      // A ground: a card, a panel or a popup's box (a band across the whole
      // stage is the scene's backdrop).
      if (op.kind == rt::DrawOp::Rect && op.fill && op.fillAlpha > 0.5 && op.w < 1000)
        note(Drawn::Ground, stageRect(o, op.x, op.y, op.w, op.h), o, "the ground drawn by " + here);
      if (op.kind != rt::DrawOp::Text || op.debug || op.text.empty() || op.text.find("${") != std::string::npos)
        continue;
      auto one = image_.textSize(op.text, op.fontSize, op.bold);
      bool fits = one.w <= op.w + 0.5 && one.h <= op.h + 0.5;
      if (!fits && one.w > op.w + 0.5) {
        auto wrapped = image_.textSize(op.text, op.fontSize, op.bold, op.w);
        fits = wrapped.h <= op.h + 0.5 && wrapped.w <= op.w + 0.5;
      }
      if (!fits)
        fault(here + ": \"" + op.text + "\" does not fit its box " + std::to_string(int(op.w)) + "x" +
              std::to_string(int(op.h)) + " at size " + std::to_string(int(op.fontSize)));
      rt::Rect r = ink(op);
      note(Drawn::Ink, stageRect(o, r.x, r.y, r.w, r.h), o, "the text \"" + op.text + "\" of " + here);
      // A panel: a rect of the same drawing that holds this text.
      for (std::size_t j = 0; j < i; ++j) {
        const rt::DrawOp& p = list[j];
        if (p.kind == rt::DrawOp::Rect && p.fill && p.fillAlpha > 0.01 &&
            inside({op.x, op.y, op.w, op.h}, {p.x, p.y, p.w, p.h}) && !(p.w >= 1000 && p.h >= 700))
          note(Drawn::Panel, stageRect(o, p.x, p.y, p.w, p.h), o, "the panel of \"" + op.text + "\" in " + here);
      }
    }
  }

  void button(const rt::Button& b, const std::string& here) {
    if (!b.enabled || !b.mouseEnabled) return;
    const rt::Graphics& g = b.state == rt::Button::Over ? b.over : b.state == rt::Button::Down ? b.down : b.up;
    rt::Rect face = b.getBounds(nullptr);
    double line = 0, radius = 0;
    for (const auto& op : g.ops())
      if (op.kind == rt::DrawOp::Rect) {
        face = stageRect(b, op.x, op.y, op.w, op.h);
        line = std::max(0.0, op.lineWidth);
        radius = op.radius;
        break;
      }
    controls_.push_back({face, line, radius, &b, drawn_.size() + controls_.size(), "the button " + here, true});
  }

  void field(const rt::TextField& t, const std::string& here) {
    rt::Rect box = stageRect(t, 0, 0, t.width, t.height);
    if (t.type == rt::TextField::Input || t.border || t.background)
      controls_.push_back({box, 1, 0, &t, drawn_.size() + controls_.size(), "the field " + here, false});
    const std::string& text = t.text();
    if (text.empty()) return;
    double inner = t.width - 2 * rules_.fieldPad;
    auto size = t.wordWrap ? image_.textSize(text, t.fontSize, t.bold, inner) : image_.textSize(text, t.fontSize, t.bold);
    if (size.w > inner + 0.5 || size.h > t.height - (t.multiline ? 2 * rules_.fieldPad : 0) + 0.5)
      fault(here + ": its text \"" + text + "\" does not fit the field with its padding");
  }

  // Something drawn after the control over its face (a popup over a form).
  bool covered(const Control& c) const {
    for (const Drawn& d : drawn_)
      if (d.order > c.order && !within(d.owner, c.object) && overlaps(d.r, c.face)) return true;
    for (const Control& o : controls_)
      if (o.order > c.order && !within(o.object, c.object) && overlaps(o.face, c.face)) return true;
    return false;
  }

  void control(const Control& c) {
    if (covered(c)) return;
    for (const Drawn& d : drawn_) {
      if (d.order > c.order || !overlaps(c.face, d.r)) continue;
      bool own = within(d.owner, c.object) || d.owner == c.object->parent();
      if (own && inside(d.r, c.face)) continue;  // its own label
      if (inside(c.face, d.r)) continue;         // it stands on a panel
      bool hidden = false;  // a ground it stands on (larger than its own face) hides it
      for (const Drawn& g : drawn_)
        hidden = hidden || (g.what == Drawn::Ground && g.order > d.order && g.order < c.order &&
                            inside(c.face, g.r) && g.r.w * g.r.h > 1.5 * c.face.w * c.face.h);
      if (!hidden) fault(c.name + " stands over " + d.name);
    }
    rt::Rect label;
    // Clear of the face's outline and of its rounded corners.
    if (!inkOnImage(c.face, std::max(c.line, 2.0) + 2 + 0.3 * c.radius, label)) return;
    double cx = c.face.x + c.face.w / 2, cy = c.face.y + c.face.h / 2;
    double lx = label.x + label.w / 2, ly = label.y + label.h / 2;
    if (c.button) {
      if (label.x - c.face.x < rules_.labelPadX || c.face.right() - label.right() < rules_.labelPadX ||
          label.y - c.face.y < rules_.labelPadY || c.face.bottom() - label.bottom() < rules_.labelPadY)
        fault(c.name + ": its label leaves too little room to its edges");
      if (std::fabs(lx - cx) > rules_.labelCentreSlack || std::fabs(ly - cy) > rules_.labelCentreSlack)
        fault(c.name + ": its label is not in the middle of its face (" + std::to_string(int(lx - cx)) + ", " +
              std::to_string(int(ly - cy)) + " off)");
    } else {
      // A one-line field with a face: its text clear of its sides, in the middle of its height.
      const auto& t = static_cast<const rt::TextField&>(*c.object);
      if (t.multiline) return;
      if (label.x - c.face.x < rules_.fieldPad || c.face.right() - label.right() < rules_.fieldPad)
        fault(c.name + ": its text touches its side");
      if (std::fabs(ly - cy) > rules_.labelCentreSlack)
        fault(c.name + ": its text is not in the middle of its height (" + std::to_string(int(ly - cy)) + " off)");
    }
  }

  // The pixels inside a stage rect that differ from its ground (its most
  // common colour): their bounds, in stage units.
  bool inkOnImage(const rt::Rect& r, double inset, rt::Rect& out) const {
    double sx = image_.width() / 1024.0, sy = image_.height() / 768.0;
    int x0 = int(std::ceil((r.x + inset) * sx)), y0 = int(std::ceil((r.y + inset) * sy));
    int x1 = int(std::floor((r.right() - inset) * sx)), y1 = int(std::floor((r.bottom() - inset) * sy));
    if (x1 - x0 < 2 || y1 - y0 < 2) return false;
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ++counts[image_.pixel(x, y)];
    std::uint32_t ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                           })->first;
    auto differs = [&](std::uint32_t p) {
      for (int s : {0, 8, 16})
        if (std::abs(int((p >> s) & 0xFF) - int((ground >> s) & 0xFF)) > 60) return true;
      return false;
    };
    rt::BoundsBuilder bb;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (differs(image_.pixel(x, y))) bb.add(x / sx, y / sy), bb.add((x + 1) / sx, (y + 1) / sy);
    if (!bb.any()) return false;
    out = bb.rect();
    return true;
  }

  void clearOf(const LayoutRules::Clear& c) {
    const rt::DisplayObject* popup = stage_.find(c.popup);
    if (!popup || !popup->visible) return;
    std::vector<const rt::Graphics*> drawings;
    popup->collectDrawing(drawings);
    bool shows = false;
    for (const auto* g : drawings) shows = shows || !g->empty();
    if (!shows) return;
    rt::Rect pr = popup->getBounds(nullptr);
    for (const std::string& e : c.elements) {
      const rt::DisplayObject* el = stage_.find(e);
      if (!el) {
        fault(e + " is not on the stage");
        continue;
      }
      if (overlaps(pr, el->getBounds(nullptr))) fault(c.popup + " covers " + e + ", which it speaks of");
    }
  }

  const rt::Stage& stage_;
  const rt::CairoRenderer& image_;
  LayoutRules rules_;
  std::vector<std::string> faults_;
  std::vector<Drawn> drawn_;
  std::vector<Control> controls_;
};

}  // namespace flowtest
