#pragma once
#include <string>
#include <vector>

#include "runtime/display_object.h"

namespace rt {

// An object holding children in display order (last drawn on top).
class Container : public DisplayObject {
 public:
  explicit Container(Kind k = Kind::Container) : DisplayObject(k) {}
  ~Container() override;

  bool mouseChildren = true;
  // A clip's hit area: when set, it alone decides what the pointer hits.
  std::weak_ptr<DisplayObject> hitArea;

  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObject* getChildAt(int i) const;
  DisplayObjectPtr childPtrAt(int i) const;
  DisplayObject* getChildByName(const std::string& n) const;
  int getChildIndex(const DisplayObject* c) const;
  DisplayObject* addChild(DisplayObjectPtr c);
  DisplayObject* addChildAt(DisplayObjectPtr c, int index);
  // Removes it from the list; the object lives on while someone holds it.
  DisplayObjectPtr removeChild(DisplayObject* c);
  DisplayObjectPtr removeChildAt(int i);
  void setChildIndex(DisplayObject* c, int index);
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  bool contains(const DisplayObject* o) const;

  // A descendant by instance names joined by dots ("casp.cara.boca"),
  // resolved on the frames shown now.
  DisplayObject* find(const std::string& path) const;

  void destroy() override;

 protected:
  void insertPlaced(DisplayObjectPtr c);
  // The child list is DisplayObject's children_, kept among the fields the tick reads.
};

}  // namespace rt
