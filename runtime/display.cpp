/*
 * Carries the display tree's behaviour: matrices, bounds and hit tests, listeners and named
 * methods, child lists, and text editing. Matrices and the search for the stage or a method walk
 * up through parent_; bounds, shape hits and destruction walk down the children. Handlers may
 * remove themselves or destroy their object, so calls run on a copy or a held reference, and what
 * is dropped meanwhile goes to bury. After destroy an object may still be listed, and the walks
 * for bounds, hits and names pass over it. Carets are byte offsets that rest on UTF-8 character
 * boundaries.
 */
#include "runtime/display.h"

#include <algorithm>
#include <sstream>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace rt {

namespace {
// Numbers are unique across all objects and start at 1; dispatchOwn uses them to find a listener
// again after the list has changed.
std::uint64_t nextListenerSeq() {
  static std::uint64_t seq = 0;
  return ++seq;
}
// className returns a reference, so an object without a symbol needs an empty string that outlives
// the call.
const std::string kNoClass;
// Counts enter-frame listeners over all objects. addListener raises it, and each way a listener
// leaves (removal, an ended owner, destroy, the destructor) must lower it once. An ended listener
// stays counted until it is dropped.
std::size_t& efCount() {
  static std::size_t n = 0;
  return n;
}
}  // namespace

std::size_t enterFrameListenerCount() { return efCount(); }

ColorTransform ColorTransform::concat(const ColorTransform& in) const {
  ColorTransform r;
  r.redMultiplier = redMultiplier * in.redMultiplier;
  r.greenMultiplier = greenMultiplier * in.greenMultiplier;
  r.blueMultiplier = blueMultiplier * in.blueMultiplier;
  r.alphaMultiplier = alphaMultiplier * in.alphaMultiplier;
  // Applies in first and this transform second, so the order matters: halving after adding 20
  // leaves an offset of 10, adding 20 after halving leaves 20.
  r.redOffset = redOffset + redMultiplier * in.redOffset;
  r.greenOffset = greenOffset + greenMultiplier * in.greenOffset;
  r.blueOffset = blueOffset + blueMultiplier * in.blueOffset;
  r.alphaOffset = alphaOffset + alphaMultiplier * in.alphaOffset;
  return r;
}

ColorTransform ColorTransform::flat(std::uint32_t rgb) { return tint(rgb, 1.0); }

ColorTransform ColorTransform::tint(std::uint32_t rgb, double amount) {
  ColorTransform t;
  // Amount 0 changes nothing and 1 leaves only the colour; 0.5 towards 0x0000FF turns a blue of
  // 100 into 50 + 127.5.
  double keep = 1 - amount;
  t.redMultiplier = t.greenMultiplier = t.blueMultiplier = keep;
  t.redOffset = ((rgb >> 16) & 0xFF) * amount;
  t.greenOffset = ((rgb >> 8) & 0xFF) * amount;
  t.blueOffset = (rgb & 0xFF) * amount;
  return t;
}

DisplayObject::~DisplayObject() {
  // destroy empties the list, so this lowers the count only for an object that was never
  // destroyed.
  for (const auto& l : listeners_)
    if (l.type == EventType::EnterFrame) --efCount();
}

// The kind_ tag vouches for the static cast; an object of another kind gives null.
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
  // Each parent multiplies from the left, so a point passes through the object's own matrix first
  // and the topmost one last.
  for (const Container* p = parent_; p; p = p->parent_) m = p->matrix() * m;
  return m;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // Only the topmost object can be the stage. A detached subtree gives null, which removeChildAt
  // and destroy test for.
  return o->kind_ == Kind::Stage ? const_cast<Stage*>(static_cast<const Stage*>(o)) : nullptr;
}

