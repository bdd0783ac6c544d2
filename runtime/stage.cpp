/*
 * Runs the application's turn: timelines advance, enter-frame listeners and frame scripts run,
 * deferred events drain, and services get their hooks in between. Pointer and key input becomes
 * events that climb from a target towards the stage. The tick, runDeferred, pointer and key entry
 * points hold a Scoped guard, and objects given to bury stay in memory until the outermost guard
 * ends, which is what lets a turn work with raw pointers such as pending_. Hover, press, focus and
 * drag are weak references, so they do not keep a removed object alive.
 */
#include "runtime/stage.h"

#include <algorithm>
#include <array>
#include <functional>

#include "runtime/movie.h"

namespace rt {

namespace {
// One list for the whole process, built on first use; every stage shares it.
std::vector<std::shared_ptr<void>>& graveyard() {
  static std::vector<std::shared_ptr<void>> g;
  return g;
}
}  // namespace

void bury(std::shared_ptr<void> p) {
  if (p) graveyard().push_back(std::move(p));
}

void flushGraveyard() {
  // Releasing one object can bury more (its children, its closures).
  while (!graveyard().empty()) {
    // The batch is moved out before it is released, because destructors may call bury, which must
    // not push into the vector being cleared. Whatever they add is picked up by the next round.
    auto batch = std::move(graveyard());
    graveyard().clear();
    batch.clear();
  }
}

std::size_t graveyardSize() { return graveyard().size(); }

Stage::Stage(Clock& clock, double width, double height) : Container(Kind::Stage), clock_(clock), width_(width), height_(height) {}

Stage::~Stage() {
  for (auto& c : children_)
    if (c) c->destroy();
  children_.clear();
  // No later endDispatch of this stage will empty the graveyard, so what the children buried is
  // released here.
  flushGraveyard();
}

void Stage::addService(LoopService* s) {
  // Adding a service twice has no effect, otherwise its hooks would run twice in a turn.
  if (std::find(services_.begin(), services_.end(), s) == services_.end()) services_.push_back(s);
}

void Stage::removeService(LoopService* s) { services_.erase(std::remove(services_.begin(), services_.end(), s), services_.end()); }

// Only the outermost end releases memory: if a handler inside tick calls clickObject, the depth
// goes 1, 2, 1, 0 and the flush comes at 0. A surplus call leaves the depth at 0 rather than below
// it.
void Stage::endDispatch() {
  if (--dispatchDepth_ <= 0) {
    dispatchDepth_ = 0;
    flushGraveyard();
  }
}

namespace {
constexpr std::size_t kPrefetchAhead = 4;

void prefetchObject(const DisplayObject* o) {
  if (!o) return;
  // The fields the tick reads span the object's first 64 bytes.
  __builtin_prefetch(o);
  // An object that does not start on a cache line boundary spreads its first 64 bytes over two
  // lines; this asks for the second.
  __builtin_prefetch(reinterpret_cast<const char*>(o) + 63);
}
}  // namespace

// No script runs while timelines advance, and a clip only changes its own
// child list, so the lists can be walked in place.
void Stage::advanceTree(DisplayObject& o) {
  if (o.destroyed()) return;
  // The stage is exempt, so the walk from the root is never cut short here.
  if (o.bornTick_ == tick_ && o.kind_ != Kind::Stage) {
    collectFresh(o);  // fresh instances wait for the next tick; their frame 1 runs now
    return;
  }
  if (o.kind_ == Kind::Clip) {
    auto* c = static_cast<Clip*>(&o);
    // A clip whose frame script is still due (made by code since the last
    // tick) shows its first frame before it moves on.
    if (c->scriptPending() || c->advance(tick_)) pending_.push_back(c);
  }
  if (!o.isContainer()) return;
  auto& kids = static_cast<Container&>(o).children();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    // The siblings lie apart in memory: asking for the next ones' first lines
    // early lets their misses overlap instead of coming one after the other.
    if (i + kPrefetchAhead < kids.size()) prefetchObject(kids[i + kPrefetchAhead].get());
    if (kids[i]) advanceTree(*kids[i]);
  }
}

