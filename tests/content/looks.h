#pragma once
// Reading what a package draws, for the checks that nothing a child picks,
// drags or turns gives its answer away: the vocabulary, a package's symbols
// with those of the shared files it uses, the drawing ops of a symbol and its
// children, and the look of a symbol's first frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace looks {

namespace fs = std::filesystem;
using nlohmann::json;

inline const fs::path kContent = fs::path(COURSE_SOURCE_DIR) / "content";

inline json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in, nullptr, false);
}

// How a word button reads its word: "Book." and "book" are one word.
inline std::string plain(std::string text) {
  while (!text.empty() && std::string(".!?").find(text.back()) != std::string::npos) text.pop_back();
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

struct Vocabulary {
  std::set<std::string> words;  // ids
  // The word each English text reads, as a word button reads it (plain).
  std::map<std::string, std::string> idOf;
  bool reads(const std::string& text) const { return idOf.count(plain(text)) > 0; }
  const std::string* wordOf(const std::string& text) const {
    auto it = idOf.find(plain(text));
    return it == idOf.end() ? nullptr : &it->second;
  }
};

inline Vocabulary vocabularyOf(const json& doc) {
  Vocabulary v;
  const json words = doc.value("words", json::object());
  for (const auto& [id, entry] : words.items()) {
    v.words.insert(id);
    if (entry.contains("en") && entry["en"].is_string()) v.idOf.emplace(plain(entry["en"].get<std::string>()), id);
  }
  return v;
}

inline const Vocabulary& unitVocabulary() {
  static const Vocabulary v = vocabularyOf(readJson(kContent / "shared" / "vocabulary.json"));
  return v;
}

using Symbols = std::function<const json*(const std::string&)>;

inline bool visible(const json& op) { return !op.value("debug", false); }

inline bool onFrame(const json& span, int frame) {
  return span.value("from", 1) <= frame && frame <= span.value("to", 1 << 30);
}

// The drawing ops a symbol shows: on one frame (its placed children whole
// while they stand there), or on any frame when `frame` is 0.
inline void eachOp(const json& symbol, const Symbols& symbols, const std::function<void(const json&)>& visit,
                   int frame = 0, int depth = 0) {
  if (depth > 16) return;
  if (symbol.contains("draw") && symbol["draw"].is_array())
    for (const auto& op : symbol["draw"]) visit(op);
  if (symbol.contains("drawings") && symbol["drawings"].is_array())
    for (const auto& d : symbol["drawings"])
      if ((frame == 0 || onFrame(d, frame)) && d.contains("ops") && d["ops"].is_array())
        for (const auto& op : d["ops"]) visit(op);
  if (symbol.contains("placements") && symbol["placements"].is_array())
    for (const auto& p : symbol["placements"])
      if (frame == 0 || onFrame(p, frame))
        if (const json* child = symbols(p.value("symbol", ""))) eachOp(*child, symbols, visit, 0, depth + 1);
}

// The words a symbol shows the child: the pictures of words, and words as text.
inline std::set<std::string> wordsShown(const json& symbol, const Symbols& symbols, const Vocabulary& vocab,
                                        int frame = 0) {
  std::set<std::string> found;
  eachOp(symbol, symbols, [&](const json& op) {
    if (!visible(op)) return;
    if (op.contains("picture") && op["picture"].is_string() && vocab.words.count(op["picture"].get<std::string>()))
      found.insert(op["picture"].get<std::string>());
    if (op.contains("text") && op["text"].is_string())
      if (const std::string* word = vocab.wordOf(op["text"].get<std::string>())) found.insert(*word);
  }, frame);
  return found;
}

// A picture of a word, or the word itself on a word button.
inline bool showsWord(const json& symbol, const Symbols& symbols, const Vocabulary& vocab) {
  return !wordsShown(symbol, symbols, vocab).empty();
}

// The text a symbol shows that reads no word of the vocabulary (a clip's name,
// a caption that tells the answer).
inline std::vector<std::string> foreignTexts(const json& symbol, const Symbols& symbols, const Vocabulary& vocab) {
  std::vector<std::string> out;
  eachOp(symbol, symbols, [&](const json& op) {
    if (!visible(op) || !op.contains("text") || !op["text"].is_string()) return;
    const std::string text = op["text"].get<std::string>();
    if (!vocab.reads(text)) out.push_back(text);
  });
  return out;
}

// The look of a symbol on a frame: the styles of what it draws there. A clear
// face counts for nothing: what shows through it is the card beneath.
inline std::string lookOf(const json& symbol, int frame = 1) {
  std::set<std::string> styles;
  auto take = [&](const json& ops) {
    for (const auto& op : ops)
      if (visible(op) && op.value("alpha", 1.0) != 0.0 && op.contains("style") && op["style"].is_string())
        styles.insert(op["style"].get<std::string>());
  };
  if (symbol.contains("draw") && symbol["draw"].is_array()) take(symbol["draw"]);
  if (symbol.contains("drawings") && symbol["drawings"].is_array())
    for (const auto& d : symbol["drawings"])
      if (onFrame(d, frame) && d.contains("ops") && d["ops"].is_array()) take(d["ops"]);
  std::string out;
  for (const auto& s : styles) out += (out.empty() ? "" : "+") + s;
  return out.empty() ? "(none)" : out;
}

// A package's symbols and those of the shared files it uses.
inline Symbols lookupFor(const json& package, std::vector<json>& keep) {
  keep.clear();
  keep.push_back(package.value("symbols", json::object()));
  for (const auto& use : package.value("uses", json::array()))
    if (use.is_string())
      keep.push_back(readJson(kContent / "shared" / (use.get<std::string>() + ".json")).value("symbols", json::object()));
  return [&keep](const std::string& name) -> const json* {
    for (const auto& table : keep)
      if (table.is_object() && table.contains(name)) return &table.at(name);
    return nullptr;
  };
}

// Every package under the content folder but the shared files, with its path
// below that folder.
inline void eachPackage(const std::function<void(const std::string&, const json&)>& visit) {
  for (const auto& e : fs::recursive_directory_iterator(kContent)) {
    if (!e.is_regular_file() || e.path().extension() != ".json" || e.path().parent_path().filename() == "shared")
      continue;
    json package = readJson(e.path());
    if (package.is_discarded() || !package.contains("symbols")) continue;
    visit(fs::relative(e.path(), kContent).string(), package);
  }
}

// A check's verdict on a small package of a test case's own, read against a
// vocabulary of the two words "one" and "two": `fault` is a part of the first
// fault it must find, or empty when it must find none.
using Check = std::function<std::vector<std::string>(const json&, const Symbols&, const Vocabulary&)>;

inline void expectFirstFault(const json& package, const Check& check, const std::string& fault) {
  Vocabulary vocab = vocabularyOf(json::parse(R"({"words": {"one": {"en": "One."}, "two": {"en": "Two."}}})"));
  const json& table = package["symbols"];
  Symbols symbols = [&](const std::string& n) -> const json* { return table.contains(n) ? &table.at(n) : nullptr; };
  auto faults = check(package, symbols, vocab);
  if (fault.empty()) {
    EXPECT_TRUE(faults.empty()) << faults.front();
    return;
  }
  ASSERT_FALSE(faults.empty()) << "nothing found; expected " << fault;
  EXPECT_NE(faults.front().find(fault), std::string::npos) << faults.front();
}

}  // namespace looks
