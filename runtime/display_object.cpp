/*
 * Gives a display tree object its place on the stage, its bounds and hit tests, and the listeners
 * and named methods it runs. Geometry starts from concatenatedMatrix and is carried down through
 * the children. Listeners enter through addListener and run in dispatchOwn, which copes with
 * handlers that add, remove or destroy while they run, because closures taken out are handed to
 * bury instead of being freed on the spot. A shared count of enter-frame listeners has to follow
 * each addition and removal. After destroy the object accepts no new listeners or methods.
 */
#include "runtime/display_object.h"

#include <algorithm>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace rt {

namespace {
// The number identifies a listener across all objects, so dispatchOwn can find it again after the
// vector has shifted.
std::uint64_t nextListenerSeq() {
  static std::uint64_t seq = 0;
  return ++seq;
}
// className returns a reference, so the answer for an object without a symbol must outlive the
// call.
const std::string kNoClass;
std::size_t& efCount() {
  static std::size_t n = 0;
  return n;
}
}  // namespace

std::size_t enterFrameListenerCount() { return efCount(); }

// An object that was destroyed first has an empty list here, so its listeners are not subtracted
// twice.
DisplayObject::~DisplayObject() {
  for (const auto& l : listeners_)
    if (l.type == EventType::EnterFrame) --efCount();
}

Clip* DisplayObject::asClip() { return kind_ == Kind::Clip ? static_cast<Clip*>(this) : nullptr; }
Container* DisplayObject::asContainer() { return isContainer() ? static_cast<Container*>(this) : nullptr; }

double DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X: return x_;
    case Prop::Y: return y_;
    case Prop::ScaleX: return scaleX_;
    case Prop::ScaleY: return scaleY_;
    case Prop::Rotation: return rotation_;
    case Prop::SkewX: return skewX_;
    case Prop::SkewY: return skewY_;
    case Prop::Alpha: return alpha;
  }
  return 0;
}

void DisplayObject::set(Prop p, double v) {
  switch (p) {
    case Prop::X: x_ = v; break;
    case Prop::Y: y_ = v; break;
    case Prop::ScaleX: scaleX_ = v; break;
    case Prop::ScaleY: scaleY_ = v; break;
    case Prop::Rotation: rotation_ = v; break;
    case Prop::SkewX: skewX_ = v; break;
    case Prop::SkewY: skewY_ = v; break;
    case Prop::Alpha: alpha = v; break;
  }
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // Parents multiply on the left, so a point passes through the nearest transform first. A child
  // at x 10 in a parent at x 100 with scaleX 2 has its origin at 10 * 2 + 100 = 120.
  for (const Container* p = parent_; p; p = p->parent_) m = p->matrix() * m;
  return m;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // A detached subtree ends in some other kind of object and gives nullptr.
  return o->kind_ == Kind::Stage ? const_cast<Stage*>(static_cast<const Stage*>(o)) : nullptr;
}

Clip* DisplayObject::root() const {
  if (movie_ && movie_->root()) return movie_->root();
  Clip* top = nullptr;
  // Without a movie root, the last clip met on the way up wins, which is the outermost one and may
  // be this object itself.
  for (const DisplayObject* o = this; o && o->kind_ != Kind::Stage; o = o->parent_)
    if (o->kind_ == Kind::Clip) top = const_cast<Clip*>(static_cast<const Clip*>(o));
  return top;
}

const std::string& DisplayObject::className() const { return symbol_ ? symbol_->className : kNoClass; }

void DisplayObject::collectDrawing(std::vector<const Graphics*>& out) const {
  if (!graphics.empty()) out.push_back(&graphics);
}

