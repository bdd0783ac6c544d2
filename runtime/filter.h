#pragma once

namespace rt {

// A filter drawn over an object and its children; only blur is known.
struct Filter {
  enum Kind { Blur } kind = Blur;
  double blurX = 0, blurY = 0;
  int quality = 1;
};

}  // namespace rt