Clip* DisplayObject::root() const {
  // The movie's root wins. Otherwise the topmost clip on the way up is taken, this object
  // included, or null when there is none.
  if (movie_ && movie_->root()) return movie_->root();
  Clip* top = nullptr;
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
    // A drawing with width but no height, such as a level line, still counts towards the bounds.
    if (!r.empty() || r.w > 0 || r.h > 0) bb.add(toTarget.transformRect(r));
  }
  if (o.isContainer()) {
    for (const auto& c : static_cast<const Container&>(o).children()) {
      if (!c || c->destroyed()) continue;
      // The child's matrix goes on the right, so one product is carried down and no child has to
      // walk its parents again.
      boundsOf(*c, toTarget * c->matrix(), bb);
    }
  }
}

bool shapeHit(const DisplayObject& o, const Matrix& toStage, double sx, double sy) {
  // A matrix that flattens the object, such as scale 0, cannot be inverted to bring the point into
  // local space, so its own drawing is passed over.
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
      if (shapeHit(*c, toStage * c->matrix(), sx, sy)) return true;
    }
  }
  return false;
}
}  // namespace

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix toStage = concatenatedMatrix();
  // Goes up to the stage and then down into the target by the inverse of the target's matrix;
  // without a target the result is in stage coordinates.
  Matrix toTarget = targetSpace ? targetSpace->concatenatedMatrix().inverse() * toStage : toStage;
  BoundsBuilder bb;
  boundsOf(*this, toTarget, bb);
  // With nothing drawn, the result is a rectangle of no size at the object's origin, so callers
  // still get a position.
  if (!bb.any()) {
    Point p = toTarget.apply({0, 0});
    return Rect{p.x, p.y, 0, 0};
  }
  return bb.rect();
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  // Compares bounding boxes on the stage, so two objects can hit while their drawn shapes stay
  // apart.
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains(sx, sy);
  return shapeHit(*this, concatenatedMatrix(), sx, sy);
}

void DisplayObject::setMask(DisplayObject* m) {
  // The former mask loses its flag unless it is set again. The link is weak, so something else,
  // such as a parent's child list, must keep the mask alive.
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
  addListener(type, id, std::move(h), std::move(owner), nullptr);
}

void DisplayObject::addListener(EventType type, const std::string& id, Handler h, Watch owner, Movie* ownerMovie) {
  // A listener whose owner has already ended would never run, so it is not stored.
  if (destroyed_ || (owner.owned() && !owner.alive())) return;
  // A live listener with the same type and id keeps its handler and the new one is discarded,
  // unlike defineMethod, which replaces. An ended one does not block the addition.
  for (const auto& l : listeners_)
    if (l.type == type && l.id == id && !l.ended()) return;
  dropEndedListeners();
  listeners_.push_back(Listener{type, id, std::move(h), nextListenerSeq(), std::move(owner), ownerMovie});
  if (type == EventType::EnterFrame) ++efCount();
}

// Also runs before each insertion, so a list that keeps gaining listeners does not pile up ended
// ones.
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
  // At most one entry can match, since addListener refuses a live duplicate and drops ended
  // entries before it inserts.
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const Listener& l) { return l.type == type && l.id == id; });
  if (it == listeners_.end()) return;
  // The handler may be the one running: keep its closure alive until the dispatch ends.
  bury(std::make_shared<Handler>(std::move(it->fn)));
  if (it->type == EventType::EnterFrame) --efCount();
  listeners_.erase(it);
}

bool DisplayObject::hasEventListener(EventType type, const std::string& id) const {
  // An empty id asks for a listener of this type under whatever id.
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
  // A handler may release the last other reference to this object; the lock keeps it valid until
  // the loop is done.
  auto keepAlive = weak_from_this().lock();
  for (std::uint64_t s : seqs) {
    // Checked on each turn: once a handler destroys the object, the remaining listeners do not
    // run.
    if (destroyed_) return;
    // Searched afresh by number, because a handler may add or erase listeners and so invalidate
    // iterators and shift indexes.
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.seq == s; });
    if (it == listeners_.end() || it->ended()) continue;
    Handler fn = it->fn;  // a copy: the listener may remove itself while it runs
    // Runs under the movie recorded when the listener was added, or else under the object's own
    // movie.
    MovieCodeScope scope(it->ownerMovie ? it->ownerMovie : movie_);
    e.currentTarget = this;
    fn(e);
  }
}