// Gathers the due scripts of a whole new subtree, parent before child, without advancing a clip in
// it.
void Stage::collectFresh(DisplayObject& o) {
  if (o.destroyed()) return;
  if (Clip* c = o.asClip(); c && c->scriptPending()) pending_.push_back(c);
  if (!o.isContainer()) return;
  for (auto& k : static_cast<Container&>(o).children())
    if (k) collectFresh(*k);
}

namespace {
struct EnterFrameRef {
  std::uint64_t seq;
  std::weak_ptr<DisplayObject> obj;
  DisplayObject* self = nullptr;  // the stage: held by its owner, not by a shared_ptr
};

// The order of this walk does not decide who is called first, since dispatchEnterFrame sorts the
// result by seq.
void collectEnterFrame(DisplayObject& o, std::vector<EnterFrameRef>& out,
                       const std::function<void(DisplayObject&, std::vector<EnterFrameRef>&)>& own) {
  own(o, out);
  if (!o.isContainer()) return;
  for (auto& k : static_cast<Container&>(o).children())
    if (k && !k->destroyed()) collectEnterFrame(*k, out, own);
}
}  // namespace

// Listeners run by rising seq whatever their depth in the tree: seq 3 on a grandchild comes before
// seq 7 on the stage. The list is fixed before the first call, so a listener added by a handler
// waits for the next dispatch, and each one is looked up again by seq because an earlier handler
// may have removed it.
void Stage::dispatchEnterFrame() {
  if (enterFrameListenerCount() == 0) return;
  std::vector<EnterFrameRef> refs;
  collectEnterFrame(*this, refs, [](DisplayObject& o, std::vector<EnterFrameRef>& out) {
    for (const auto& l : o.listeners_)
      if (l.type == EventType::EnterFrame)
        out.push_back({l.seq, o.weak_from_this(), o.kind() == Kind::Stage ? &o : nullptr});
  });
  std::sort(refs.begin(), refs.end(), [](const EnterFrameRef& a, const EnterFrameRef& b) { return a.seq < b.seq; });
  for (const auto& r : refs) {
    auto obj = r.self ? DisplayObjectPtr(DisplayObjectPtr{}, r.self) : r.obj.lock();
    if (!obj || obj->destroyed()) continue;
    auto it = std::find_if(obj->listeners_.begin(), obj->listeners_.end(),
                           [&](const DisplayObject::Listener& l) { return l.seq == r.seq; });
    if (it == obj->listeners_.end() || it->ended()) continue;  // removed earlier in this dispatch
    // The handler is copied because it may add or remove listeners while it runs, which can
    // invalidate the iterator.
    Handler fn = it->fn;
    MovieCodeScope scope(it->ownerMovie ? it->ownerMovie : obj->movie());
    Event e;
    e.type = EventType::EnterFrame;
    e.target = e.currentTarget = obj.get();
    fn(e);
  }
}

void Stage::tick() {
  Scoped guard(*this);
  // The count rises at rate 0 as well, and before the walk, because advanceTree compares bornTick_
  // with the new number.
  ++tick_;
  if (frameRate_ > 0) {
    pending_.clear();
    advanceTree(*this);
    // Each pass walks its own copy of the list, so a hook can add or remove services without
    // upsetting the loop.
    for (auto* s : std::vector<LoopService*>(services_)) s->advanceFrame();
    dispatchEnterFrame();
    // Parents before children: the list is in tree order. A clip that a jump
    // moved on already ran its landing script and is no longer pending.
    std::vector<Clip*> due = std::move(pending_);
    pending_.clear();
    for (Clip* c : due) {
      // An earlier script in this list may have destroyed this clip or already caused its script
      // to run, so both are checked just before the call.
      if (c->destroyed() || !c->scriptPending()) continue;
      runPendingScripts(*c);
    }
  }
  for (auto* s : std::vector<LoopService*>(services_)) s->beforeDeferred();
  events_.drain();
  for (auto* s : std::vector<LoopService*>(services_)) s->endFrame();
}

// Closes a turn with the same three steps as tick, but counts no tick and moves no timeline.
void Stage::runDeferred() {
  Scoped guard(*this);
  for (auto* s : std::vector<LoopService*>(services_)) s->beforeDeferred();
  events_.drain();
  for (auto* s : std::vector<LoopService*>(services_)) s->endFrame();
}

