#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/behaviour_registry.h"
#include "runtime/caption.h"
#include "runtime/content_path.h"
#include "runtime/lifetime.h"
#include "runtime/movie.h"
#include "runtime/package_error.h"
#include "runtime/symbol.h"
#include "runtime/table_reader.h"

namespace rt {

class EventQueue;

// Content packages: one JSON file per movie, content/<path>.json, holding
// data only (timelines, placements, placeholder drawings, sounds, tables).
// Behaviour comes from C++ engines and behaviours registered by name.

// The loaded form of a package, kept in Movie::package.
struct Package {
  std::string path;  // the movie path it was loaded for ("U1/L3P1")
  std::string file;  // the file it came from
  std::string kind;  // the engine kind that binds the movie
  // The engine's tables, as written (an empty object when the package has none).
  const nlohmann::json& tables() const;
  void setTables(nlohmann::json tables);
  std::optional<double> frameRate;           // a stage rate the movie asks for
  std::map<std::string, SymbolPtr> symbols;  // own and shared definitions
  std::map<std::string, SoundInfo> sounds;
  SymbolPtr main;

 private:
  // Held apart so that this header needs no JSON parser; copies share it
  // until one of them sets its own.
  std::shared_ptr<const nlohmann::json> tables_;
};

// The package a movie was built from (nullptr for movies made otherwise).
const Package* packageOf(const Movie& movie);

// A reader for an engine's tables: its faults name the movie's package file.
TableReader tablesReader(const Movie& movie);

class SharedDefinitions;

// Checks a package's JSON text without building a movie. With a registry, the
// engine kind and behaviour names must be registered; without one only the
// form is checked. Throws PackageError naming the file and the field.
void validatePackage(const std::string& file, const std::string& contentDir,
                     const BehaviourRegistry* registry = nullptr);

struct LoadResult {
  MoviePtr movie;     // set on success
  std::string error;  // set on failure: names the file and the field
  explicit operator bool() const { return movie != nullptr; }
};

class PackageLoader {
 public:
  explicit PackageLoader(EventQueue& events, BehaviourRegistry& registry = BehaviourRegistry::global(),
                         std::string contentDir = defaultContentDir());
  ~PackageLoader();

  const std::string& contentDir() const { return contentDir_; }
  void setContentDir(std::string dir);
  const std::string& audioDir() const { return audioDir_; }
  void setAudioDir(std::string dir) { audioDir_ = std::move(dir); }

  using Complete = std::function<void(MoviePtr)>;
  using IoError = std::function<void(const std::string& message)>;
  // Starts loading "U1/L3P1" (the extension may be given). Returns false when
  // the load cannot start (the path's form is refused); nothing is delivered
  // then. Otherwise exactly one of the callbacks runs later from the event
  // queue, never inside this call, unless the owner has ended by then.
  bool load(const std::string& path, Complete onComplete, IoError onIoError, Watch owner = {});

  // The same work, done now (tools, tests, benchmarks). Errors also go to
  // the developer console.
  LoadResult loadNow(const std::string& path);

 private:
  EventQueue& events_;
  BehaviourRegistry& registry_;
  std::string contentDir_;
  std::string audioDir_ = defaultAudioDir();
  std::unique_ptr<SharedDefinitions> shared_;
  std::shared_ptr<int> alive_;  // queued loads die with the loader
};

}  // namespace rt