void DisplayObject::defineMethod(const std::string& method, Method fn) {
  if (destroyed_) return;
  for (auto& [n, f] : methods_)
    if (n == method) {
      // A call in progress may be using the old function, so it is buried and a new one takes its
      // place instead of being overwritten.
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
      return true;
    }
  return false;
}

// Starts at this object and goes up, so the nearest definition wins; destroyed objects on the way
// are skipped.
DisplayObject* DisplayObject::findMethodOwner(const std::string& method) {
  for (DisplayObject* o = this; o; o = o->parent_)
    if (!o->destroyed_ && o->hasMethod(method)) return o;
  return nullptr;
}

void DisplayObject::destroy() {
  if (destroyed_) return;
  // Told before destroyed_ is set. An object already cut off from the stage finds none and sends
  // no notice.
  if (Stage* s = stage()) s->notifyDestroyed(*this);
  destroyed_ = true;
  // Must come before the list is moved away, while its entries can still be counted.
  for (const auto& l : listeners_)
    if (l.type == EventType::EnterFrame) --efCount();
  if (!listeners_.empty()) bury(std::make_shared<std::vector<Listener>>(std::move(listeners_)));
  // A moved-from vector has unspecified content; clearing it makes sure the destructor does not
  // lower the count a second time.
  listeners_.clear();
  if (behaviour_) bury(std::move(behaviour_));
  behaviour_.reset();
  if (!methods_.empty()) bury(std::make_shared<decltype(methods_)>(std::move(methods_)));
  methods_.clear();
}

// ---- Container

Container::~Container() {
  // Someone may still hold a child after its container is gone. The check on parent_ leaves alone
  // a child that belongs elsewhere.
  for (auto& c : children_)
    if (c && c->parent_ == this) c->parent_ = nullptr;
}

DisplayObject* Container::getChildAt(int i) const {
  return i >= 0 && i < numChildren() ? children_[static_cast<std::size_t>(i)].get() : nullptr;
}

DisplayObjectPtr Container::childPtrAt(int i) const {
  return i >= 0 && i < numChildren() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

DisplayObject* Container::getChildByName(const std::string& n) const {
  // Names need not be unique: the lowest in display order that is not destroyed wins.
  for (const auto& c : children_)
    if (c && c->name == n && !c->destroyed()) return c.get();
  return nullptr;
}

int Container::getChildIndex(const DisplayObject* c) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return static_cast<int>(i);
  return -1;
}