void Stage::notifyFrameEntered(Clip& c, int frame, bool byJump) {
  // Once for every frame a clip enters: the services are copied (a hook may
  // add or remove one) onto the stack, not into a fresh vector.
  constexpr std::size_t kOnStack = 16;
  if (services_.size() > kOnStack) {
    for (auto* s : std::vector<LoopService*>(services_)) s->frameEntered(c, frame, byJump);
    return;
  }
  std::array<LoopService*, kOnStack> copy;
  std::size_t n = services_.size();
  std::copy(services_.begin(), services_.end(), copy.begin());
  for (std::size_t i = 0; i < n; ++i) copy[i]->frameEntered(c, frame, byJump);
}

void Stage::notifyDestroyed(DisplayObject& o) {
  if (drag_.target.lock().get() == &o) drag_.target.reset();
  for (auto* s : std::vector<LoopService*>(services_)) s->destroyed(o);
}

namespace {
// Listeners the movie put on objects it does not own (the stage itself, the
// shell's objects) go with it.
void dropEnded(DisplayObject& o, const std::function<void(DisplayObject&)>& drop) {
  drop(o);
  if (!o.isContainer()) return;
  for (auto& k : static_cast<Container&>(o).children())
    if (k && !k->destroyed()) dropEnded(*k, drop);
}
}  // namespace

// Takes down what the movie left outside its own tree: first the drag, then listeners, then stray
// objects, and last the services are told. The drag ends if the dragged object is the movie's, or
// if the code that began it belongs to a movie that is gone.
void Stage::notifyMovieUnloaded(Movie& m) {
  if (auto d = drag_.target.lock(); d && (d->movie() == &m || (drag_.owner.owned() && !drag_.owner.alive())))
    drag_.target.reset();
  dropEnded(*this, [](DisplayObject& o) { o.dropEndedListeners(); });
  // Objects the movie made and put outside its own tree (on the stage, into
  // the shell) go with it; its main timeline is taken down by the movie.
  std::vector<DisplayObjectPtr> strays;
  // Strays are only collected during the walk, since removing them at once would change the child
  // lists being iterated. A stray's own children are not searched, as they go with it.
  std::function<void(Container&)> gather = [&](Container& c) {
    for (auto& k : c.children()) {
      if (!k || k->destroyed() || k.get() == m.root()) continue;
      if (k->movie() == &m)
        strays.push_back(k);
      else if (k->isContainer())
        gather(static_cast<Container&>(*k));
    }
  };
  gather(*this);
  for (auto& o : strays) {
    o->destroy();
    if (Container* p = o->parent()) p->removeChild(o.get());
  }
  for (auto* s : std::vector<LoopService*>(services_)) s->movieUnloaded(m);
}

// ---- Pointer

