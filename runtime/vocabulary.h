#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// One word or short sentence the unit teaches: what is said in English, its
// Spanish gloss and the picture that shows it (colour emoji text).
struct Word {
  std::string id;       // the name pages and quizzes use ("pencil", "sit_down")
  std::string english;  // spoken and shown: "Sit down, please."
  std::string spanish;  // the gloss: "Siéntate, por favor."
  std::string picture;  // drawn from the colour emoji font
  std::string group;    // greetings, names, classroom, colours, numbers, commands
};

// The unit's vocabulary, content/shared/vocabulary.json. A package's drawing names
// a word by its id; an id the vocabulary lacks is a fault of that package.
class Vocabulary {
 public:
  // The content folder's vocabulary; an empty one when the folder has none.
  // Faults of the file throw a PackageError naming the file and the field.
  static std::shared_ptr<const Vocabulary> load(const std::string& contentDir);
  static std::shared_ptr<const Vocabulary> parse(const std::string& file, const std::string& text);

  const Word* find(const std::string& id) const;
  const std::map<std::string, Word>& words() const { return words_; }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::map<std::string, Word> words_;
};

}  // namespace rt