bool Container::contains(const DisplayObject* o) const {
  for (; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

DisplayObject* Container::addChild(DisplayObjectPtr c) { return addChildAt(std::move(c), numChildren()); }

DisplayObject* Container::addChildAt(DisplayObjectPtr c, int index) {
  if (!c || c.get() == this) return nullptr;
  if (c->parent_) {
    // Under the same parent this is only a reorder, so the focus is kept and nothing is buried.
    if (c->parent_ == this) {
      setChildIndex(c.get(), index);
      return c.get();
    }
    c->parent_->removeChild(c.get());
  }
  // Clamped after the old parent let go. Index 99 in a list of 4 becomes 4, on top; a negative
  // index becomes 0, at the bottom.
  index = std::clamp(index, 0, numChildren());
  c->parent_ = this;
  if (!c->movie_) c->movie_ = movie_;
  children_.insert(children_.begin() + index, c);
  return c.get();
}

DisplayObjectPtr Container::removeChild(DisplayObject* c) { return removeChildAt(getChildIndex(c)); }

DisplayObjectPtr Container::removeChildAt(int i) {
  if (i < 0 || i >= numChildren()) return nullptr;
  DisplayObjectPtr c = children_[static_cast<std::size_t>(i)];
  children_.erase(children_.begin() + i);
  if (c) {
    c->parent_ = nullptr;
    // Looks up from this container, because the child no longer has a parent. The focus goes when
    // the focused field is the child itself or lies anywhere below it.
    if (Stage* s = stage()) {
      if (TextField* f = s->focus(); f && (f == c.get() || (c->isContainer() && static_cast<Container*>(c.get())->contains(f))))
        s->setFocus(nullptr);
    }
    bury(c);
  }
  return c;
}

void Container::setChildIndex(DisplayObject* c, int index) {
  int from = getChildIndex(c);
  if (from < 0) return;
  DisplayObjectPtr keep = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  // Counts positions in the list without the child, so the index is where it ends up: moving the
  // first of A, B, C to 1 gives B, A, C.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
}

void Container::insertPlaced(DisplayObjectPtr c) {
  // Placed instances keep depth order among themselves, wherever code put
  // other children in between (a movie container at index 1, trails under
  // older ones): a new one goes right under the first placed child of a
  // greater depth, or on top when there is none.
  std::size_t i = children_.size();
  // With a placed child of depth 1, one added by code and a placed one of depth 5, a new depth 3
  // goes to index 2, right under depth 5.
  for (std::size_t j = 0; j < children_.size(); ++j)
    if (children_[j] && children_[j]->placement_ >= 0 && children_[j]->depth_ > c->depth_) {
      i = j;
      break;
    }
  c->parent_ = this;
  if (!c->movie_) c->movie_ = movie_;
  children_.insert(children_.begin() + static_cast<long>(i), std::move(c));
}

DisplayObject* Container::find(const std::string& path) const {
  const DisplayObject* cur = this;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '.')) {
    if (part.empty()) continue;
    // A name that was not found leaves cur null, so the next part ends the search; a missing last
    // part returns that null.
    if (!cur || !cur->isContainer()) return nullptr;
    cur = static_cast<const Container*>(cur)->getChildByName(part);
  }
  return const_cast<DisplayObject*>(cur);
}

void Container::destroy() {
  if (destroyed_) return;
  // Runs before the children, while the parent links still lead to the stage, and sets the flag
  // that stops a second pass.
  DisplayObject::destroy();
  for (auto& c : children_)
    if (c) c->destroy();
}

// ---- Button

void Button::collectDrawing(std::vector<const Graphics*>& out) const {
  // Falls back to the up drawing when the current state has none of its own. The object's own
  // graphics follow and so lie on top.
  const Graphics* g = &up;
  if (state == Down && !down.empty()) g = &down;
  else if (state == Over && !over.empty()) g = &over;
  if (!g->empty()) out.push_back(g);
  DisplayObject::collectDrawing(out);
}

// Without a hit drawing of its own, the up drawing decides, whatever state the button shows.
const Graphics& Button::hitGraphics() const { return hit.empty() ? up : hit; }

// ---- TextField