namespace {
struct Pick {
  bool hit = false;
  DisplayObject* target = nullptr;
};

// Finds the topmost object under a stage point; toStage carries the product of all matrices down
// to o. A hit without a target means that something is drawn there but cannot receive the pointer
// itself, so the parent may claim it: a shape in a mouse-enabled clip yields a null target, and
// the clip answers with itself.
Pick pick(DisplayObject& o, const Matrix& toStage, double x, double y) {
  if (!o.visible || o.destroyed() || o.isMask) return {};
  auto localHit = [&](const Graphics& g) {
    // A matrix without an inverse, such as one with zero scale, covers no area and cannot be hit.
    if (!toStage.invertible()) return false;
    Point p = toStage.inverse().apply({x, y});
    return g.hitTest(p.x, p.y);
  };
  switch (o.kind()) {
    case Kind::Shape:
      return {localHit(o.graphics), nullptr};
    case Kind::Button: {
      auto& b = static_cast<Button&>(o);
      if (!localHit(b.hitGraphics()) && !localHit(b.graphics)) return {};
      // A button that ignores the mouse reports no hit at all, so the search goes on to what lies
      // beneath it.
      return b.mouseEnabled ? Pick{true, &o} : Pick{};
    }
    case Kind::Text: {
      std::vector<const Graphics*> d;
      o.collectDrawing(d);
      bool hit = false;
      for (auto* g : d) hit = hit || localHit(*g);
      if (!hit) return {};
      return o.mouseEnabled ? Pick{true, &o} : Pick{};
    }
    default:
      break;
  }
  auto& c = static_cast<Container&>(o);
  // A hit area replaces the usual search: neither the children nor the container's own drawing are
  // tested, even when the area is missed.
  if (auto area = c.hitArea.lock()) {
    if (area->hitTestPoint(x, y, true) && o.mouseEnabled) return {true, &o};
    return {};
  }
  const auto& kids = c.children();
  // Later children are drawn on top, so the search runs from the back of the list.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject* k = it->get();
    if (!k) continue;
    Pick p = pick(*k, toStage * k->matrix(), x, y);
    if (!p.hit) continue;
    // With mouseChildren off, a hit on a child counts for the container. If the container cannot
    // take it either, lower siblings still get their chance.
    if (!c.mouseChildren) {
      if (o.mouseEnabled && o.kind() != Kind::Stage) return {true, &o};
      continue;
    }
    if (p.target) return p;
    if (o.mouseEnabled && o.kind() != Kind::Stage) return {true, &o};
  }
  // The container's own drawing lies under its children, so it is tested last.
  if (o.kind() != Kind::Stage && o.mouseEnabled) {
    std::vector<const Graphics*> d;
    o.collectDrawing(d);
    for (auto* g : d)
      if (localHit(*g)) return {true, &o};
  }
  return {};
}

// The target and its ancestors, each kept alive for the dispatch (the stage
// itself may be owned outside a shared_ptr: it is held by its owner anyway).
std::vector<DisplayObjectPtr> chainOf(DisplayObject* t) {
  std::vector<DisplayObjectPtr> chain;
  for (DisplayObject* o = t; o; o = o->parent()) {
    DisplayObjectPtr p = o->weak_from_this().lock();
    if (!p) p = DisplayObjectPtr(DisplayObjectPtr{}, o);  // non-owning alias
    chain.push_back(p);
  }
  return chain;
}
}  // namespace

DisplayObject* Stage::hitTarget(double x, double y) const {
  Pick p = pick(const_cast<Stage&>(*this), matrix(), x, y);
  return p.target;
}

// The route is fixed before the first listener runs, so a handler that moves or removes objects
// does not change who hears the event. A null target sends it to the stage alone.
void Stage::bubble(Event& e, DisplayObject* target) {
  auto chain = chainOf(target ? target : this);
  e.target = target ? target : this;
  for (auto& o : chain) {
    if (o->destroyed()) continue;
    o->dispatchOwn(e);
    if (e.stopped) break;
  }
}

// Only the parts in which the old and new ancestor chains differ get events. Moving from button A
// to button B in the same panel gives A a RollOut and B a RollOver, and the panel neither.
void Stage::updateHover(double x, double y) {
  DisplayObject* t = hitTarget(x, y);
  auto old = hover_.lock();
  if (old.get() == t) return;
  auto oldChain = chainOf(old.get());
  auto newChain = chainOf(t);
  auto inChain = [](const std::vector<DisplayObjectPtr>& c, DisplayObject* o) {
    return std::any_of(c.begin(), c.end(), [&](const DisplayObjectPtr& p) { return p.get() == o; });
  };
  // Stored before the handlers run, so one that asks for effectiveCursor gets the answer for the
  // new object.
  hover_ = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
  for (auto& o : oldChain) {
    if (inChain(newChain, o.get()) || o->destroyed()) continue;
    if (o->kind() == Kind::Button) static_cast<Button&>(*o).state = Button::Up;
    Event e;
    e.type = EventType::RollOut;
    e.target = o.get();
    e.stageX = x, e.stageY = y;
    o->dispatchOwn(e);
  }
  // Entering goes from the outermost object inwards, the reverse of the leaving order above.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    auto& o = *it;
    if (inChain(oldChain, o.get()) || o->destroyed()) continue;
    if (o->kind() == Kind::Button) static_cast<Button&>(*o).state = pointerDown_ ? Button::Down : Button::Over;
    Event e;
    e.type = EventType::RollOver;
    e.target = o.get();
    e.stageX = x, e.stageY = y;
    o->dispatchOwn(e);
  }
}

