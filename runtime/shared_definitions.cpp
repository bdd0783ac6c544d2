/*
 * Reads JSON files of shared definitions and keeps each result by name. get() answers from the
 * cache or calls read(), handing it the vocabulary, which is loaded on first need and then reused.
 * Callers share one read-only result.
 */
#include "runtime/shared_definitions.h"

#include <nlohmann/json.hpp>

#include "runtime/content_path.h"
#include "runtime/symbol_reader.h"

namespace rt {

using nlohmann::json;

std::shared_ptr<const SharedFile> SharedDefinitions::get(const std::string& name, const std::string& contentDir,
                                                         const BehaviourRegistry* reg, const TableReader& user,
                                                         const std::string& field) {
  // The name alone is the key: a hit ignores contentDir and reg.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  auto f = read(name, contentDir, reg, user, field, &vocabulary(contentDir));
  cache_[name] = f;
  return f;
}

const Vocabulary& SharedDefinitions::vocabulary(const std::string& contentDir) {
  if (!vocabulary_) vocabulary_ = Vocabulary::load(contentDir);
  return *vocabulary_;
}

std::shared_ptr<const SharedFile> SharedDefinitions::read(const std::string& name, const std::string& contentDir,
                                                          const BehaviourRegistry* reg, const TableReader& user,
                                                          const std::string& field,
                                                          const Vocabulary* vocabulary) {
  // A bad name or unreadable file is reported through the user's reader, against the field that
  // asked for it; faults in the content go through r, which names the shared file.
  if (!isValidSharedName(name)) user.fail(field, "not a shared definitions name");
  TableReader r{contentDir + "/shared/" + name + kPackageExtension};
  std::string text;
  if (!readTextFile(r.file(), text)) user.fail(field, "cannot read " + r.file());
  json doc = r.parse(text);
  if (!doc.is_object()) r.fail("", "must be an object");
  r.keys(doc, "", {"symbols", "classes", "styles", "templates", "sounds"});
  DefinitionScope sc(r);
  openScope(sc, doc);
  sc.draw.vocabulary = vocabulary;
  readSounds(sc, contentDir);
  readSymbols(sc, reg);
  auto out = std::make_shared<SharedFile>();
  // Copied out because the scope and its reader end with this call.
  for (auto& [n, s] : sc.own) out->symbols[n] = s;
  out->sounds = sc.sounds;
  if (sc.draw.styles) out->styles = *sc.draw.styles;
  return out;
}

}  // namespace rt