namespace {
void boundsOf(const DisplayObject& o, const Matrix& toTarget, BoundsBuilder& bb) {
  std::vector<const Graphics*> drawings;
  o.collectDrawing(drawings);
  for (const Graphics* g : drawings) {
    Rect r = g->bounds();
    // A flat drawing still counts: a horizontal line with w 50 and h 0 has no area but widens the
    // bounds.
    if (!r.empty() || r.w > 0 || r.h > 0) bb.add(toTarget.transformRect(r));
  }
  if (o.isContainer()) {
    for (const auto& c : static_cast<const Container&>(o).children()) {
      if (!c || c->destroyed()) continue;
      boundsOf(*c, toTarget * c->matrix(), bb);
    }
  }
}

bool shapeHit(const DisplayObject& o, const Matrix& toStage, double sx, double sy) {
  // A transform that collapses to zero scale has no inverse, so the object's own drawing cannot be
  // hit.
  if (toStage.invertible()) {
    Point local = toStage.inverse().apply({sx, sy});
    std::vector<const Graphics*> drawings;
    o.collectDrawing(drawings);
    for (const Graphics* g : drawings)
      if (g->hitTest(local.x, local.y)) return true;
  }
  if (o.isContainer()) {
    for (const auto& c : static_cast<const Container&>(o).children()) {
      if (!c || c->destroyed()) continue;
      // The search stops at the first hit, which is enough because the caller wants a yes or no,
      // not the topmost object.
      if (shapeHit(*c, toStage * c->matrix(), sx, sy)) return true;
    }
  }
  return false;
}
}  // namespace

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix toStage = concatenatedMatrix();
  // Goes up to the stage and back down into the target. With plain offsets, an object at stage x
  // 120 measured in a target at stage x 100 gets x 20.
  Matrix toTarget = targetSpace ? targetSpace->concatenatedMatrix().inverse() * toStage : toStage;
  BoundsBuilder bb;
  boundsOf(*this, toTarget, bb);
  // With nothing drawn, the result is a zero-size rectangle at the object's origin, so its
  // position is still usable.
  if (!bb.any()) {
    Point p = toTarget.apply({0, 0});
    return Rect{p.x, p.y, 0, 0};
  }
  return bb.rect();
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  // Compares upright stage rectangles, so two rotated shapes can report a hit when just their
  // corners' boxes overlap.
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains(sx, sy);
  return shapeHit(*this, concatenatedMatrix(), sx, sy);
}

void DisplayObject::setMask(DisplayObject* m) {
  // Setting the same mask again skips the reset. The link is weak, so a mask that has already been
  // freed needs no unmarking.
  if (auto old = mask.lock(); old && old.get() != m) old->isMask = false;
  mask = m ? m->weak_from_this() : std::weak_ptr<DisplayObject>{};
  if (m) m->isMask = true;
}

void DisplayObject::addEventListener(EventType type, const std::string& id, Handler h) {
  // A movie's listener on its own objects dies with them; on anything else it
  // must end when the movie does.
  Movie* running = runningMovie();
  if (running && running != movie_)
    addListener(type, id, std::move(h), running->watch(), running);
  else
    addListener(type, id, std::move(h), Watch{}, nullptr);
}

void DisplayObject::addEventListener(EventType type, const std::string& id, Handler h, Watch owner) {
  // With no owner movie recorded, dispatchOwn runs the handler in the scope of this object's own
  // movie.
  addListener(type, id, std::move(h), std::move(owner), nullptr);
}

void DisplayObject::addListener(EventType type, const std::string& id, Handler h, Watch owner, Movie* ownerMovie) {
  if (destroyed_ || (owner.owned() && !owner.alive())) return;
  // A listener whose owner has ended does not block its id; it is dropped below before the new one
  // is appended.
  for (const auto& l : listeners_)
    if (l.type == type && l.id == id && !l.ended()) return;
  dropEndedListeners();
  listeners_.push_back(Listener{type, id, std::move(h), nextListenerSeq(), std::move(owner), ownerMovie});
  if (type == EventType::EnterFrame) ++efCount();
}

std::size_t DisplayObject::dropEndedListeners() {
  std::size_t n = 0;
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    if (!it->ended()) {
      ++it;
      continue;
    }
    // It may be running: its closure lives until the dispatch ends.
    bury(std::make_shared<Handler>(std::move(it->fn)));
    if (it->type == EventType::EnterFrame) --efCount();
    it = listeners_.erase(it);
    ++n;
  }
  return n;
}