void Stage::moveDrag() {
  auto d = drag_.target.lock();
  if (!d || d->destroyed()) return;
  // Position and bounds are in the parent's coordinates, so the pointer is converted before the
  // offset and limits apply.
  Point p = d->parent() ? d->parent()->globalToLocal(pointer_) : pointer_;
  double nx = p.x + drag_.offset.x, ny = p.y + drag_.offset.y;
  if (drag_.bounded) {
    nx = std::clamp(nx, drag_.bounds.x, drag_.bounds.right());
    ny = std::clamp(ny, drag_.bounds.y, drag_.bounds.bottom());
  }
  d->setX(nx);
  d->setY(ny);
}

void Stage::startDrag(DisplayObject& o, bool lockCenter, const Rect* bounds) {
  drag_.target = o.weak_from_this();
  drag_.owner = runningMovieWatch();
  drag_.offset = {0, 0};
  // The offset keeps the grabbed point under the pointer: an object at x 100 grabbed at 90 gets
  // 10, so a pointer at 150 puts it at 160. With lockCenter it stays zero and the object's origin
  // sits on the pointer.
  if (!lockCenter) {
    Point p = o.parent() ? o.parent()->globalToLocal(pointer_) : pointer_;
    drag_.offset = {o.x() - p.x, o.y() - p.y};
  }
  drag_.bounded = bounds != nullptr;
  if (bounds) drag_.bounds = *bounds;
  moveDrag();
}

void Stage::stopDrag() { drag_.target.reset(); }

void Stage::pointerMove(double x, double y) {
  Scoped guard(*this);
  pointer_ = {x, y};
  // The drag moves first so that the hover test sees the object in its new place.
  moveDrag();
  updateHover(x, y);
  Event e;
  e.type = EventType::MouseMove;
  e.stageX = x, e.stageY = y;
  // The target is looked up afresh because roll handlers may have changed the scene.
  bubble(e, hitTarget(x, y));
}

void Stage::pointerDown(double x, double y) {
  Scoped guard(*this);
  pointer_ = {x, y};
  pointerDown_ = true;
  updateHover(x, y);
  DisplayObject* t = hitTarget(x, y);
  // Remembered so that pointerUp can tell a click from a release elsewhere.
  pressed_ = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
  if (t && t->kind() == Kind::Button) static_cast<Button*>(t)->state = Button::Down;
  if (t && t->kind() == Kind::Text && static_cast<TextField*>(t)->type == TextField::Input)
    setFocus(static_cast<TextField*>(t));
  else
    setFocus(nullptr);
  Event e;
  e.type = EventType::MouseDown;
  e.stageX = x, e.stageY = y;
  bubble(e, t);
}

void Stage::pointerUp(double x, double y) {
  Scoped guard(*this);
  pointer_ = {x, y};
  pointerDown_ = false;
  DisplayObject* t = hitTarget(x, y);
  // The lock keeps the pressed object alive through the MouseUp handlers, and the reset means one
  // press can give at most one click. Pressing on A and releasing on B sends B a MouseUp and
  // neither a Click.
  auto pressed = pressed_.lock();
  pressed_.reset();
  if (pressed && pressed->kind() == Kind::Button) static_cast<Button&>(*pressed).state = Button::Up;
  if (t && t->kind() == Kind::Button) static_cast<Button*>(t)->state = Button::Over;
  Event up;
  up.type = EventType::MouseUp;
  up.stageX = x, up.stageY = y;
  bubble(up, t);
  if (t && pressed.get() == t && !t->destroyed()) {
    Event click;
    click.type = EventType::Click;
    click.stageX = x, click.stageY = y;
    bubble(click, t);
  }
}

// Sends the three events without a hit test, so hidden or covered objects receive them too. Button
// state, focus and the pressed object are left as they are, and a handler that destroys the target
// ends the sequence.
void Stage::clickObject(DisplayObject& target) {
  Scoped guard(*this);
  auto keep = target.weak_from_this().lock();
  Point c = target.localToGlobal({0, 0});
  for (EventType t : {EventType::MouseDown, EventType::MouseUp, EventType::Click}) {
    if (target.destroyed()) return;
    Event e;
    e.type = t;
    e.stageX = c.x, e.stageY = c.y;
    bubble(e, &target);
  }
}

