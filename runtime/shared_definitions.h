#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/symbol.h"
#include "runtime/table_reader.h"
#include "runtime/vocabulary.h"

namespace rt {

class BehaviourRegistry;

// What one shared definitions file (content/shared/<name>.json) defines.
struct SharedFile {
  std::map<std::string, SymbolPtr> symbols;
  std::map<std::string, SoundInfo> sounds;
  nlohmann::json styles = nlohmann::json::object();
};

// Reads shared definitions files ("uses") once per loader.
class SharedDefinitions {
 public:
  // Parsed once per loader; every movie that uses a file places the same
  // definitions. `user` and `field` name the package and the use when the
  // file cannot be had.
  std::shared_ptr<const SharedFile> get(const std::string& name, const std::string& contentDir,
                                        const BehaviourRegistry* reg, const TableReader& user,
                                        const std::string& field);

  // The same, read afresh; its pictures name words of `vocabulary`.
  static std::shared_ptr<const SharedFile> read(const std::string& name, const std::string& contentDir,
                                                const BehaviourRegistry* reg, const TableReader& user,
                                                const std::string& field, const Vocabulary* vocabulary);

  // The content folder's vocabulary, read once per loader.
  const Vocabulary& vocabulary(const std::string& contentDir);

 private:
  std::map<std::string, std::shared_ptr<const SharedFile>> cache_;
  std::shared_ptr<const Vocabulary> vocabulary_;
};

}  // namespace rt
