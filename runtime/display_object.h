#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/color_transform.h"
#include "runtime/event.h"
#include "runtime/filter.h"
#include "runtime/geometry.h"
#include "runtime/graphics.h"
#include "runtime/lifetime.h"

namespace rt {

class Container;
class Clip;
class Stage;
class Movie;
struct Symbol;

enum class Kind : std::uint8_t { Shape, Clip, Button, Text, Container, Stage };

// The properties a tween or a placement key can set.
enum class Prop { X, Y, ScaleX, ScaleY, Rotation, SkewX, SkewY, Alpha };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 protected:
  // What the frame loop reads of every object on every tick, declared first
  // and together (64 bytes with the vtable pointer and the weak self): a tree
  // of tens of thousands of objects is walked with one or two adjacent cache
  // lines per object instead of a miss per field. So a container's child list
  // and a clip's timeline state live here, for Container and Clip to use.
  Kind kind_;
  bool destroyed_ = false;
  bool clipPlaying_ = true;
  bool clipPending_ = false;  // the entered frame's script has not run yet
  int clipFrame_ = 1;
  std::uint64_t bornTick_ = 0;
  std::vector<std::shared_ptr<DisplayObject>> children_;
  Container* parent_ = nullptr;
  Movie* movie_ = nullptr;

 public:
  explicit DisplayObject(Kind k) : kind_(k) {}
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  bool isContainer() const { return kind_ == Kind::Clip || kind_ == Kind::Container || kind_ == Kind::Stage; }
  bool isClip() const { return kind_ == Kind::Clip; }
  Clip* asClip();
  Container* asContainer();

  std::string name;

  // Transform.
  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }
  double skewX() const { return skewX_; }
  double skewY() const { return skewY_; }
  void setX(double v) { x_ = v; }
  void setY(double v) { y_ = v; }
  void setScaleX(double v) { scaleX_ = v; }
  void setScaleY(double v) { scaleY_ = v; }
  void setRotation(double v) { rotation_ = v; }
  void setSkewX(double v) { skewX_ = v; }
  void setSkewY(double v) { skewY_ = v; }
  double get(Prop p) const;
  void set(Prop p, double v);
  Matrix matrix() const { return composeMatrix(x_, y_, scaleX_, scaleY_, rotation_, skewX_, skewY_); }
  // Local to stage, through every ancestor.
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
  Point globalToLocal(Point p) const { return concatenatedMatrix().inverse().apply(p); }

  double alpha = 1;
  bool visible = true;
  ColorTransform colorTransform;
  std::vector<Filter> filters;
  // A mask shows this object only where the mask draws; the mask itself is not drawn.
  std::weak_ptr<DisplayObject> mask;
  bool isMask = false;
  // Sets the mask and marks it as one (nullptr: no mask); a mask that is
  // replaced draws and takes the pointer again.
  void setMask(DisplayObject* m);

  // Pointer flags.
  bool mouseEnabled = true;
  bool buttonMode = false;  // hand cursor over it
  bool useHandCursor = true;

  // What this object itself draws (for a clip: its run-time drawing; the frame's
  // placeholder drawing comes from its symbol).
  Graphics graphics;
  // The drawing shown now: run-time graphics plus, for clips, the frame's drawing.
  virtual void collectDrawing(std::vector<const Graphics*>& out) const;

  // Bounds of what it and its descendants draw, in the target's coordinates
  // (nullptr: stage). Invisible and transparent objects count.
  Rect getBounds(const DisplayObject* targetSpace = nullptr) const;
  bool hitTestObject(const DisplayObject& other) const;
  // Stage point against the drawn shape (shapeFlag) or the bounds.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;

  Container* parent() const { return parent_; }
  Stage* stage() const;
  // The movie this object belongs to (set when it is made by a movie, or
  // inherited from the parent it is added to).
  Movie* movie() const { return movie_; }
  void setMovie(Movie* m) { movie_ = m; }
  // The main timeline of the movie this object belongs to.
  Clip* root() const;

  // Listener sets: a handler is known by its id; adding an id that is already
  // there keeps the first; handlers run in the order added.
  // A listener that a movie's code adds to an object the movie does not own
  // (the stage, the shell's objects) belongs to that movie: it is dropped when
  // the movie is unloaded (see runningMovie()).
  void addEventListener(EventType type, const std::string& id, Handler h);
  // The same with a named owner: the listener is dropped when the watch dies.
  void addEventListener(EventType type, const std::string& id, Handler h, Watch owner);
  void removeEventListener(EventType type, const std::string& id);
  bool hasEventListener(EventType type, const std::string& id = {}) const;
  // Runs this object's own listeners of the event's type (no bubbling).
  void dispatchOwn(Event& e);

  // Operations a behaviour offers on its instance, called by name from other
  // clips (a button calls its popup's "reIntentos", a card its page's "validar").
  using Method = std::function<void(const std::string& arg)>;
  void defineMethod(const std::string& method, Method fn);
  bool hasMethod(const std::string& method) const;
  // Runs the method; false (and nothing done) when it is not defined or the object is gone.
  bool callMethod(const std::string& method, const std::string& arg = {});
  // The nearest of this object and its ancestors that defines the method.
  DisplayObject* findMethodOwner(const std::string& method);

  // The behaviour object bound by the content loader; it lives as long as the instance.
  void setBehaviour(std::shared_ptr<void> b) { behaviour_ = std::move(b); }
  template <class T>
  T* behaviour() const {
    return static_cast<T*>(behaviour_.get());
  }
  const Symbol* symbol() const { return symbol_.get(); }
  std::shared_ptr<const Symbol> symbolPtr() const { return symbol_; }
  const std::string& className() const;

  // Removed from the tree for good: nothing reaches it any more. Its memory
  // (and whatever its handlers capture) is released at the end of the current
  // dispatch, so an object may destroy itself from inside its own handler.
  bool destroyed() const { return destroyed_; }
  virtual void destroy();

  // Timeline depth (placed instances) and the order for script-added children.
  int depth() const { return depth_; }

 protected:
  friend class Container;
  friend class Clip;
  friend std::shared_ptr<DisplayObject> instantiate(const std::shared_ptr<const Symbol>& symbol, Movie* movie);
  std::shared_ptr<const Symbol> symbol_;
  std::shared_ptr<void> behaviour_;
  int depth_ = 0;
  int placement_ = -1;  // index of the placement that made it, -1: added by code

 private:
  struct Listener {
    EventType type;
    std::string id;
    Handler fn;
    std::uint64_t seq;
    Watch owner;                 // unowned: lives as long as the object
    Movie* ownerMovie = nullptr; // whose code it is, while the owner lives
    bool ended() const { return owner.owned() && !owner.alive(); }
  };
  friend class Stage;
  void addListener(EventType type, const std::string& id, Handler h, Watch owner, Movie* ownerMovie);
  // Drops the listeners whose owner has ended; returns how many.
  std::size_t dropEndedListeners();
  std::vector<Listener> listeners_;
  std::vector<std::pair<std::string, std::shared_ptr<Method>>> methods_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Enter-frame listeners alive anywhere (the loop skips its walk at zero).
std::size_t enterFrameListenerCount();

}  // namespace rt
