#pragma once
// What the listening child goes by: the words the shown things show (the
// pictures they draw, or the picture card they stand on) and the lines it has
// heard since the question began. It never reads a package's right answers.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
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

// The play of the kinds whose questions are answered by touching a picture
// (pick-one pages, the star quiz, the card pick game, listen-and-repeat, the
// runner, the mouse chase, the click count and click hunt games and the
// quizzes). The table gives only where the page waits; the options are every
// shown clip of the kind's option behaviours, right or wrong alike, told
// apart by the pictures they show and what was heard.
using Options = std::function<std::vector<rt::DisplayObject*>(const Look&)>;

// At each stop it answers what it heard; between stops (or when the stop is
// not a question yet) a play of its own may act, as the games' chases do.
class ListenPlay : public Play {
 public:
  ListenPlay(std::set<int> stops, Options options, std::unique_ptr<Play> between = nullptr, bool whilePlaying = false)
      : stops_(std::move(stops)), options_(std::move(options)), between_(std::move(between)), whilePlaying_(whilePlaying) {}

  void frame(const Look& look, ScriptedChild& child) override {
    answerer_.question.follow(look, child);
    if (!stops_.count(look.frame)) {
      wait_ = 0;
      if (between_) between_->frame(look, child);
      return;
    }
    if (look.playing && !whilePlaying_) {
      wait_ = 0;
      return;
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (answerer_.answer(look, child, options_(look))) wait_ = patience_;
  }

 private:
  std::set<int> stops_;
  Options options_;
  std::unique_ptr<Play> between_;
  bool whilePlaying_;
  Answerer answerer_;
  int wait_ = 0, patience_ = 120;
};

// The objects anywhere under the page, or only on its main timeline, whose
// symbol carries one of the behaviours.
Options deep(std::vector<std::string> behaviours);
Options onMain(std::vector<std::string> behaviours);
// The activity table's list under `key` (an empty list for none).
const nlohmann::json& listOf(const nlohmann::json& tables, const char* key);

}  // namespace child
