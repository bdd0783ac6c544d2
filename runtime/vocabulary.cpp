/*
 * Builds the table of words from a JSON file and looks words up by id. load() finds and reads the
 * file and hands its text to parse(), which checks the fields through a TableReader before it
 * stores a word. Callers share the finished table as const.
 */
#include "runtime/vocabulary.h"

#include <nlohmann/json.hpp>

#include "runtime/content_path.h"
#include "runtime/table_reader.h"

namespace rt {

std::shared_ptr<const Vocabulary> Vocabulary::load(const std::string& contentDir) {
  std::string file = contentDir + "/shared/vocabulary" + kPackageExtension;
  std::string text;
  if (!readTextFile(file, text)) {
    // The empty vocabulary still carries the file's path, and find() gives null for every id.
    auto none = std::make_shared<Vocabulary>();
    none->file_ = file;
    return none;
  }
  return parse(file, text);
}

std::shared_ptr<const Vocabulary> Vocabulary::parse(const std::string& file, const std::string& text) {
  TableReader r{file};
  nlohmann::json doc = r.parse(text);
  if (!doc.is_object()) r.fail("", "must be an object");
  r.keys(doc, "", {"words"});
  const nlohmann::json& words = r.object(doc, "words", "");
  auto v = std::make_shared<Vocabulary>();
  v->file_ = file;
  for (auto it = words.begin(); it != words.end(); ++it) {
    std::string field = TableReader::join("words", it.key());
    if (!isValidSharedName(it.key()) || it.key().find('/') != std::string::npos)
      r.fail(field, "a word's id is letters, digits, '_' and '-'");
    r.requireObject(*it, field);
    r.keys(*it, field, {"en", "es", "picture", "group"});
    Word w;
    w.id = it.key();
    w.english = r.requiredText(*it, "en", field);
    w.spanish = r.requiredText(*it, "es", field);
    w.picture = r.requiredText(*it, "picture", field);
    w.group = r.text(*it, "group", field, {});
    // Texts made only of spaces are refused like empty ones: in both cases no other character is
    // found.
    for (const auto* k : {"en", "es", "picture"})
      if ((*it)[k].get<std::string>().find_first_not_of(' ') == std::string::npos)
        r.fail(TableReader::join(field, k), "must not be empty");
    // std::move is only a cast, so w.id is still whole when it serves as the key; the assignment
    // moves the word afterwards.
    v->words_[w.id] = std::move(w);
  }
  return v;
}

// The pointer leads into the map, so it is good only while the vocabulary is held.
const Word* Vocabulary::find(const std::string& id) const {
  auto it = words_.find(id);
  return it == words_.end() ? nullptr : &it->second;
}

}  // namespace rt
