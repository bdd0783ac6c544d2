/*
 * Keeps a list of sounding channels timed on the stage's clock and tells an audio port what to
 * start and stop; a second, recording port only logs those requests. Entering a frame queues its
 * sounds, and the end of the turn starts them, while library sounds start at once; both ways meet
 * in `start`, which fixes the end time. Single channels leave through `cut`, whether their time
 * ran out, their movie went or their stream was left. A separate list of movies that have sounded
 * decides when a path can be released from the port.
 */
#include "runtime/sound.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "runtime/debug.h"
#include "runtime/movie.h"

namespace rt {

// ---- RecordingAudio

void RecordingAudio::play(int channel, const SoundInfo& sound, int plays, const std::string& movie) {
  log_.push_back({Entry::Play, clock_.nowMs(), channel, sound.id, plays, volume_, movie, sound.says});
  playing_[channel] = sound.id;
  held_[movie].insert(sound.id);
}

void RecordingAudio::stop(int channel) {
  // A channel that isn't playing leaves no Stop entry in the log.
  auto it = playing_.find(channel);
  if (it == playing_.end()) return;
  log_.push_back({Entry::Stop, clock_.nowMs(), channel, it->second, 1, volume_});
  playing_.erase(it);
}

void RecordingAudio::stopAll() {
  log_.push_back({Entry::StopAll, clock_.nowMs(), 0, {}, 1, volume_});
  playing_.clear();
}

void RecordingAudio::release(const std::string& movie) {
  log_.push_back({Entry::Release, clock_.nowMs(), 0, {}, 1, volume_, movie});
  held_.erase(movie);
}

void RecordingAudio::setVolume(double v) {
  volume_ = v;
  log_.push_back({Entry::Volume, clock_.nowMs(), 0, {}, 1, v});
}

std::vector<std::string> RecordingAudio::playingIds() const {
  std::vector<std::string> ids;
  for (const auto& [ch, id] : playing_) ids.push_back(id);
  return ids;
}

// Time plays no part here: an id counts until `stop` or `stopAll` removes its channel, however
// short the sound was.
bool RecordingAudio::audible(const std::string& id) const {
  if (volume_ <= 0) return false;
  return std::any_of(playing_.begin(), playing_.end(), [&](const auto& p) { return p.second == id; });
}

int RecordingAudio::starts(const std::string& id) const {
  return static_cast<int>(
      std::count_if(log_.begin(), log_.end(), [&](const Entry& e) { return e.kind == Entry::Play && e.id == id; }));
}

std::vector<std::string> RecordingAudio::held(const std::string& movie) const {
  auto it = held_.find(movie);
  if (it == held_.end()) return {};
  return {it->second.begin(), it->second.end()};
}

// ---- SoundService

SoundService::SoundService(Stage& stage, AudioPort& port) : stage_(stage), port_(port) {
  port_.setVolume(volume_);
  stage_.addService(this);
}

SoundService::~SoundService() { stage_.removeService(this); }

int SoundService::start(const SoundInfo& info, int plays, Movie* movie, Watch owner) {
  // Zero or negative counts play once.
  plays = std::max(1, plays);
  Active a;
  a.channel = nextChannel_++;
  a.id = info.id;
  a.movie = movie;
  a.owner = std::move(owner);
  a.startMs = stage_.clock().nowMs();
  // For example, 333.4 ms played 3 times is 1000.2, rounded up to 1001; started at 5000 it ends at
  // 6001. A negative duration counts as 0, so the next `expire` cuts the sound.
  double total = std::max(0.0, info.durationMs) * plays;
  constexpr double kMax = 9.0e18;  // a billion plays of a long sound still fits
  a.endMs = a.startMs + static_cast<std::uint64_t>(std::min(std::ceil(total), kMax));
  // A movie without a path comes from no package; its sounds stay with the shell's.
  std::string key = movie ? movie->path() : std::string();
  // The pointer alone is not enough: a new movie may sit at the address of one that died, so a
  // record whose watch is dead doesn't count as this movie's.
  if (!key.empty() && std::none_of(sounded_.begin(), sounded_.end(), [&](const Sounded& s) {
        return s.movie == movie && s.alive.alive();
      }))
    sounded_.push_back({movie, key, movie->watch()});
  port_.play(a.channel, info, plays, key);
  active_.push_back(std::move(a));
  return active_.back().channel;
}

int SoundService::play(Movie& movie, const std::string& id, int plays) {
  // 0 can stand for "not started" because channel numbers begin at 1.
  if (movie.unloaded()) return 0;
  auto it = movie.sounds.find(id);
  if (it == movie.sounds.end()) {
    debugLine("sound " + id, "not in the library of " + movie.path());
    return 0;
  }
  return start(it->second, plays, &movie, movie.watch());
}

int SoundService::play(const SoundInfo& sound, int plays) { return start(sound, plays, nullptr, {}); }

// The last item moves down into slot `i`, as do those between, so loops that cut must not advance
// their index, and references into `active_` are no longer valid afterwards.
void SoundService::cut(std::size_t i) {
  int ch = active_[i].channel;
  active_.erase(active_.begin() + static_cast<long>(i));
  port_.stop(ch);
}

void SoundService::stop(int channel) {
  for (std::size_t i = 0; i < active_.size(); ++i)
    if (active_[i].channel == channel) {
      cut(i);
      return;
    }
}

// `sounded_` is kept, so the movies' sounds are still released when they unload.
void SoundService::stopAll() {
  active_.clear();
  port_.stopAll();
}

void SoundService::setVolume(double v) {
  // `std::clamp` would let NaN through to the port.
  if (std::isnan(v)) return;
  volume_ = std::clamp(v, 0.0, 1.0);
  port_.setVolume(volume_);
}

std::vector<SoundService::Playing> SoundService::playing() const {
  std::vector<Playing> out;
  for (const auto& a : active_) out.push_back({a.channel, a.id, a.stream, a.startMs, a.endMs});
  return out;
}

bool SoundService::isPlaying(int channel) const {
  return std::any_of(active_.begin(), active_.end(), [&](const Active& a) { return a.channel == channel; });
}

bool SoundService::isPlaying(const std::string& id) const {
  return std::any_of(active_.begin(), active_.end(), [&](const Active& a) { return a.id == id; });
}

void SoundService::expire() {
  std::uint64_t now = stage_.clock().nowMs();
  for (std::size_t i = 0; i < active_.size();) {
    const Active& a = active_[i];
    if (now >= a.endMs || !a.owner.alive())
      cut(i);
    else
      ++i;
  }
}

void SoundService::beforeDeferred() { expire(); }

void SoundService::endFrame() {
  expire();
  // The queue is emptied first, so each entry gets one chance: what is skipped below is not tried
  // again next turn.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    // The watch is asked first, since `p.movie` is a raw pointer that may be read only while the
    // movie lives.
    if (!p.owner.alive() || (p.movie && p.movie->unloaded())) continue;
    auto clip = p.clip.lock();
    const SoundInfo* info = nullptr;
    if (p.movie) {
      auto it = p.movie->sounds.find(p.sound.sound);
      if (it != p.movie->sounds.end()) info = &it->second;
    }
    if (!info) {
      debugLine("frame sound " + p.sound.sound, "not in the movie's sounds");
      continue;
    }
    if (p.sound.stream) {
      // A stream belongs to its clip: nothing to start once the clip is gone
      // or has already left the span.
      if (!clip || clip->destroyed() || !clip->isClip()) continue;
      int cur = static_cast<Clip*>(clip.get())->currentFrame();
      // A `last` of 0 or less means the span runs to the clip's final frame. With a span of 5 to
      // 12, a clip that entered 5 but stands at 14 by now starts nothing.
      int last = p.sound.last > 0 ? p.sound.last : static_cast<Clip*>(clip.get())->totalFrames();
      if (cur < p.sound.frame || cur > last) continue;
      int ch = start(*info, 1, p.movie, p.owner);
      // `start` has just appended the entry, so the last one is this stream's.
      Active& a = active_.back();
      a.stream = true;
      a.clip = clip.get();
      a.frameSound = p.source;
      a.first = p.sound.frame;
      a.last = last;
      (void)ch;
    } else {
      start(*info, 1, p.movie, p.owner);
    }
  }
}

