#pragma once
#include <SDL.h>

namespace app {

// Waits for the window's input between turns of the loop. Each look into
// SDL's events costs it a round of calls to the X server (some twenty reads
// of the connection, most of a still screen's cost), so on X11 the wait
// watches the connection itself and SDL's events are looked at only when
// something came on it, is queued already, or once a second for what SDL
// makes of its own (a signal's quit). Elsewhere SDL's own wait serves.
class WindowEvents {
 public:
  explicit WindowEvents(SDL_Window* window);

  // The next event to handle, false when there is none now. Looks into SDL's
  // events only when the last wait said something may be there.
  bool next(SDL_Event& ev);
  // Waits up to `ms` for input (at once when some is queued).
  void wait(int ms);

 private:
  void* display_ = nullptr;  // the X connection, when SDL runs on X11
  int fd_ = -1;
  bool look_ = true;         // SDL's events may hold something
  bool got_ = false;         // `held_` came from SDL's own wait
  SDL_Event held_{};
  int quietTurns_ = 0;
};

}  // namespace app
