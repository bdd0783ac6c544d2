// The application: one window, the stage scaled into it, the frame loop.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/course.h"
#include "app/window_events.h"
#include "runtime/application.h"
#include "runtime/backends/cairo_renderer.h"
#include "runtime/backends/curl_http.h"
#include "runtime/backends/sdl_audio.h"
#include "runtime/clock.h"
#include "runtime/frame_pacer.h"
#include "runtime/package.h"
#include "runtime/screen_watch.h"
#include "runtime/stage.h"
#include "runtime/xdg_opener.h"

namespace {

struct Options {
  long frames = -1;  // < 0: run until closed
  std::string screenshot;
  std::string contentDir;
  bool debugDraw = false;
};

void usage() {
  std::fprintf(stderr,
               "usage: course [--frames N] [--screenshot FILE] [--content DIR] [--debug-draw]\n"
               "  --frames N         run N frames, then exit 0\n"
               "  --screenshot FILE  write the last frame shown as PNG\n"
               "  --content DIR      the content folder (default: the installed one)\n"
               "  --debug-draw       show the developer's captions (clip names, frame numbers)\n");
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--frames") {
      const char* v = value();
      char* end = nullptr;
      if (!v || (o.frames = std::strtol(v, &end, 10)) < 0 || *end) return false;
    } else if (a == "--screenshot") {
      const char* v = value();
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--content") {
      const char* v = value();
      if (!v) return false;
      o.contentDir = v;
    } else if (a == "--debug-draw") {
      o.debugDraw = true;
    } else {
      return false;
    }
  }
  return true;
}

// SDL keys to the runtime's key codes; 0 for keys the stage does not take.
int keyCode(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return rt::key::Backspace;
    case SDLK_TAB: return rt::key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return rt::key::Enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return rt::key::Shift;
    case SDLK_ESCAPE: return rt::key::Escape;
    case SDLK_SPACE: return rt::key::Space;
    case SDLK_LEFT: return rt::key::Left;
    case SDLK_UP: return rt::key::Up;
    case SDLK_RIGHT: return rt::key::Right;
    case SDLK_DOWN: return rt::key::Down;
    case SDLK_DELETE: return rt::key::Delete;
    default: break;
  }
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + static_cast<int>(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + static_cast<int>(k - SDLK_0);
  return 0;
}

using rt::Letterbox;

class Window {
 public:
  bool open(int w, int h) {
    // Every frame is drawn by cairo on the CPU into the window's own surface
    // (no GL driver, which alone would take more memory than the whole
    // course); only the rectangles a frame redrew are copied and presented.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("Level 1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return window_ && surface();
  }
  ~Window() {
    for (auto& [name, c] : cursors_) SDL_FreeCursor(c);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
  }

  SDL_Window* sdl() const { return window_; }

  // The window's drawable size in pixels.
  void pixelSize(int& w, int& h) {
    w = h = 0;
    if (SDL_Surface* s = surface()) w = s->w, h = s->h;
  }