void SoundService::frameEntered(Clip& clip, int frame, bool /*byJump*/) {
  // Streams of this clip that the new frame leaves (or restarts) stop now.
  for (std::size_t i = 0; i < active_.size();) {
    const Active& a = active_[i];
    bool restart = false;
    if (a.stream && a.clip == &clip) {
      const Symbol* sym = clip.symbol();
      // The same entry is recognised by its address in the symbol, which is why the queue keeps
      // `source` beside its copy.
      if (sym && a.frameSound && frame == a.first)
        for (const auto& fs : sym->sounds)
          if (&fs == a.frameSound) restart = true;
    }
    // For a span of 5 to 12, frame 8 lets the stream run, 4 or 13 cuts it, and 5 cuts it and
    // queues it again below.
    if (a.stream && a.clip == &clip && (frame < a.first || frame > a.last || restart))
      cut(i);
    else
      ++i;
  }
  // This frame's own sounds wait for the end of the turn.
  const Symbol* sym = clip.symbol();
  if (!sym || sym->sounds.empty()) return;
  Movie* movie = clip.movie();
  for (const auto& fs : sym->sounds) {
    // Only the exact frame queues a sound: jumping into the middle of a stream's span doesn't
    // start it.
    if (fs.frame != frame) continue;
    Pending p;
    p.clip = clip.weak_from_this();
    p.sound = fs;
    p.source = &fs;
    p.movie = movie;
    if (movie) p.owner = movie->watch();
    pending_.push_back(std::move(p));
  }
}

void SoundService::destroyed(DisplayObject& obj) {
  for (std::size_t i = 0; i < active_.size();) {
    // Event sounds play on without their clip.
    if (active_[i].stream && active_[i].clip == &obj)
      cut(i);
    else
      ++i;
  }
}

void SoundService::movieUnloaded(Movie& movie) {
  for (std::size_t i = 0; i < active_.size();) {
    if (active_[i].movie == &movie)
      cut(i);
    else
      ++i;
  }
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.movie == &movie; }),
                 pending_.end());
  // Its channels are stopped: the port may let go of its sounds, unless a
  // movie of the same path that is still loaded holds them too. A movie that
  // went without unloading is let go of here as well.
  std::set<std::string> gone;
  // With two loaded movies of one path that both sounded, unloading the first removes only its
  // record and the path stays held; unloading the second releases it. The set makes that one
  // release per path, however many records went.
  std::erase_if(sounded_, [&](const Sounded& s) {
    if (s.movie != &movie && s.alive.alive()) return false;
    gone.insert(s.path);
    return true;
  });
  for (const std::string& path : gone)
    if (std::none_of(sounded_.begin(), sounded_.end(), [&](const Sounded& s) { return s.path == path; }))
      port_.release(path);
}

}  // namespace rt
