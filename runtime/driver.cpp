#include "runtime/driver.h"

#include <cmath>

namespace rt {

Driver::Driver(double frameRate) : stage_(std::make_unique<Stage>(clock_)) { stage_->setFrameRate(frameRate); }

void Driver::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    double rate = stage_->frameRate();
    if (rate > 0) {
      carryMs_ += 1000.0 / rate;
      auto whole = static_cast<std::uint64_t>(std::floor(carryMs_ + 1e-6));
      carryMs_ -= static_cast<double>(whole);
      clock_.advance(whole);
    }
    stage_->tick();
  }
}

void Driver::settle() { stage_->runDeferred(); }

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
  for (double fy = 0.1; fy < 1.0; fy += 0.2)
    for (double fx = 0.1; fx < 1.0; fx += 0.2) {
      Point q{b.x + b.w * fx, b.y + b.h * fy};
      if (o->hitTestPoint(q.x, q.y, true)) {
        p = q;
        return true;
      }
    }
  return true;
}

bool Driver::clickAt(double x, double y) {
  stage_->pointerMove(x, y);
  stage_->pointerDown(x, y);
  stage_->pointerUp(x, y);
  return true;
}

bool Driver::click(const std::string& path) { return click(find(path)); }

bool Driver::click(DisplayObject* target) {
  Point p;
  if (!centreOf(target, p)) return false;
  // Only when the pointer there would reach the target (itself or a child of it).
  DisplayObject* hit = stage_->hitTarget(p.x, p.y);
  bool reaches = false;
  for (DisplayObject* o = hit; o; o = o->parent())
    if (o == target) reaches = true;
  if (!reaches) return false;
  clickAt(p.x, p.y);
  return true;
}

bool Driver::press(const std::string& path) {
  Point p;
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

}  // namespace rt
