#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/lifetime.h"
#include "runtime/stage.h"
#include "runtime/symbol.h"

namespace rt {

class Movie;

// The mixer as the runtime sees it. Channels are handles chosen by the
// SoundService (never reused); a port maps them onto whatever its device has.
// `plays` is how many times the sound runs back to back (1: once). `movie`
// names the loaded movie the sound belongs to, "" for a sound of no movie (the
// shell's own). What a port decodes for a movie it may keep until the movie is
// released: a sound played again is not decoded again.
class AudioPort {
 public:
  virtual ~AudioPort() = default;
  virtual void play(int channel, const SoundInfo& sound, int plays, const std::string& movie) = 0;
  virtual void stop(int channel) = 0;
  virtual void stopAll() = 0;
  // The movie has been unloaded and its channels stopped: what the port holds
  // for its sounds goes (a sound another movie still holds stays).
  virtual void release(const std::string& movie) = 0;
  // The global volume, 0..1, for the channels playing now and later ones.
  virtual void setVolume(double volume) = 0;
  virtual double volume() const = 0;
};

// A port for tests: a log of what the service asked for, stamped with the
// clock, and the channels it believes are playing.
class RecordingAudio : public AudioPort {
 public:
  explicit RecordingAudio(const Clock& clock) : clock_(clock) {}

  struct Entry {
    enum Kind { Play, Stop, StopAll, Volume, Release } kind = Play;
    std::uint64_t atMs = 0;
    int channel = 0;
    std::string id;
    int plays = 1;
    double volume = 1;  // the global volume when the entry was made
    std::string movie = {};  // Play: the sound's movie; Release: the movie released
    std::vector<std::string> says = {};  // Play: what the sound speaks
  };
  const std::vector<Entry>& log() const { return log_; }
  void clearLog() { log_.clear(); }

  void play(int channel, const SoundInfo& sound, int plays, const std::string& movie) override;
  void stop(int channel) override;
  void stopAll() override;
  void release(const std::string& movie) override;
  void setVolume(double volume) override;
  double volume() const override { return volume_; }

  // Ids on the channels that were started and not stopped, by channel.
  std::vector<std::string> playingIds() const;
  bool playing(int channel) const { return playing_.count(channel) != 0; }
  // Heard now: playing and the global volume above 0.
  bool audible(const std::string& id) const;
  // How many Play entries carry the id.
  int starts(const std::string& id) const;
  // Ids of the movie's sounds played since the movie was last released: what
  // a real port would be holding decoded for it.
  std::vector<std::string> held(const std::string& movie) const;

 private:
  const Clock& clock_;
  std::vector<Entry> log_;
  std::map<int, std::string> playing_;
  std::map<std::string, std::set<std::string>> held_;  // by movie
  double volume_ = 1;
};

// Sounds of timelines and of libraries. Timeline sounds are queued when their
// frame's script phase runs and started at the end of the turn (after the
// deferred events), so the frame's script and the events of the turn see the
// frame before its sound starts. Every sound ends by itself after its stated
// duration times its plays, measured on the stage's clock, whatever the frame
// rate.
//
// Event sounds play to their end. Stream sounds stop when their clip enters a
// frame outside the span that carries them, or when the clip is destroyed; a
// clip entering the stream's first frame again restarts it. Unloading a movie
// stops its sounds and then releases them from the port, unless another
// loaded movie of the same path has played sounds too. stopAll stops what is playing; sounds queued by frames
// entered in this turn still start (a frame's sounds start after its script).
class SoundService : public LoopService {
 public:
  SoundService(Stage& stage, AudioPort& port);
  ~SoundService() override;
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // A library sound of the movie by id, started now. Returns its channel, or 0
  // when the movie has no such sound. The sound stops when the movie unloads.
  int play(Movie& movie, const std::string& id, int plays = 1);
  // A sound not tied to a movie (the shell's own).
  int play(const SoundInfo& sound, int plays = 1);
  void stop(int channel);
  void stopAll();

  double volume() const { return volume_; }
  void setVolume(double v);

  struct Playing {
    int channel = 0;
    std::string id;
    bool stream = false;
    std::uint64_t startMs = 0, endMs = 0;
  };
  std::vector<Playing> playing() const;
  bool isPlaying(int channel) const;
  bool isPlaying(const std::string& id) const;
  std::size_t queued() const { return pending_.size(); }

  void beforeDeferred() override;
  void endFrame() override;
  void frameEntered(Clip& clip, int frame, bool byJump) override;
  void destroyed(DisplayObject& obj) override;
  void movieUnloaded(Movie& movie) override;

 private:
  struct Active {
    int channel = 0;
    std::string id;
    Movie* movie = nullptr;
    Watch owner;
    bool stream = false;
    const DisplayObject* clip = nullptr;  // stream sounds: the clip that carries it
    const FrameSound* frameSound = nullptr;
    int first = 0, last = 0;
    std::uint64_t startMs = 0, endMs = 0;
  };
  struct Pending {
    std::weak_ptr<DisplayObject> clip;
    FrameSound sound;
    const FrameSound* source = nullptr;
    Movie* movie = nullptr;
    Watch owner;
  };
  // A movie that has played a sound, until it unloads (`alive` dies with it).
  struct Sounded {
    const Movie* movie = nullptr;
    std::string path;
    Watch alive;
  };
  int start(const SoundInfo& info, int plays, Movie* movie, Watch owner);
  void expire();
  void cut(std::size_t index);

  Stage& stage_;
  AudioPort& port_;
  double volume_ = 1;
  int nextChannel_ = 1;
  std::vector<Active> active_;
  std::vector<Pending> pending_;
  std::vector<Sounded> sounded_;
};

}  // namespace rt
