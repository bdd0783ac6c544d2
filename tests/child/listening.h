#pragma once
// What the listening child goes by: the words the shown things show (the
// pictures they draw, or the picture card they stand on) and the lines it has
// heard since the question began. It never reads a package's right answers.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/child/scripted_child.h"

namespace rt {
class Vocabulary;
}

namespace child {

// The vocabulary words an object shows: the pictures it and what it holds
// draw now, or else those of the smallest shown picture under its middle.
std::vector<std::string> wordsShownBy(rt::Clip& root, rt::DisplayObject& o);
// Only the pictures it and what it holds draw now (a card's face once turned).
std::vector<std::string> wordsDrawnBy(const rt::DisplayObject& o);

struct Seen {
  rt::DisplayObject* object = nullptr;
  std::vector<std::string> words;
};
// The shown ones among the objects, with the words each shows.
std::vector<Seen> seenOf(rt::Clip& root, const std::vector<rt::DisplayObject*>& objects);
// "pencil, book" for a failure's message.
std::string describe(const std::vector<Seen>& seen);

// "heard "Touch the dog." / ...; saw dog, cat" for a failure's message.
std::string heardAndSeen(const std::vector<std::string>& heard, const std::vector<Seen>& options);

// Whether the line says the word's English text as whole words, case and
// punctuation aside.
bool says(const std::string& line, const std::string& english);

// The option the line names, or none with the reason: it names no shown
// option's word, or words of two options. A word said only inside a longer
// named word ("thank you" in "I am fine, thank you.") is not named apart.
struct Choice {
  rt::DisplayObject* option = nullptr;
  std::string word, why;
};
Choice choose(const std::string& line, const std::vector<Seen>& options, const rt::Vocabulary& words);

// The lines a question is asked with: those heard on the shown page since it
// last stood at another frame than where it stands, or since the last answer.
class Question {
 public:
  // Called every frame the play looks.
  void follow(const Look& look, const ScriptedChild& child);
  // The child answered: the next question starts now.
  void answered(const ScriptedChild& child);
  std::vector<std::string> lines(const Look& look, const ScriptedChild& child) const;
  // The newest line naming one option, else the reason none can be chosen
  // (with what was heard and seen).
  Choice ask(const Look& look, const ScriptedChild& child, const std::vector<Seen>& options) const;

 private:
  int standing_ = 0;
  std::size_t from_ = 0, lastStill_ = 0;
};

// Answers questions by listening. At a question it touches the option the
// question names; it is lost where, `grace` frames on, nothing heard names
// one option, or where the page asks again after it touched that option.
class Answerer {
 public:
  Question question;
  int grace = 48;
  // True when it touched an option.
  bool answer(const Look& look, ScriptedChild& child, const std::vector<rt::DisplayObject*>& candidates);

 private:
  int waited_ = 0;
  std::vector<std::pair<int, rt::DisplayObject*>> touched_;
};

}  // namespace child
