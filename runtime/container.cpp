/*
 * Keeps the ordered child list and the parent links that mirror it: what enters children_ gets
 * parent_ set, and what is removed has it cleared. Adding runs through addChildAt, which first
 * takes the child out of a former parent; removal runs through removeChildAt, which also drops a
 * focus held by the child or below it. Lookup by name skips destroyed objects, which may still be
 * listed.
 */
#include "runtime/container.h"

#include <algorithm>
#include <sstream>

#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace rt {

Container::~Container() {
  // Children are shared and may outlive the container, so their raw back pointer must not be left
  // dangling.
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
    if (c->parent_ == this) {
      setChildIndex(c.get(), index);
      return c.get();
    }
    // c is held by value here, so removal from the old parent cannot free the object.
    c->parent_->removeChild(c.get());
  }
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
    // Asked of this container, since the child's own way up to the stage has just been cut.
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
  // Clamped after the erase, when the list is one shorter: of 3 children, index 3 becomes 2, the
  // top.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
}

void Container::insertPlaced(DisplayObjectPtr c) {
  // Placed instances keep depth order among themselves, wherever code put
  // other children in between (a movie container at index 1, trails under
  // older ones): a new one goes right under the first placed child of a
  // greater depth, or on top when there is none.
  std::size_t i = children_.size();
  // The depth comparison is strict, so a new child lands above placed ones of equal depth.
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
    // Empty parts are skipped: "a..b" finds what "a.b" does, and an empty path gives this
    // container.
    if (part.empty()) continue;
    if (!cur || !cur->isContainer()) return nullptr;
    cur = static_cast<const Container*>(cur)->getChildByName(part);
  }
  return const_cast<DisplayObject*>(cur);
}

void Container::destroy() {
  if (destroyed_) return;
  // The base goes first and sets destroyed_, so a call that comes back here while the children are
  // destroyed returns at once.
  DisplayObject::destroy();
  for (auto& c : children_)
    if (c) c->destroy();
}

}  // namespace rt
