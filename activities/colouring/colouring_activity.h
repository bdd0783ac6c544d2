#pragma once
// The colouring page: it clears the painted flag to false on its flag frame,
// stops on its wait frame and starts its table's clips on their frames.
#include "activities/colouring/colouring_table.h"
#include "player/activity.h"

namespace colouring {

inline constexpr const char* kKind = "colouring";

class ColouringActivity : public player::TableEngine<ColouringTable> {
 public:
  using TableEngine::TableEngine;
  void frame(int frame) override;
};

}  // namespace colouring
