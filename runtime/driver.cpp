/*
 * Moves a stage through time on a test clock and feeds it pointer, key and text input. Stepping,
 * or taking paced turns, moves the stage on, while the queries look an object up by path and fall
 * back to null, 0, empty or false when it is missing or of another kind. Clicks, moves and drags
 * first pick a point on the object and check that the stage's hit test leads there, then send the
 * pointer events. The clock, the carried fraction of a millisecond and the pacer are the state
 * that lasts between calls.
 */
#include "runtime/driver.h"

#include <algorithm>
#include <cmath>

namespace rt {

Driver::Driver(double frameRate) : stage_(std::make_unique<Stage>(clock_)) { stage_->setFrameRate(frameRate); }

void Driver::step(int frames) {
  // A pacer kept from earlier turns would find the stepped time overdue and run extra frames to
  // catch up.
  pacer_.reset();
  for (int i = 0; i < frames; ++i) {
    // Read again for each frame, since a tick may change the rate.
    double rate = stage_->frameRate();
    if (rate > 0) {
      carryMs_ += 1000.0 / rate;
      // The clock takes whole milliseconds, so the fraction is carried: at rate 24, frames of
      // 41.667 ms advance it by 41, 42 and 42, 125 in all. The small addition keeps a sum just
      // under a whole number from losing a millisecond.
      auto whole = static_cast<std::uint64_t>(std::floor(carryMs_ + 1e-6));
      carryMs_ -= static_cast<double>(whole);
      clock_.advance(whole);
    }
    stage_->tick();
  }
}

void Driver::settle() { stage_->runDeferred(); }

bool Driver::turn() {
  const auto now = static_cast<double>(clock_.nowMs());
  // Starting at the present time makes the first turn's frame due at once.
  if (!pacer_) pacer_.emplace(now);
  return pacer_->turn(*stage_, now);
}

DisplayObject* Driver::find(const std::string& path) const { return stage_->find(path); }

Clip* Driver::clip(const std::string& path) const {
  DisplayObject* o = find(path);
  return o ? o->asClip() : nullptr;
}

TextField* Driver::field(const std::string& path) const {
  DisplayObject* o = find(path);
  return o && o->kind() == Kind::Text ? static_cast<TextField*>(o) : nullptr;
}

int Driver::frameOf(const std::string& path) const {
  Clip* c = clip(path);
  return c ? c->currentFrame() : 0;
}

std::string Driver::labelOf(const std::string& path) const {
  Clip* c = clip(path);
  return c ? c->currentFrameLabel() : std::string{};
}

bool Driver::playing(const std::string& path) const {
  Clip* c = clip(path);
  return c && c->isPlaying();
}

bool Driver::centreOf(const std::string& path, Point& p) const { return centreOf(find(path), p); }

bool Driver::centreOf(DisplayObject* o, Point& p) {
  if (!o) return false;
  // Aim at a point the object itself draws: the centre of its bounds, or the
  // first point of a coarse grid over them that hits its shape.
  Rect b = o->getBounds(nullptr);
  p = {b.x + b.w / 2, b.y + b.h / 2};
  if (o->hitTestPoint(p.x, p.y, true)) return true;
  // Five steps each way, at 0.1 to 0.9 of the size, row by row from the top.
  for (double fy = 0.1; fy < 1.0; fy += 0.2)
    for (double fx = 0.1; fx < 1.0; fx += 0.2) {
      Point q{b.x + b.w * fx, b.y + b.h * fy};
      if (o->hitTestPoint(q.x, q.y, true)) {
        p = q;
        return true;
      }
    }
  // With no hit the centre stands, so true means only that the object exists.
  return true;
}

bool Driver::clickAt(double x, double y) {
  stage_->pointerMove(x, y);
  stage_->pointerDown(x, y);
  stage_->pointerUp(x, y);
  return true;
}

bool Driver::click(const std::string& path) { return click(find(path)); }

bool Driver::reachable(DisplayObject* target, Point& p) const {
  if (!centreOf(target, p)) return false;
  // The hit may be a descendant, so the walk goes up through its parents.
  for (DisplayObject* o = stage_->hitTarget(p.x, p.y); o; o = o->parent())
    if (o == target) return true;
  return false;
}

bool Driver::click(DisplayObject* target) {
  Point p;
  if (!reachable(target, p)) return false;
  clickAt(p.x, p.y);
  return true;
}

bool Driver::press(const std::string& path) {
  Point p;
  // Unlike a click, this does not ask whether something else is on top.
  if (!centreOf(path, p)) return false;
  stage_->pointerMove(p.x, p.y);
  stage_->pointerDown(p.x, p.y);
  return true;
}

bool Driver::release(const std::string& path) {
  Point p;
  if (!centreOf(path, p)) return false;
  stage_->pointerMove(p.x, p.y);
  stage_->pointerUp(p.x, p.y);
  return true;
}

void Driver::type(const std::string& utf8) { stage_->textInput(utf8); }

void Driver::key(int code) {
  stage_->keyDown(code);
  stage_->keyUp(code);
}

bool Driver::focus(const std::string& path) { return click(path); }

bool Driver::moveOnto(const std::string& path) { return moveOnto(find(path)); }

bool Driver::moveOnto(DisplayObject* target) {
  Point p;
  if (!reachable(target, p)) return false;
  stage_->pointerMove(p.x, p.y);
  return true;
}

bool Driver::drag(const std::string& from, const std::string& to, int moves) { return drag(find(from), find(to), moves); }

bool Driver::drag(DisplayObject* from, DisplayObject* to, int moves) {
  Point start;
  if (!to || !reachable(from, start)) return false;
  // Held while its own handlers run: a press handler may take the piece out of the tree.
  DisplayObjectPtr keepTo = to->shared_from_this();
  stage_->pointerMove(start.x, start.y);
  stage_->pointerDown(start.x, start.y);
  // Aimed after the press: the press may have moved things (a piece brought to the top).
  Point end;
  if (to->destroyed() || !centreOf(to, end)) end = start;
  // Zero or fewer moves become one, which also avoids dividing by zero.
  moves = std::max(moves, 1);
  for (int i = 1; i <= moves; ++i) {
    // Four moves from x 10 to 50 visit 20, 30, 40 and 50.
    double f = static_cast<double>(i) / moves;
    stage_->pointerMove(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f);
  }
  stage_->pointerUp(end.x, end.y);
  return true;
}

namespace {
void collectByClass(DisplayObject& o, const std::string& className, std::vector<DisplayObject*>& out) {
  // A parent is listed before its children.
  if (!o.destroyed() && o.className() == className) out.push_back(&o);
  if (Container* c = o.asContainer())
    for (const auto& k : c->children())
      if (k) collectByClass(*k, className, out);
}
}  // namespace

DisplayObject* Driver::findByClass(const std::string& className) const {
  auto all = allOfClass(className);
  return all.empty() ? nullptr : all.front();
}

std::vector<DisplayObject*> Driver::allOfClass(const std::string& className) const {
  std::vector<DisplayObject*> out;
  if (!className.empty()) collectByClass(*stage_, className, out);
  return out;
}

}  // namespace rt
