/*
 * Moves properties of display objects and the global volume over time, one step per frame. Both
 * forms of to() turn the vars into a list of tracks, one per property, and add() takes those
 * properties away from the target's other tweens before it queues the new one. From then on
 * advanceFrame() ages the queued tweens, calls begin() when a delay is over to fix the start
 * values, and hands the progress to apply(), which eases it and writes the tracks. A tween with
 * neither duration nor delay goes through begin() and apply() inside add() and is not queued.
 */
#include "runtime/tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/movie.h"
#include "runtime/sound.h"

namespace rt {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Frame steps of 1/rate s add up with rounding error; a tween whose time is
// this close to its end has ended.
constexpr double kEps = 1e-9;

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// Input outside 0..1 is clamped first, so the formulas below see only values strictly between. The
// result itself may leave 0..1.
double Easing::operator()(double t) const {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (kind) {
    case QuadOut: return 1 - (1 - t) * (1 - t);
    case SineIn: return 1 - std::cos(t * kPi / 2);
    // Passes 1 before it settles: at t = 0.5 with overshoot 1.70158, u is -0.5 and the result is
    // 0.25 * 0.35079 + 1, about 1.088.
    case BackOut: {
      double u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    // The power alone would start at 2^-10, about 0.00098; the subtracted term brings the start
    // close to 0 and fades out towards t = 1.
    case ExpoIn: return std::pow(2.0, 10 * (t - 1)) - 0.001 * (1 - t);
    case Linear: return t;
  }
  return t;
}

TweenService::TweenService(Stage& stage) : stage_(stage) { stage_.addService(this); }

// Uses the stage again, so the stage must outlive this service.
TweenService::~TweenService() { stage_.removeService(this); }

TweenService::Id TweenService::to(DisplayObject& target, double seconds, TweenVars vars) {
  Tween t;
  // The key only serves to compare addresses; the object pointer is followed only after alive()
  // has checked the weak reference.
  t.key = &target;
  t.object = &target;
  t.weak = target.weak_from_this();
  if (!vars.owner.owned()) vars.owner = target.movie() ? target.movie()->watch() : runningMovieWatch();
  auto track = [&](P p, const std::optional<double>& v, bool autoAlpha = false) {
    // The start value 0 is a placeholder until begin() reads the real one. A target value that is
    // NaN or infinite becomes 0.
    if (v) t.tracks.push_back({p, 0, finiteOr(*v, 0), autoAlpha, {}, {}});
  };
  track(P::X, vars.x);
  track(P::Y, vars.y);
  track(P::ScaleX, vars.scaleX);
  track(P::ScaleY, vars.scaleY);
  track(P::SkewX, vars.skewX);
  track(P::SkewY, vars.skewY);
  track(P::Rotation, vars.rotation);
  // Both drive the same property, so autoAlpha wins when both are given.
  if (vars.autoAlpha)
    track(P::Alpha, vars.autoAlpha, true);
  else
    track(P::Alpha, vars.alpha);
  if (vars.tint || vars.removeTint) {
    Track tr{P::Tint, 0, 0, false, {}, {}};
    // removeTint wins over tint: tintTo then stays a default ColorTransform.
    if (vars.tint && !vars.removeTint) tr.tintTo = ColorTransform::tint(*vars.tint, 1.0);
    t.tracks.push_back(tr);
  }
  track(P::BlurX, vars.blurX);
  track(P::BlurY, vars.blurY);
  t.blurQuality = vars.blurQuality;
  t.duration = std::max(0.0, finiteOr(seconds, 0));
  return add(std::move(t), vars);
}

TweenService::Id TweenService::to(SoundService& sound, double seconds, TweenVars vars) {
  Tween t;
  t.key = &sound;
  t.sound = &sound;
  // The global volume is nobody's object: a fade that a movie's code starts
  // ends with that movie.
  if (!vars.owner.owned()) vars.owner = runningMovieWatch();
  // A volume of 1.5 ends at 1, and a value that is not finite ends at 0.
  if (vars.volume) t.tracks.push_back({P::Volume, 0, std::clamp(finiteOr(*vars.volume, 0), 0.0, 1.0), false, {}, {}});
  t.duration = std::max(0.0, finiteOr(seconds, 0));
  return add(std::move(t), vars);
}

TweenService::Id TweenService::add(Tween t, const TweenVars& vars) {
  t.id = nextId_++;
  t.delay = std::max(0.0, finiteOr(vars.delay, 0));
  t.ease = vars.ease;
  t.onComplete = vars.onComplete;
  t.owner = vars.owner;
  // Checked before the takeover, so a call with a dead owner or target leaves the running tweens
  // as they are.
  if (!alive(t)) return 0;
  // Take the named properties over from the target's other tweens.
  for (auto it = tweens_.begin(); it != tweens_.end();) {
    if (it->key != t.key) {
      ++it;
      continue;
    }
    auto& old = it->tracks;
    // A tween that never had a track, say one that only waits and completes, has nothing to lose
    // and must not be dropped here.
    bool hadTracks = !old.empty();
    old.erase(std::remove_if(old.begin(), old.end(),
                             [&](const Track& o) {
                               return std::any_of(t.tracks.begin(), t.tracks.end(),
                                                  [&](const Track& n) { return n.prop == o.prop; });
                             }),
              old.end());
    if (hadTracks && old.empty())
      it = tweens_.erase(it);
    else
      ++it;
  }
  // The tween is still a local here, so its completion may change the list freely. Real ids start
  // at 1, so 0 cannot be mistaken for one.
  if (t.duration <= 0 && t.delay <= 0) {
    begin(t);
    apply(t, 1);
    if (t.onComplete) t.onComplete();
    return 0;
  }
  Id id = t.id;
  tweens_.push_back(std::move(t));
  return id;
}

bool TweenService::alive(const Tween& t) const {
  if (!t.owner.alive()) return false;
  if (t.object) {
    // Someone else may still hold a destroyed object, so a successful lock() alone does not prove
    // it usable.
    auto o = t.weak.lock();
    return o && !o->destroyed();
  }
  return t.sound != nullptr;
}

// Finds the first blur filter. The pointer leads into the object's own filter list, so use it at
// once and do not keep it across a change to that list.
Filter* TweenService::blurOf(DisplayObject& o, bool create) {
  for (auto& f : o.filters)
    if (f.kind == Filter::Blur) return &f;
  if (!create) return nullptr;
  o.filters.push_back(Filter{});
  return &o.filters.back();
}

double TweenService::read(const Tween& t, P p) const {
  if (p == P::Volume) return t.sound ? t.sound->volume() : 0;
  DisplayObject& o = *t.object;
  switch (p) {
    case P::X: return o.x();
    case P::Y: return o.y();
    case P::ScaleX: return o.scaleX();
    case P::ScaleY: return o.scaleY();
    case P::SkewX: return o.skewX();
    case P::SkewY: return o.skewY();
    case P::Rotation: return o.rotation();
    case P::Alpha: return o.alpha;
    case P::BlurX: {
      // Reading must not change the object: a missing blur counts as 0, and write() adds the
      // filter when it is needed.
      Filter* f = blurOf(o, false);
      return f ? f->blurX : 0;
    }
    case P::BlurY: {
      Filter* f = blurOf(o, false);
      return f ? f->blurY : 0;
    }
    default: return 0;
  }
}

void TweenService::begin(Tween& t) {
  t.started = true;
  // Needs no blur track: naming a quality is enough to give the object a blur filter.
  if (t.object && t.blurQuality) blurOf(*t.object, true)->quality = *t.blurQuality;
  for (auto& tr : t.tracks) {
    if (tr.prop == P::Tint) {
      tr.tintFrom = t.object->colorTransform;
      // The alpha part is not the tint's business.
      tr.tintTo.alphaMultiplier = tr.tintFrom.alphaMultiplier;
      tr.tintTo.alphaOffset = tr.tintFrom.alphaOffset;
    } else {
      tr.from = read(t, tr.prop);
    }
  }
}

void TweenService::write(Tween& t, const Track& tr, double e, bool atEnd) {
  // At the end the value is the end value exactly, not a sum that rounds near it.
  auto lerp = [&](double a, double b) { return atEnd ? b : a + (b - a) * e; };
  if (tr.prop == P::Volume) {
    if (t.sound) t.sound->setVolume(lerp(tr.from, tr.to));
    return;
  }
  DisplayObject& o = *t.object;
  double v = lerp(tr.from, tr.to);
  switch (tr.prop) {
    case P::X: o.setX(v); break;
    case P::Y: o.setY(v); break;
    case P::ScaleX: o.setScaleX(v); break;
    case P::ScaleY: o.setScaleY(v); break;
    case P::SkewX: o.setSkewX(v); break;
    case P::SkewY: o.setSkewY(v); break;
    case P::Rotation: o.setRotation(v); break;
    case P::Alpha:
      o.alpha = v;
      // Follows the value at each step, so a fade in from 0 shows the object as soon as its
      // opacity rises above 0.
      if (tr.autoAlpha) o.visible = v > 0;
      break;
    case P::BlurX: blurOf(o, true)->blurX = v; break;
    case P::BlurY: blurOf(o, true)->blurY = v; break;
    case P::Tint: {
      // The alpha fields of the live transform are not written, so a change made to them during
      // the tint stays.
      ColorTransform& c = o.colorTransform;
      const ColorTransform &a = tr.tintFrom, &b = tr.tintTo;
      c.redMultiplier = lerp(a.redMultiplier, b.redMultiplier);
      c.greenMultiplier = lerp(a.greenMultiplier, b.greenMultiplier);
      c.blueMultiplier = lerp(a.blueMultiplier, b.blueMultiplier);
      c.redOffset = lerp(a.redOffset, b.redOffset);
      c.greenOffset = lerp(a.greenOffset, b.greenOffset);
      c.blueOffset = lerp(a.blueOffset, b.blueOffset);
      break;
    }
    default: break;
  }
}

void TweenService::apply(Tween& t, double progress) {
  bool atEnd = progress >= 1;
  double e = atEnd ? 1 : t.ease(progress);
  for (const auto& tr : t.tracks) write(t, tr, e, atEnd);
}

void TweenService::advanceFrame() {
  double rate = stage_.frameRate();
  if (rate <= 0) return;
  // At rate 25 a tick is 0.04 s. With delay 0.08 and duration 0.2, tick 1 only waits, tick 2
  // begins at progress 0, tick 3 gives 0.2 and tick 7 ends the tween.
  double dt = 1.0 / rate;
  struct Done {
    std::function<void()> fn;
    Watch owner;
  };
  std::vector<Done> done;
  std::vector<Id> finished;
  for (auto& t : tweens_) {
    if (!alive(t)) {
      // Only noted here; erasing inside the loop would invalidate its iteration.
      finished.push_back(t.id);
      continue;
    }
    t.elapsed += dt;
    if (t.elapsed + kEps < t.delay) continue;
    if (!t.started) begin(t);
    // With a delay but no duration the tween jumps to its end on the first tick after the delay.
    double p = t.duration > 0 ? (t.elapsed - t.delay) / t.duration : 1;
    if (p >= 1 - kEps) p = 1;
    // The tolerance on the delay can let a tween begin a hair early, which would make p slightly
    // negative.
    apply(t, std::max(0.0, p));
    if (p >= 1) {
      finished.push_back(t.id);
      // Function and owner are copied because the tween is erased before its completion runs. For
      // the same reason a kill() made by one completion does not hold back another collected in
      // this tick.
      if (t.onComplete) done.push_back({t.onComplete, t.owner});
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [&](const Tween& t) {
                                 return std::find(finished.begin(), finished.end(), t.id) != finished.end();
                               }),
                tweens_.end());
  // Completions run after every tween has moved: they may start, kill or
  // overwrite tweens, or unload their movie (then the rest of its completions
  // do not run).
  for (auto& d : done)
    if (d.owner.alive()) d.fn();
}

// Compares addresses without following them, and drops the tweens without their completions.
void TweenService::killTweensOf(const void* target) {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.key == target; }),
                tweens_.end());
}

void TweenService::kill(Id id) {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; }),
                tweens_.end());
}

bool TweenService::isTweening(const void* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.key == target; });
}

// Dropping them at once also keeps a later object at the same address from being taken for this
// one.
void TweenService::destroyed(DisplayObject& obj) { killTweensOf(&obj); }

// Goes by the watches, not by the movie passed in: a tween is removed here only if its owner's
// watch is already dead.
void TweenService::movieUnloaded(Movie&) {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.owner.alive(); }),
                tweens_.end());
}

}  // namespace rt