void DisplayObject::removeEventListener(EventType type, const std::string& id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const Listener& l) { return l.type == type && l.id == id; });
  // Removing an unknown id does nothing and leaves the enter-frame count alone.
  if (it == listeners_.end()) return;
  // The handler may be the one running: keep its closure alive until the dispatch ends.
  bury(std::make_shared<Handler>(std::move(it->fn)));
  if (it->type == EventType::EnterFrame) --efCount();
  listeners_.erase(it);
}

bool DisplayObject::hasEventListener(EventType type, const std::string& id) const {
  for (const auto& l : listeners_)
    if (l.type == type && (id.empty() || l.id == id) && !l.ended()) return true;
  return false;
}

void DisplayObject::dispatchOwn(Event& e) {
  if (destroyed_) return;
  // Snapshot by sequence: a listener removed during the dispatch does not run
  // later in it; one added during it waits for the next event.
  std::vector<std::uint64_t> seqs;
  for (const auto& l : listeners_)
    if (l.type == e.type) seqs.push_back(l.seq);
  // A handler may release the last outside reference to this object; the loop still reads its
  // members afterwards.
  auto keepAlive = weak_from_this().lock();
  for (std::uint64_t s : seqs) {
    if (destroyed_) return;
    // Looked up afresh for each number, since the previous handler may have added or erased
    // entries and invalidated iterators.
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.seq == s; });
    if (it == listeners_.end() || it->ended()) continue;
    Handler fn = it->fn;  // a copy: the listener may remove itself while it runs
    MovieCodeScope scope(it->ownerMovie ? it->ownerMovie : movie_);
    e.currentTarget = this;
    fn(e);
  }
}

void DisplayObject::defineMethod(const std::string& method, Method fn) {
  if (destroyed_) return;
  for (auto& [n, f] : methods_)
    if (n == method) {
      // The old method may be the one running, so it is buried before its slot is reused.
      bury(std::move(f));
      f = std::make_shared<Method>(std::move(fn));
      return;
    }
  methods_.push_back({method, std::make_shared<Method>(std::move(fn))});
}

bool DisplayObject::hasMethod(const std::string& method) const {
  for (const auto& m : methods_)
    if (m.first == method) return true;
  return false;
}

bool DisplayObject::callMethod(const std::string& method, const std::string& arg) {
  if (destroyed_) return false;
  for (auto& [n, f] : methods_)
    if (n == method) {
      auto keep = f;  // the method may redefine itself or destroy its object
      auto self = weak_from_this().lock();
      MovieCodeScope scope(movie_);
      (*keep)(arg);
      // Returns straight after the call: the method may have defined another one and reallocated
      // methods_, leaving n and f dangling.
      return true;
    }
  return false;
}

DisplayObject* DisplayObject::findMethodOwner(const std::string& method) {
  for (DisplayObject* o = this; o; o = o->parent_)
    if (!o->destroyed_ && o->hasMethod(method)) return o;
  return nullptr;
}

void DisplayObject::destroy() {
  if (destroyed_) return;
  // The stage is found through the parent chain and told first, while the object still has its
  // listeners and is not yet marked destroyed.
  if (Stage* s = stage()) s->notifyDestroyed(*this);
  destroyed_ = true;
  // Counted before the move below, which takes the entries away.
  for (const auto& l : listeners_)
    if (l.type == EventType::EnterFrame) --efCount();
  if (!listeners_.empty()) bury(std::make_shared<std::vector<Listener>>(std::move(listeners_)));
  // A moved-from vector has no guaranteed content; clearing it keeps the destructor from counting
  // these listeners again.
  listeners_.clear();
  if (behaviour_) bury(std::move(behaviour_));
  behaviour_.reset();
  if (!methods_.empty()) bury(std::make_shared<decltype(methods_)>(std::move(methods_)));
  methods_.clear();
}

}  // namespace rt
