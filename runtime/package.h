#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/lifetime.h"
#include "runtime/movie.h"
#include "runtime/symbol.h"

namespace rt {

class EventQueue;

// Content packages: one JSON file per movie, content/<path>.json, holding
// data only (timelines, placements, placeholder drawings, sounds, tables).
// Behaviour comes from C++ engines and behaviours registered by name.

inline constexpr const char* kPackageExtension = ".json";

// A package that cannot be used; the message names the file and the field.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The loaded form of a package, kept in Movie::package.
struct Package {
  std::string path;  // the movie path it was loaded for ("U1/L3P1")
  std::string file;  // the file it came from
  std::string kind;  // the engine kind that binds the movie
  nlohmann::json tables = nlohmann::json::object();  // the engine's tables, as written
  std::optional<double> frameRate;                   // a stage rate the movie asks for
  std::map<std::string, SymbolPtr> symbols;          // own and shared definitions
  std::map<std::string, SoundInfo> sounds;
  SymbolPtr main;
};

// The package a movie was built from (nullptr for movies made otherwise).
const Package* packageOf(const Movie& movie);

// C++ engines by kind and behaviours by name. Packages refer to them by name;
// an unknown name is a load error.
class BehaviourRegistry {
 public:
  // Made once the main timeline exists (root() is set; its frame-1 scripts
  // have not run yet). May throw to refuse its tables: the load then fails
  // with the message.
  using EngineFactory = std::function<std::shared_ptr<void>(Movie& movie, const nlohmann::json& tables)>;
  // Binds a behaviour to a fresh instance (listeners, frame scripts).
  using Binder = std::function<void(DisplayObject& object, Movie& movie, const nlohmann::json& params)>;
  // Checks a behaviour's params at load time: "" when fine, otherwise what is wrong.
  using ParamsCheck = std::function<std::string(const nlohmann::json& params)>;

  void registerEngine(const std::string& kind, EngineFactory factory);
  void registerBehaviour(const std::string& name, Binder binder, ParamsCheck check = {});
  bool hasEngine(const std::string& kind) const { return engines_.count(kind) != 0; }
  bool hasBehaviour(const std::string& name) const { return behaviours_.count(name) != 0; }
  const EngineFactory* engine(const std::string& kind) const;
  const Binder* binder(const std::string& name) const;
  const ParamsCheck* check(const std::string& name) const;

  // The registry the application's subsystems register into.
  static BehaviourRegistry& global();

 private:
  std::map<std::string, EngineFactory> engines_;
  struct Behaviour {
    Binder bind;
    ParamsCheck check;
  };
  std::map<std::string, Behaviour> behaviours_;
};

// A movie path is letters, digits, '_' and '-' in segments joined by '/', with
// the package extension optional at its end; nothing else reaches the file system.
bool isValidMoviePath(const std::string& path);
// The path without its extension, or "" when its form is refused.
std::string normaliseMoviePath(const std::string& path);

// The installed content folder; set once at start-up by the application.
const std::string& defaultContentDir();
void setDefaultContentDir(std::string dir);

// Reads shared definition files ("uses") once per loader.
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
  std::unique_ptr<SharedDefinitions> shared_;
  std::shared_ptr<int> alive_;  // queued loads die with the loader
};

// Replaces ${name}, ${frame} and ${label} in a drawn caption with the
// instance's name, its current frame and the label it rests on.
std::string fillCaption(const std::string& caption, const DisplayObject& object);

}  // namespace rt
