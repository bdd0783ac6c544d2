#pragma once
// A child who knows the answers, for the flow tests and benchmarks that play
// the unit through: on every page and quiz the host shows, it does what the
// page's own package says a right answer is (its activity table, its options'
// params, its gate frames), so a table that changes moves the child too. It
// waits through narration, answers a wrong option first on every third
// question, and otherwise lets the page run and hand over.
//
// Told to listen (listenBy), it plays another way: it chooses only by what it
// has heard and what is shown (the words the pictures show), never by a right
// answer of the package, and it answers nothing wrong on purpose. Where what
// it heard does not tell it what to touch, it is lost on that page.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {
class Vocabulary;
class Clip;
class DisplayObject;
class Driver;
class Movie;
struct Symbol;
}  // namespace rt

namespace child {

class Ears;
class ScriptedChild;

// What the child sees of the shown movie on one frame.
struct Look {
  rt::Driver& driver;
  rt::Movie& movie;
  rt::Clip& root;
  const nlohmann::json& tables;
  int frame = 0;
  bool playing = false;
};

// How the child plays one kind of page; one is made for each movie shown.
class Play {
 public:
  virtual ~Play() = default;
  // Called once a frame, before the frame is stepped.
  virtual void frame(const Look& look, ScriptedChild& child) = 0;
};

// Makes the play of a kind from the movie's tables.
using PlayMaker = std::function<std::unique_ptr<Play>(const nlohmann::json& tables)>;

// Each kind's play by the name its pages give in `activity`, written by the
// build from the kind folders' course_kind() calls.
std::map<std::string, PlayMaker> kindPlays();
// The listening child's play of each kind, from the same list.
std::map<std::string, PlayMaker> kindListeningPlays();

class ScriptedChild {
 public:
  explicit ScriptedChild(rt::Driver& driver);
  ~ScriptedChild();

  // Looks at the movie the host shows (nullptr for none) and acts on it.
  void act(rt::Movie* shown);

  // Counts a question the child meets; true on every third, which the child
  // answers wrong first.
  bool meetsQuestion();
  int questions() const { return questions_; }
  int wrongAnswers() const { return wrongs_; }
  void countWrong() { ++wrongs_; }

  // A child who listens before it answers: wherever the shown movie's main
  // timeline stands still on a frame it had not stood on, the child does
  // nothing for this many frames first (0: it acts at once).
  void waitAtStops(int frames) { waitAtStops_ = frames; }

  // Plays by listening from now on: the ears must be fed the same movie.
  void listenBy(const Ears& ears, std::shared_ptr<const rt::Vocabulary> words);
  // A listening child, lost on a page, is told that page's answers (its
  // knowing play takes over the rest of the page) in place of giving up.
  void helpWhenLost(bool on) { helped_ = on; }
  const Ears* ears() const { return ears_; }
  const rt::Vocabulary* words() const { return words_.get(); }
  // A listening play that cannot go on by what it heard says why; the child
  // then does nothing more on the page (or is helped).
  void lost(const std::string& why);
  struct Lost {
    std::string page, why;
  };
  const std::vector<Lost>& lostOn() const { return lost_; }

  // Kinds the child met but has no play for (it then only waits).
  const std::vector<std::string>& unknownKinds() const { return unknown_; }

  // The play of a page's activity kind ("pickOne", ...); the course's kinds
  // come with theirs (kindPlays()).
  static void addKind(const std::string& kind, PlayMaker make);
  static bool hasPlay(const std::string& kind);

 private:
  std::unique_ptr<Play> playFor(rt::Movie& movie, bool listening);

  rt::Driver& driver_;
  const rt::Movie* movie_ = nullptr;
  std::string path_;
  std::unique_ptr<Play> play_;
  int questions_ = 0, wrongs_ = 0;
  std::vector<std::string> unknown_;
  int waitAtStops_ = 0;
  int stoodAt_ = 0, stoodFor_ = 0;
  const Ears* ears_ = nullptr;
  std::shared_ptr<const rt::Vocabulary> words_;
  bool helped_ = false, lostHere_ = false;
  std::vector<Lost> lost_;
};

// ---- What plays share ----

// The main timeline's instances whose symbol carries the behaviour, in display order.
std::vector<rt::DisplayObject*> withBehaviour(rt::Clip& root, const std::string& behaviour);
// The instances anywhere under the root (not only on the main timeline).
std::vector<rt::DisplayObject*> allWithBehaviour(rt::Clip& root, const std::string& behaviour);
// A page's activity table (an empty object for none).
const nlohmann::json& activityTable(const nlohmann::json& tables);
// The frames of a table's list: each entry's own number, or its `key` field.
std::set<int> framesOf(const nlohmann::json& list, const char* key);
// The behaviour params of an instance's symbol (an empty object for none).
const nlohmann::json& paramsOf(const rt::DisplayObject& o);
// Shown: on the display list, visible up to the root, not destroyed.
bool shown(const rt::DisplayObject& o);

// A play that acts only when the page stands still on one of its frames, and
// once per stop: after it acted it waits until the page moves or `patience`
// frames pass (an option's own animation may take that long to move the page).
class StopPlay : public Play {
 public:
  void frame(const Look& look, ScriptedChild& child) final;

 protected:
  // Acts at a stop; false when nothing here is for the child.
  virtual bool atStop(const Look& look, ScriptedChild& child) = 0;
  // Whether the frame is one where the child should act (all by default).
  virtual bool isStop(int) const { return true; }
  // Answers the question the page stands at: on every third question the
  // child meets, a wrong option first (touchWrong), then the right one.
  template <class Wrong, class Right>
  bool answerWrongFirstAtTimes(const Look& look, ScriptedChild& child, Wrong touchWrong, Right touchRight) {
    if (look.frame != question_) {
      question_ = look.frame;
      wrongFirst_ = child.meetsQuestion();
    }
    if (wrongFirst_) {
      wrongFirst_ = false;
      if (touchWrong()) {
        child.countWrong();
        return true;
      }
    }
    return touchRight();
  }
  int patience = 120;

 private:
  int actedAt_ = 0, waited_ = 0;
  int question_ = 0;
  bool wrongFirst_ = false;
};

}  // namespace child
