#pragma once
#include <functional>

namespace rt {

// The application's own state that the loop reads: a request to exit ends
// the loop after the turn in which it was made.
class Application {
 public:
  void requestExit(int code = 0) {
    if (exitRequested_) return;
    exitRequested_ = true;
    exitCode_ = code;
    if (onExit) onExit(code);
  }
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }
  // Called once, when the exit is first asked for (tests record it; the
  // application may close its window there).
  std::function<void(int)> onExit;

 private:
  bool exitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace rt
