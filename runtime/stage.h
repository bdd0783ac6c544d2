#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/clock.h"
#include "runtime/display.h"
#include "runtime/event_queue.h"

namespace rt {

class Movie;

// Services that ride on the frame loop (tweens, timers, HTTP, sound). Each
// hook runs at its place in the tick.
class LoopService {
 public:
  virtual ~LoopService() = default;
  virtual void advanceFrame() {}    // step 1, after the timelines (only when a frame ticks)
  virtual void beforeDeferred() {}  // step 4, before the queue drains (every turn)
  virtual void endFrame() {}        // step 5 (every turn)
  virtual void frameEntered(Clip&, int /*frame*/, bool /*byJump*/) {}
  virtual void destroyed(DisplayObject&) {}
  virtual void movieUnloaded(Movie&) {}
};

// Releases memory of destroyed objects at the end of the outermost dispatch.
void bury(std::shared_ptr<void> p);
void flushGraveyard();
std::size_t graveyardSize();

class Stage : public Container {
 public:
  explicit Stage(Clock& clock, double width = 1024, double height = 768);
  ~Stage() override;

  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  // One rate for the whole application; 0 stops every timeline, tween and
  // enter-frame listener while input, network and timers go on.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double r) { frameRate_ = r < 0 ? 0 : r; }

  Clock& clock() const { return clock_; }
  EventQueue& events() { return events_; }
  std::uint64_t tickCount() const { return tick_; }

  void addService(LoopService* s);
  void removeService(LoopService* s);
  const std::vector<LoopService*>& services() const { return services_; }

  // One turn of the loop: advance, enter-frame listeners, frame scripts (not
  // at rate 0), then deferred events, then sound starts.
  void tick();
  // Only the deferred events (between frames, and at rate 0).
  void runDeferred();

  // Input, in stage coordinates.
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void keyDown(int keyCode);
  void keyUp(int keyCode);
  void textInput(const std::string& utf8);
  Point pointer() const { return pointer_; }
  bool pointerIsDown() const { return pointerDown_; }
  // The object the pointer would hit at a stage point (nullptr: the stage itself).
  DisplayObject* hitTarget(double x, double y) const;
  // Delivers a click straight to an object, as if the pointer went down and up on it.
  void clickObject(DisplayObject& target);

  TextField* focus() const { return focus_.lock().get() ? static_cast<TextField*>(focus_.lock().get()) : nullptr; }
  void setFocus(TextField* f);
  // To the next input field of the screen (Tab), or the one before (Shift+Tab), round.
  void moveFocus(bool back);

  // The pointer's look chosen by code: "auto", "button", "hand", "arrow". A
  // form that a movie's code sets ends with the movie: once it is unloaded the
  // form reads "auto" again, so a page cannot leave its cursor on the next screen.
  void setCursor(std::string form);
  const std::string& cursor() const;
  // What the pointer shows: the chosen form, or under "auto" a hand over
  // buttonMode objects and enabled buttons, the arrow elsewhere.
  std::string effectiveCursor() const;

  bool fullScreen = false;

  // Dispatch guard: memory of destroyed objects is kept until the outermost
  // dispatch ends.
  void beginDispatch() { ++dispatchDepth_; }
  void endDispatch();
  bool inDispatch() const { return dispatchDepth_ > 0; }

  // Notifications from timelines and objects to the services.
  void notifyFrameEntered(Clip& c, int frame, bool byJump);
  void notifyDestroyed(DisplayObject& o);
  void notifyMovieUnloaded(Movie& m);

  // Dragging: the object follows the pointer until stopDrag.
  void startDrag(DisplayObject& o, bool lockCenter = false, const Rect* bounds = nullptr);
  void stopDrag();
  DisplayObject* dragged() const { return drag_.target.lock().get(); }

 private:
  struct Scoped {
    Stage& s;
    explicit Scoped(Stage& st) : s(st) { s.beginDispatch(); }
    ~Scoped() { s.endDispatch(); }
  };
  void advanceTree(DisplayObject& o);
  void collectFresh(DisplayObject& o);
  void dispatchEnterFrame();
  void bubble(Event& e, DisplayObject* target);
  void updateHover(double x, double y);
  void moveDrag();

  Clock& clock_;
  double width_, height_;
  double frameRate_ = 24;
  EventQueue events_;
  std::uint64_t tick_ = 0;
  std::vector<LoopService*> services_;
  // Clips whose new frame waits for its script, in tree order (parents first).
  // Raw pointers are safe: nothing removed during a tick is freed before it ends.
  std::vector<Clip*> pending_;
  int dispatchDepth_ = 0;
  Point pointer_;
  bool pointerDown_ = false;
  bool shiftDown_ = false;
  std::weak_ptr<DisplayObject> pressed_;
  std::weak_ptr<DisplayObject> hover_;
  std::weak_ptr<DisplayObject> focus_;
  std::string cursor_ = "auto";
  Watch cursorOwner_;  // the movie whose code chose the form
  struct Drag {
    std::weak_ptr<DisplayObject> target;
    Point offset;
    bool bounded = false;
    Rect bounds;
    Watch owner;  // the movie whose code started it
  } drag_;
};

}  // namespace rt