  // Copies the rectangles the frame redrew to the window and presents them;
  // the frame is drawn at the window's own pixel size, so it is copied as is.
  void present(const rt::CairoRenderer& frame, const rt::Damage& damage) {
    SDL_Surface* target = surface();
    if (!target) return;
    if (!frame_ || framePixels_ != frame.pixels() || frame_->w != frame.width() || frame_->h != frame.height()) {
      if (frame_) SDL_FreeSurface(frame_);
      frame_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.pixels()), frame.width(),
                                                  frame.height(), 32, frame.stride(), SDL_PIXELFORMAT_ARGB8888);
      framePixels_ = frame.pixels();
      if (!frame_) return;
      SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    rects_.clear();
    for (const rt::PixelRect& r : damage.rects()) {
      SDL_Rect src{r.x, r.y, r.w, r.h};
      SDL_Rect dst = src;
      SDL_BlitSurface(frame_, &src, target, &dst);
      rects_.push_back(src);
    }
    if (damage.full()) SDL_UpdateWindowSurface(window_);
    else SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }

  // A window point (in window coordinates) on the stage.
  rt::Point toStage(double wx, double wy, double stageW, double stageH) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Letterbox b = Letterbox::fit(w, h, stageW, stageH);
    return {(wx - b.x) / b.scale, (wy - b.y) / b.scale};
  }
  rt::Point fingerToStage(double fx, double fy, double stageW, double stageH) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return toStage(fx * w, fy * h, stageW, stageH);
  }

  void setFullScreen(bool on) {
    if (on == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
    else fullScreen_ = on;  // keep asking would only repeat the failure
  }
  bool fullScreen() const { return fullScreen_; }

  void setCursor(const std::string& name) {
    if (name == cursorName_) return;
    cursorName_ = name;
    SDL_SystemCursor id = (name == "hand" || name == "button") ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW;
    SDL_Cursor*& c = cursors_[id];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
  }

 private:
  // The window's surface; SDL makes it anew after a resize.
  SDL_Surface* surface() { return window_ ? SDL_GetWindowSurface(window_) : nullptr; }

  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // the cairo frame's pixels, as SDL sees them
  const std::uint8_t* framePixels_ = nullptr;
  std::vector<SDL_Rect> rects_;
  bool fullScreen_ = false;
  std::string cursorName_;
  std::map<int, SDL_Cursor*> cursors_;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseOptions(argc, argv, opt)) {
    usage();
    return 2;
  }
  rt::setDefaultContentDir(opt.contentDir.empty() ? std::string(COURSE_CONTENT_DIR) : opt.contentDir);
  const char* audioDir = std::getenv("COURSE_AUDIO_DIR");
  rt::setDefaultAudioDir(audioDir && *audioDir ? audioDir : COURSE_AUDIO_DIR);
  rt::setDebugDrawing(opt.debugDraw);

  // Declared first so that SDL closes last, after the audio and the window.
  struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
  } sdlQuit;
  rt::SystemClock clock;
  rt::Stage stage(clock, 1024, 768);
  rt::SystemCalendar calendar;
  // The network: polled once per loop turn, never blocking.
  rt::CurlHttpClient http(stage.events());
  // Sound: with no audio device the course goes on silently.
  rt::SdlAudio audio;
  rt::XdgOpener browser;

  app::Backends backends;
  backends.calendar = &calendar;
  backends.http = &http;
  backends.audio = &audio;
  backends.browser = &browser;
  app::Course course(stage, backends);
  rt::Application& application = course.application();
  std::string loadError;
  if (!course.start(&loadError)) {
    std::fprintf(stderr, "course: %s\n", loadError.c_str());
    return 1;
  }

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "course: no display: %s\n", SDL_GetError());
    return 1;
  }
  int status = 0;
  {
    Window window;
    if (!window.open(static_cast<int>(stage.stageWidth()), static_cast<int>(stage.stageHeight()))) {
      std::fprintf(stderr, "course: cannot open the window: %s\n", SDL_GetError());
      return 1;
    }
    rt::CairoRenderer renderer(static_cast<int>(stage.stageWidth()), static_cast<int>(stage.stageHeight()));
    SDL_StartTextInput();

    const double sw = stage.stageWidth(), sh = stage.stageHeight();
    rt::FramePacer pacer(static_cast<double>(clock.nowMs()));
    double lastRenderMs = -1e9;
    long frames = 0;
    bool running = true;
    bool dirty = true;
    rt::ScreenWatch screen;
    app::WindowEvents events(window.sdl());
    SDL_Event ev;
    while (running) {
      while (events.next(ev)) {
        switch (ev.type) {
          case SDL_QUIT: running = false; break;
          case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touch comes as finger events
            {
              rt::Point p = window.toStage(ev.motion.x, ev.motion.y, sw, sh);
              stage.pointerMove(p.x, p.y);
            }
            break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            {
              rt::Point p = window.toStage(ev.button.x, ev.button.y, sw, sh);
              if (ev.type == SDL_MOUSEBUTTONDOWN) stage.pointerDown(p.x, p.y);
              else stage.pointerUp(p.x, p.y);
            }
            break;
          case SDL_FINGERDOWN:
          case SDL_FINGERUP:
          case SDL_FINGERMOTION: {
            rt::Point p = window.fingerToStage(ev.tfinger.x, ev.tfinger.y, sw, sh);
            if (ev.type == SDL_FINGERDOWN) {
              stage.pointerMove(p.x, p.y);
              stage.pointerDown(p.x, p.y);
            } else if (ev.type == SDL_FINGERUP) {
              stage.pointerUp(p.x, p.y);
            } else {
              stage.pointerMove(p.x, p.y);
            }
            break;
          }
          case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_F11) {
              if (!ev.key.repeat) stage.fullScreen = !stage.fullScreen;
            } else if (int code = keyCode(ev.key.keysym.sym)) {
              stage.keyDown(code);
            }
            break;
          case SDL_KEYUP:
            if (int code = keyCode(ev.key.keysym.sym); code && ev.key.keysym.sym != SDLK_F11) stage.keyUp(code);
            break;
          case SDL_TEXTINPUT: stage.textInput(ev.text.text); break;
          case SDL_WINDOWEVENT: screen.invalidate(); break;
          default: break;
        }
        dirty = true;
      }
      http.poll();

      double now = static_cast<double>(clock.nowMs());
      bool frameDue = pacer.turn(stage, now);
      if (frameDue) ++frames;
      if (application.exitRequested()) {
        status = application.exitCode();
        running = false;
      }
      window.setFullScreen(stage.fullScreen);
      window.setCursor(stage.effectiveCursor());

      // The screen is looked at on every frame, and between frames when input
      // came; it is drawn and presented only when what it shows changed.
      if (frameDue || (dirty && now - lastRenderMs >= 33)) {
        int pw = 0, ph = 0;
        window.pixelSize(pw, ph);
        if (pw > 0 && ph > 0 && (pw != renderer.width() || ph != renderer.height())) {
          renderer.resize(pw, ph);
          screen.invalidate();
        }
        if (screen.draw(stage, renderer)) {
          window.present(renderer, screen.damage());
          lastRenderMs = now;
        }
        dirty = false;
      }
      if (opt.frames >= 0 && frames >= opt.frames) running = false;
      if (!running) break;

      // Input wakes the wait at once. Between frames the turn comes back when
      // something is due at its own time: a timer's next event or a sound's
      // end, or every 10 ms while an answer is on its way; a still screen
      // wakes once a frame.
      double waitFrom = static_cast<double>(clock.nowMs());
      double until = std::min(pacer.nextMs(), course.context().timers->nextDueMs());
      for (const auto& p : course.sound().playing())  // one past its end is looked at again in 10 ms
        until = std::min(until, static_cast<double>(p.endMs) > waitFrom ? static_cast<double>(p.endMs) : waitFrom + 10);
      if (http.busy()) until = std::min(until, waitFrom + 10);
      audio.rest();
      // Rounded up: a wait cut to whole milliseconds below the time due
      // would come back early and spin through the rest of that millisecond.
      events.wait(static_cast<int>(std::ceil(until - waitFrom)));
    }
    if (!opt.screenshot.empty()) {
      renderer.render(stage);
      if (!renderer.writePng(opt.screenshot)) {
        std::fprintf(stderr, "course: cannot write %s\n", opt.screenshot.c_str());
        status = 1;
      }
    }
    SDL_StopTextInput();
  }
  return status;
}
