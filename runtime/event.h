#pragma once
#include <functional>
#include <string>

namespace rt {

class DisplayObject;

// Pointer and key events dispatched through the tree, and the frame tick.
enum class EventType {
  Click,
  MouseDown,
  MouseUp,
  MouseMove,
  RollOver,
  RollOut,
  EnterFrame,
  KeyDown,
  KeyUp,
};

struct Event {
  EventType type = EventType::Click;
  DisplayObject* target = nullptr;
  DisplayObject* currentTarget = nullptr;
  double stageX = 0, stageY = 0;
  int keyCode = 0;
  bool stopped = false;  // stopPropagation
};

using Handler = std::function<void(Event&)>;

namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Escape = 27, Space = 32, Left = 37, Up = 38,
              Right = 39, Down = 40, Delete = 46;
}

}  // namespace rt
