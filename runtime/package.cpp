/*
 * Reads a JSON content package, checks it and turns it into a running Movie. buildPackage does the
 * parsing and checking for both entry points: validatePackage throws the result away, while
 * loadNow goes on to create the movie, its root clip and its engine. Problems travel as exceptions
 * up to loadNow, which turns them into an error text. load() queues that same work as an event and
 * reports through callbacks. Loads share one cache of shared definitions, which lasts until the
 * content folder changes.
 */
#include "runtime/package.h"

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "runtime/debug.h"
#include "runtime/event_queue.h"
#include "runtime/shared_definitions.h"
#include "runtime/symbol_reader.h"

namespace rt {

using nlohmann::json;

const Package* packageOf(const Movie& movie) { return movie.package.get(); }

const json& Package::tables() const {
  // A static empty object lets this return a reference even for a package without tables.
  static const json kNone = json::object();
  return tables_ ? *tables_ : kNone;
}

void Package::setTables(json tables) { tables_ = std::make_shared<const json>(std::move(tables)); }

TableReader tablesReader(const Movie& movie) {
  const Package* pkg = packageOf(movie);
  // A movie made without a package has no file name, so its path plus the extension stands in for
  // it in messages.
  return TableReader(pkg ? pkg->file : movie.path() + kPackageExtension);
}

namespace {

std::shared_ptr<Package> buildPackage(const std::string& file, const std::string& text, const std::string& contentDir,
                                      const BehaviourRegistry* reg, SharedDefinitions* cache) {
  TableReader r{file};
  json doc = r.parse(text);
  if (!doc.is_object()) r.fail("", "must be an object");
  r.keys(doc, "", {"format", "kind", "main", "frameRate", "uses", "tables", "sounds", "styles", "templates",
                   "classes", "symbols"});
  auto pkg = std::make_shared<Package>();
  pkg->file = file;
  pkg->kind = r.requiredText(doc, "kind", "");
  // Without a registry the engine kind goes unchecked.
  if (reg && !reg->hasEngine(pkg->kind)) r.fail("kind", "unknown engine kind '" + pkg->kind + "'");
  if (doc.contains("frameRate")) {
    double rate = r.number(doc, "frameRate", "", 24);
    if (rate < 0 || rate > 120) r.fail("frameRate", "must be between 0 and 120");
    pkg->frameRate = rate;
  }
  if (auto it = doc.find("tables"); it != doc.end()) {
    if (!it->is_object()) r.fail("tables", "must be an object");
    pkg->setTables(*it);
  }

  // Shared definitions first: the package's own symbols may place them.
  std::shared_ptr<const Vocabulary> ownVocabulary;
  // Without a cache, ownVocabulary has to keep the object alive, since the rest of the function
  // uses only the raw pointer.
  const Vocabulary* vocabulary = cache ? &cache->vocabulary(contentDir)
                                       : (ownVocabulary = Vocabulary::load(contentDir)).get();
  std::map<std::string, SymbolPtr> visible;
  std::map<std::string, SoundInfo> sharedSounds;
  // The package's drawings may name the styles of the files it uses, so a look
  // many pages share is written once; a name must mean one style throughout.
  json styles = json::object();
  auto addStyles = [&](const json& from, const std::function<std::string(const std::string&)>& fieldOf) {
    for (auto s = from.begin(); s != from.end(); ++s) {
      // emplace leaves an existing entry untouched and returns it. Repeating a style with equal
      // content is therefore accepted, and only a differing one fails.
      auto [at, fresh] = styles.emplace(s.key(), *s);
      if (!fresh && *at != *s) r.fail(fieldOf(s.key()), "style '" + s.key() + "' is defined differently by another file");
    }
  };
  if (auto it = doc.find("uses"); it != doc.end()) {
    if (!it->is_array()) r.fail("uses", "must be a list of shared definitions names");
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string f = TableReader::at("uses", i);
      if (!(*it)[i].is_string()) r.fail(f, "must be a name");
      std::string name = (*it)[i].get<std::string>();
      auto shared = cache ? cache->get(name, contentDir, reg, r, f)
                           : SharedDefinitions::read(name, contentDir, reg, r, f, vocabulary);
      // Stricter than styles: a symbol or sound name found in two shared files fails even when
      // both definitions are equal.
      for (const auto& [n, s] : shared->symbols)
        if (!visible.emplace(n, s).second) r.fail(f, "symbol '" + n + "' is defined by two shared files");
      for (const auto& [n, s] : shared->sounds)
        if (!sharedSounds.emplace(n, s).second) r.fail(f, "sound '" + n + "' is defined by two shared files");
      addStyles(shared->styles, [&](const std::string&) { return f; });
    }
  }

  DefinitionScope sc(r);
  openScope(sc, doc);
  // The order matters: openScope may leave a pointer to the package's own styles, which must be
  // merged before the pointer is turned to the combined set. That set is a local, so everything
  // that reads drawings has to finish before this function returns.
  if (sc.draw.styles) addStyles(*sc.draw.styles, [](const std::string& n) { return "styles." + n; });
  sc.draw.styles = &styles;
  sc.draw.vocabulary = vocabulary;
  sc.visible = &visible;
  readSounds(sc, contentDir);
  // A sound name may come from the package or from a shared file, but not from both.
  for (const auto& [n, s] : sharedSounds)
    if (!sc.sounds.emplace(n, s).second) r.fail("sounds." + n, "also defined in a shared definitions file");
  readSymbols(sc, reg);

