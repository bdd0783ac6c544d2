#pragma once
#include <map>
#include <memory>
#include <string>
#include <cstddef>

#include <nlohmann/json_fwd.hpp>

#include "runtime/drawing_reader.h"
#include "runtime/symbol.h"
#include "runtime/table_reader.h"

namespace rt {

class BehaviourRegistry;

// The definitions of one file (a package or a shared definitions file) while
// they are read.
struct DefinitionScope {
  explicit DefinitionScope(TableReader r) : reader(std::move(r)) {}

  TableReader reader;
  const nlohmann::json* doc = nullptr;
  DrawScope draw;
  const nlohmann::json* classes = nullptr;
  std::map<std::string, std::shared_ptr<Symbol>> own;
  std::map<std::string, SoundInfo> sounds;
  // Symbols of other files visible here (shared definitions a package uses).
  const std::map<std::string, SymbolPtr>* visible = nullptr;
};

// Takes the file's styles, templates and classes; `doc` must outlive the scope.
void openScope(DefinitionScope& sc, const nlohmann::json& doc);
// The file's "sounds"; sound files resolve against the content folder.
void readSounds(DefinitionScope& sc, const std::string& contentDir);
// Deepest chain of symbols placing each other a package may hold.
constexpr std::size_t kMaxPlacementNesting = 256;
// Most instances one symbol's tree may hold, every placement of every frame
// counted and nested placements multiplied out.
constexpr std::size_t kMaxPlacedClips = 20000;

// The file's "symbols". With a registry, behaviours are checked and bound;
// without one only their form is checked.
void readSymbols(DefinitionScope& sc, const BehaviourRegistry* reg);
// An own or visible symbol, nullptr when there is none of that name.
SymbolPtr findSymbol(const DefinitionScope& sc, const std::string& name);

}  // namespace rt
