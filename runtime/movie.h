#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/engine.h"
#include "runtime/fields.h"
#include "runtime/lifetime.h"

namespace rt {

struct Package;

// A loaded content package: its main timeline, its symbols and whatever it
// runs. Unloading ends everything that was started on its behalf.
class Movie {
 public:
  explicit Movie(std::string path = {});
  ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  const std::string& path() const { return path_; }
  Clip* root() const { return root_.get(); }
  ClipPtr rootPtr() const { return root_; }
  void setRoot(ClipPtr root);

  // Dies when the movie is unloaded: timers, tweens, requests and queued
  // events that carry it are dropped.
  Watch watch() const { return life_.watch(); }
  bool unloaded() const { return unloaded_; }

  // The package's symbols by name, for instances made at run time.
  std::map<std::string, SymbolPtr> library;
  DisplayObjectPtr create(const std::string& symbolName);
  // The package's sounds by id (timeline sounds and library sounds played by name).
  std::map<std::string, SoundInfo> sounds;

  // The engine that binds the movie (page player, quiz player...), asked for
  // by its type: nullptr when the movie has none of that type, or has been
  // unloaded.
  Engine* engine() const { return engine_.get(); }
  template <class T>
  T* engineAs() const {
    return dynamic_cast<T*>(engine_.get());
  }
  void setEngine(EnginePtr engine) { engine_ = std::move(engine); }
  // The package the movie was built from (its tables), when a loader made it.
  std::shared_ptr<const Package> package;

  // The fields of the main timeline, shared by the engine, what it hosts and
  // the clips that read them.
  FieldStore& fields() { return fields_; }
  const FieldStore& fields() const { return fields_; }

  // Called once at unload, in the order added.
  void onUnload(std::function<void()> fn) { unloadHooks_.push_back(std::move(fn)); }
  // Ends the movie: hooks, lifetime, and every object of its tree destroyed
  // and taken off the display list.
  void unload();

 private:
  std::string path_;
  ClipPtr root_;
  Lifetime life_;
  bool unloaded_ = false;
  std::vector<std::function<void()>> unloadHooks_;
  EnginePtr engine_;
  FieldStore fields_;
};

using MoviePtr = std::shared_ptr<Movie>;

// What a clip reads of its movie's main timeline: the field's text, "" when
// the field is unset (the store's debug line names it) or the clip belongs to
// no movie.
std::string movieField(const DisplayObject& clip, const std::string& name);
// Writes a text field of the clip's movie; false when the clip belongs to none.
bool setMovieField(const DisplayObject& clip, const std::string& name, std::string value);

// The movie whose code runs now: a frame script of one of its clips, a
// listener or an operation of one of its objects, its behaviours being bound.
// What that code starts without naming an owner (a listener on the stage or on
// another movie's object, a timer, a tween of the global volume, a drag)
// belongs to the movie and ends with it. nullptr outside every movie's code;
// a movie that has been unloaded no longer counts, so host code that goes on
// after unloading its caller owns what it starts.
Movie* runningMovie();
// The running movie's watch, or an unowned one.
Watch runningMovieWatch();

// Marks the movie's code as running for the scope's life (nullptr: the
// running movie stays as it is).
class MovieCodeScope {
 public:
  explicit MovieCodeScope(Movie* movie);
  ~MovieCodeScope();
  MovieCodeScope(const MovieCodeScope&) = delete;
  MovieCodeScope& operator=(const MovieCodeScope&) = delete;

 private:
  bool pushed_ = false;
};

// Holds at most one movie; putting a new one in unloads the old one.
class MovieContainer : public Container {
 public:
  MovieContainer() : Container(Kind::Container) {}
  ~MovieContainer() override;
  // Shows the movie's main timeline, which starts at its frame 1 (its frame-1
  // scripts run now).
  void load(MoviePtr movie);
  // Unloads the current movie; safe from inside the movie's own script.
  void unload();
  Movie* movie() const { return movie_.get(); }

 private:
  MoviePtr movie_;
};

}  // namespace rt