  std::string mainName = r.text(doc, "main", "", "main");
  auto mainIt = sc.own.find(mainName);
  // Only the package's own symbols are searched, so a shared symbol can't serve as the main
  // timeline. The code relies on r.fail not returning, because mainIt is dereferenced next.
  if (mainIt == sc.own.end()) r.fail("main", "no symbol '" + mainName + "' in the package");
  if (mainIt->second->kind != Kind::Clip) r.fail("main", "the main timeline must be a clip");
  pkg->main = mainIt->second;
  pkg->symbols = visible;
  // Written over the shared symbols, so the package's own definition is the one kept under a given
  // name.
  for (const auto& [n, s] : sc.own) pkg->symbols[n] = s;
  pkg->sounds = std::move(sc.sounds);
  return pkg;
}

}  // namespace

void validatePackage(const std::string& file, const std::string& contentDir, const BehaviourRegistry* registry) {
  std::string text;
  if (!readTextFile(file, text)) throw PackageError(file + ": (file): cannot read the package");
  // The null cache makes this run read its shared definitions directly, independent of any loader.
  buildPackage(file, text, contentDir, registry, nullptr);
}

PackageLoader::PackageLoader(EventQueue& events, BehaviourRegistry& registry, std::string contentDir)
    : events_(events), registry_(registry), contentDir_(std::move(contentDir)),
      shared_(std::make_unique<SharedDefinitions>()), alive_(std::make_shared<int>(0)) {}

PackageLoader::~PackageLoader() = default;

void PackageLoader::setContentDir(std::string dir) {
  contentDir_ = std::move(dir);
  // Definitions cached from the old folder must not serve packages from the new one.
  shared_ = std::make_unique<SharedDefinitions>();
}

// Returns either a movie or an error text, never both: result.movie is set only as the last step,
// once the engine has been made. Exceptions derived from std::exception don't leave this function.
LoadResult PackageLoader::loadNow(const std::string& path) {
  LoadResult result;
  std::string norm = normaliseMoviePath(path);
  std::string file = contentDir_ + "/" + norm + kPackageExtension;
  try {
    // Thrown before anything is read, as an empty result means that the path was refused.
    if (norm.empty()) throw PackageError("(path): refused movie path '" + path + "'");
    std::string text;
    if (!readTextFile(file, text)) throw PackageError(file + ": (file): cannot read the package");
    auto pkg = buildPackage(file, text, contentDir_, &registry_, shared_.get());
    pkg->path = norm;
    auto movie = std::make_shared<Movie>(norm);
    movie->package = pkg;
    // The library and sounds are copies, so the audio files filled in below change this movie and
    // not its package.
    movie->library = pkg->symbols;
    movie->sounds = pkg->sounds;
    // Spoken audio is made apart from the content (never committed), into
    // <audio folder>/<movie path>/<sound id>.ogg; a sound without a file there stays silent.
    if (!audioDir_.empty())
      for (auto& [id, info] : movie->sounds)
        if (info.file.empty()) {
          std::string made = audioDir_ + "/" + norm + "/" + id + ".ogg";
          std::error_code ec;
          // The error code overload makes a path that can't be examined count as no file instead
          // of throwing.
          if (std::filesystem::is_regular_file(made, ec)) info.file = made;
        }
    // The cast relies on buildPackage having refused a main symbol that isn't a clip.
    auto root = std::static_pointer_cast<Clip>(instantiate(pkg->main, movie.get()));
    // Set before the engine is made, so the factory receives a movie that already has its clip
    // tree.
    movie->setRoot(root);
    const BehaviourRegistry::EngineFactory* factory = registry_.engine(pkg->kind);
    if (!factory) throw PackageError(file + ": kind: unknown engine kind '" + pkg->kind + "'");
    try {
      movie->setEngine((*factory)(*movie, pkg->tables()));
    } catch (const PackageError&) {
      // Passed on unchanged; the handler below would otherwise label it as a tables error.
      throw;
    } catch (const std::exception& e) {
      throw PackageError(file + ": tables: " + e.what());
    }
    result.movie = std::move(movie);
  } catch (const PackageError& e) {
    result.error = e.what();
  } catch (const std::exception& e) {
    result.error = file + ": (package): " + e.what();
  }
  if (!result.error.empty()) debugLine("package", result.error);
  return result;
}

// False means the path was refused at once and neither callback will run. True means only that the
// load is queued; its outcome comes later through onComplete or onIoError, unless the owner or the
// loader ends first.
bool PackageLoader::load(const std::string& path, Complete onComplete, IoError onIoError, Watch owner) {
  if (!isValidMoviePath(path)) {
    debugLine("package", "refused movie path " + path);
    return false;
  }
  // The owner's watch covers whoever asked for the load, but not the loader itself. This weak
  // pointer expires with the loader, so the event must test it before touching any member through
  // this.
  std::weak_ptr<int> alive = alive_;
  events_.post(
      [this, alive, path, onComplete = std::move(onComplete), onIoError = std::move(onIoError)] {
        if (alive.expired()) return;
        LoadResult r = loadNow(path);
        if (r.movie) {
          if (onComplete) onComplete(std::move(r.movie));
        } else if (onIoError) {
          onIoError(r.error);
        }
      },
      std::move(owner));
  return true;
}

}  // namespace rt
