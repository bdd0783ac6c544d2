#include "app/window_events.h"

#include <poll.h>

#include <SDL_syswm.h>

namespace app {

namespace {
// Turns between looks into SDL's events while nothing comes (a second at 24 frames).
constexpr int kQuietTurns = 24;
}  // namespace

WindowEvents::WindowEvents(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool WindowEvents::next(SDL_Event& ev) {
  if (got_) {
    got_ = false;
    ev = held_;
    return true;
  }
  if (!look_) return false;
  if (SDL_PollEvent(&ev)) return true;
  look_ = false;
  return false;
}

void WindowEvents::wait(int ms) {
  look_ = true;
  if (fd_ < 0) {
    if (ms > 0 && SDL_WaitEventTimeout(&held_, ms)) got_ = true;
    else look_ = ms <= 0;
    return;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  // Events Xlib read along with a reply, or SDL's queue, are not on the connection any more.
  if (QLength(static_cast<Display*>(display_)) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
#endif
  if (ms <= 0) return;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, ms) > 0 || ++quietTurns_ >= kQuietTurns) {
    quietTurns_ = 0;
    return;
  }
  look_ = false;
}

}  // namespace app
