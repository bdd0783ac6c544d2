#pragma once
#include "runtime/display_object.h"

namespace rt {

// An object that only draws (its graphics); it takes the pointer where it draws.
class Shape : public DisplayObject {
 public:
  Shape() : DisplayObject(Kind::Shape) {}
};

}  // namespace rt