void Stage::setFocus(TextField* f) { focus_ = f ? f->weak_from_this() : std::weak_ptr<DisplayObject>{}; }

namespace {
// Input fields a child can reach with the keyboard, in the order the screen shows them.
void collectInputFields(DisplayObject& o, std::vector<TextField*>& out) {
  if (o.destroyed() || !o.visible) return;
  if (o.kind() == Kind::Text) {
    auto& t = static_cast<TextField&>(o);
    if (t.type == TextField::Input && t.mouseEnabled) out.push_back(&t);
    return;
  }
  if (!o.isContainer()) return;
  for (auto& k : static_cast<Container&>(o).children())
    if (k) collectInputFields(*k, out);
}
}  // namespace

void Stage::moveFocus(bool back) {
  std::vector<TextField*> fields;
  collectInputFields(*this, fields);
  if (fields.empty()) return;
  // When the focused field is not in the list, or there is none, Tab begins at the first field and
  // Shift+Tab at the last. Stepping back adds size - 1 to avoid going below zero: from field 0 of
  // 3, (0 + 2) % 3 gives 2.
  auto at = std::find(fields.begin(), fields.end(), focus());
  std::size_t i;
  if (at == fields.end())
    i = back ? fields.size() - 1 : 0;
  else
    i = (static_cast<std::size_t>(at - fields.begin()) + (back ? fields.size() - 1 : 1)) % fields.size();
  setFocus(fields[i]);
  fields[i]->setCaret(fields[i]->text().size());
}

void Stage::keyDown(int code) {
  Scoped guard(*this);
  if (code == key::Shift) shiftDown_ = true;
  // Read before Tab moves the focus, so the KeyDown goes to the field being left, while the
  // matching KeyUp reads the focus anew and goes to the field that has it by then.
  TextField* f = focus();
  // Tab moves on to the next field, Shift+Tab back; the key still reaches the listeners.
  if (code == key::Tab) moveFocus(shiftDown_);
  if (f && !f->destroyed() && f->type == TextField::Input) {
    switch (code) {
      case key::Backspace: f->backspace(); break;
      case key::Delete: f->deleteForward(); break;
      case key::Left: f->caretLeft(); break;
      case key::Right: f->caretRight(); break;
      default: break;
    }
  }
  Event e;
  e.type = EventType::KeyDown;
  e.keyCode = code;
  bubble(e, f && !f->destroyed() ? static_cast<DisplayObject*>(f) : nullptr);
}

void Stage::keyUp(int code) {
  Scoped guard(*this);
  if (code == key::Shift) shiftDown_ = false;
  TextField* f = focus();
  Event e;
  e.type = EventType::KeyUp;
  e.keyCode = code;
  bubble(e, f && !f->destroyed() ? static_cast<DisplayObject*>(f) : nullptr);
}

void Stage::textInput(const std::string& utf8) {
  TextField* f = focus();
  // Text is dropped unless an input field has the focus.
  if (f && !f->destroyed() && f->type == TextField::Input) f->insertText(utf8);
}

void Stage::setCursor(std::string form) {
  cursor_ = std::move(form);
  cursorOwner_ = runningMovieWatch();
}

const std::string& Stage::cursor() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kAuto = "auto";
  return cursorOwner_.alive() ? cursor_ : kAuto;
}

std::string Stage::effectiveCursor() const {
  if (const std::string& form = cursor(); form != "auto") return form;
  // Climbs from the hovered object, and the first ancestor that qualifies decides. A disabled
  // button does not qualify itself, but a buttonMode container around it with useHandCursor still
  // gives the hand.
  for (DisplayObject* o = hover_.lock().get(); o; o = o->parent())
    if (o->kind() == Kind::Button ? static_cast<const Button*>(o)->enabled && o->useHandCursor
                                  : o->buttonMode && o->useHandCursor)
      return "hand";
  return "arrow";
}

}  // namespace rt
