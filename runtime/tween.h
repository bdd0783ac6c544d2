#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display.h"
#include "runtime/lifetime.h"
#include "runtime/stage.h"

namespace rt {

class SoundService;

struct Easing {
  enum Kind { QuadOut, SineIn, BackOut, ExpoIn, Linear } kind = QuadOut;
  double overshoot = 1.70158;  // BackOut only
  static Easing quadOut() { return {QuadOut}; }
  static Easing sineIn() { return {SineIn}; }
  static Easing backOut(double overshoot = 1.70158) { return {BackOut, overshoot}; }
  static Easing expoIn() { return {ExpoIn}; }
  static Easing linear() { return {Linear}; }
  // Progress 0..1 to eased progress; 0 gives 0 and 1 gives 1 for every kind.
  double operator()(double t) const;
};

// What a tween moves, and how. Unset properties are left alone.
struct TweenVars {
  std::optional<double> x, y, scaleX, scaleY, skewX, skewY, rotation, alpha;
  // Opacity with visibility: the object is hidden while its opacity is 0.
  std::optional<double> autoAlpha;
  // Tint towards a colour (RGB), or back to no tint; the alpha part of the
  // colour transform is left as it is.
  std::optional<std::uint32_t> tint;
  bool removeTint = false;
  // The object's blur filter (one is added when it has none).
  std::optional<double> blurX, blurY;
  std::optional<int> blurQuality;
  // The global volume; only for a tween on the SoundService.
  std::optional<double> volume;

  double delay = 0;  // seconds
  Easing ease;
  std::function<void()> onComplete;
  // The tween ends (without its completion) when this watch dies. By default
  // a display target's movie; for the global volume or a target of no movie,
  // the movie whose code starts the tween (runningMovie()).
  Watch owner;
};

// Tweens advance with the frames: one tick moves them on by 1/frameRate s, so
// they stand still at frame rate 0 and pick up where they stood when the rate
// comes back (no catch-up), and a run is the same on every machine.
//
// A new tween takes over each property it names from the running (or delayed)
// tweens of the same target at once: they lose that property; a tween left
// with no property ends without its completion, one that keeps others goes on
// and completes as usual. Start values are read when a tween starts, after its
// delay. A duration of 0 with no delay sets the values and runs the completion
// inside the call. A tween whose target is destroyed or whose owner ends stops
// without its completion.
class TweenService : public LoopService {
 public:
  explicit TweenService(Stage& stage);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  using Id = std::uint64_t;
  // Returns 0 when nothing was left to run (a duration 0 set at once).
  Id to(DisplayObject& target, double seconds, TweenVars vars);
  // The global volume (vars.volume).
  Id to(SoundService& sound, double seconds, TweenVars vars);

  void killTweensOf(const void* target);
  void kill(Id id);
  bool isTweening(const void* target) const;
  std::size_t count() const { return tweens_.size(); }

  void advanceFrame() override;
  void destroyed(DisplayObject& obj) override;
  void movieUnloaded(Movie& movie) override;

 private:
  enum class P { X, Y, ScaleX, ScaleY, SkewX, SkewY, Rotation, Alpha, Tint, BlurX, BlurY, Volume };
  struct Track {
    P prop;
    double from = 0, to = 0;
    bool autoAlpha = false;
    ColorTransform tintFrom, tintTo;
  };
  struct Tween {
    Id id = 0;
    const void* key = nullptr;
    DisplayObject* object = nullptr;
    std::weak_ptr<DisplayObject> weak;
    SoundService* sound = nullptr;
    std::vector<Track> tracks;
    double duration = 0, delay = 0, elapsed = 0;
    bool started = false;
    std::optional<int> blurQuality;
    Easing ease;
    std::function<void()> onComplete;
    Watch owner;
  };
  Id add(Tween t, const TweenVars& vars);
  bool alive(const Tween& t) const;
  void begin(Tween& t);
  void apply(Tween& t, double progress);
  double read(const Tween& t, P p) const;
  void write(Tween& t, const Track& tr, double eased, bool atEnd);
  static Filter* blurOf(DisplayObject& o, bool create);

  Stage& stage_;
  std::vector<Tween> tweens_;
  Id nextId_ = 1;
};

}  // namespace rt