std::size_t utf8Length(const std::string& s) {
  // Counts the bytes that are not of the form 10xxxxxx, which is one per character: "é" has two
  // bytes and counts as 1.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string htmlToPlain(const std::string& html) {
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      std::size_t end = html.find('>', i);
      // A '<' that is never closed drops the rest of the text.
      if (end == std::string::npos) break;
      std::string tag = html.substr(i + 1, end - i - 1);
      for (auto& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // Only these exact forms leave a newline; other tags vanish. Newlines at the very end are
      // cut after the loop, so a closing paragraph adds no blank line.
      if (tag == "br" || tag == "br/" || tag == "br /" || tag == "/p") out += '\n';
      i = end + 1;
    } else if (html[i] == '&') {
      // Each entity is decoded once and its result is not read again: "&amp;lt;" becomes "&lt;".
      // An unknown entity stays as written.
      static const std::pair<const char*, const char*> ents[] = {
          {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}};
      bool done = false;
      for (auto [e, r] : ents) {
        std::size_t len = std::char_traits<char>::length(e);
        if (html.compare(i, len, e) == 0) {
          out += r;
          i += len;
          done = true;
          break;
        }
      }
      if (!done) out += html[i++];
    } else {
      out += html[i++];
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TextField::setText(std::string t) {
  // Text set by code is cut only in input fields, whereas insertText applies the limit to whatever
  // field it is called on.
  if (maxChars > 0 && type == Input) {
    std::size_t n = 0, i = 0;
    // Stops at the first byte of the character past the limit, so none is split: with maxChars 2,
    // "aéb" is cut at byte 3, leaving "aé".
    for (; i < t.size(); ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && n++ == static_cast<std::size_t>(maxChars)) break;
    t.resize(i);
  }
  text_ = std::move(t);
  html_.clear();
  isHtml_ = false;
  caret_ = text_.size();
}

void TextField::setHtmlText(std::string h) {
  html_ = std::move(h);
  // The plain form is what the caret, lengths and edits work on; the markup is kept beside it.
  // maxChars is not applied here.
  text_ = htmlToPlain(html_);
  isHtml_ = true;
  caret_ = text_.size();
}

std::string TextField::displayText() const {
  if (!displayAsPassword) return text_;
  std::string out;
  // One bullet per character, not per byte, so "né" shows two.
  for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) out += "\xE2\x80\xA2";
  return out;
}

void TextField::setCaret(std::size_t c) {
  // Past the end becomes the end; an offset inside a character then moves back to its first byte,
  // as 1 within "é" becomes 0.
  c = std::min(c, text_.size());
  while (c > 0 && c < text_.size() && (static_cast<unsigned char>(text_[c]) & 0xC0) == 0x80) --c;
  caret_ = c;
}

void TextField::insertText(const std::string& utf8) {
  std::string add;
  for (char ch : utf8) {
    // Filtered before the limit is applied, so dropped line breaks use up no room.
    if (ch == '\r' || (ch == '\n' && !multiline)) continue;
    add += ch;
  }
  if (maxChars > 0) {
    // Tested first because the subtraction is unsigned and would wrap to a huge room when the text
    // is already over the limit.
    std::size_t room = utf8Length(text_) >= static_cast<std::size_t>(maxChars)
                           ? 0
                           : static_cast<std::size_t>(maxChars) - utf8Length(text_);
    std::size_t n = 0, i = 0;
    // With maxChars 5 and three characters present, room is 2 and "xyz" is cut to "xy"; with room
    // 0 it stops at the first byte.
    for (; i < add.size(); ++i)
      if ((static_cast<unsigned char>(add[i]) & 0xC0) != 0x80 && n++ == room) break;
    add.resize(i);
  }
  // The markup would no longer match the edited text, so the field turns plain.
  if (isHtml_) {
    html_.clear();
    isHtml_ = false;
  }
  text_.insert(caret_, add);
  caret_ += add.size();
}

void TextField::backspace() {
  if (caret_ == 0) return;
  // Moves back over continuation bytes to take a whole character: in "aé" with the caret at 3,
  // start becomes 1 and two bytes go.
  std::size_t start = caret_ - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  text_.erase(start, caret_ - start);
  caret_ = start;
}

void TextField::deleteForward() {
  if (caret_ >= text_.size()) return;
  // Extends to the start of the next character; the caret keeps its offset and now stands before
  // what followed.
  std::size_t end = caret_ + 1;
  while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
  text_.erase(caret_, end - caret_);
}

void TextField::caretLeft() {
  if (caret_ == 0) return;
  // One byte back at least, then on to the character's first byte, so the caret never rests inside
  // one.
  --caret_;
  while (caret_ > 0 && (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80) --caret_;
}

void TextField::caretRight() {
  if (caret_ >= text_.size()) return;
  // Passes the first byte and its continuation bytes, stopping at the next character or the end of
  // the text.
  ++caret_;
  while (caret_ < text_.size() && (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80) ++caret_;
}

void TextField::collectDrawing(std::vector<const Graphics*>& out) const {
  // The field's box is what the pointer hits and what its bounds are.
  box_.clear();
  DrawOp op;
  op.kind = DrawOp::Text;
  op.x = 0, op.y = 0, op.w = width, op.h = height;
  op.fontSize = fontSize;
  op.textColor = textColor;
  box_.add(op);
  // Callers get a pointer into this field, and the next call rebuilds what it points to, so it is
  // for use at once.
  out.push_back(&box_);
  DisplayObject::collectDrawing(out);
}

}  // namespace rt
