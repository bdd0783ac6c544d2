#pragma once
// A child who knows the answers, for the flow tests and benchmarks that play
// the unit through: on every page and quiz the host shows, it does what the
// page's own package says a right answer is (its activity table, its options'
// params, its gate frames), so a table that changes moves the child too. It
// waits through narration, answers a wrong option first on every third
// question, and otherwise lets the page run and hand over.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {
class Clip;
class DisplayObject;
class Driver;
class Movie;
struct Symbol;
}  // namespace rt

namespace child {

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

  // Kinds the child met but has no play for (it then only waits).
  const std::vector<std::string>& unknownKinds() const { return unknown_; }

  // The play of a page's activity kind ("pickOne", ...); the course's kinds
  // come with theirs (kindPlays()).
  static void addKind(const std::string& kind, PlayMaker make);
  static bool hasPlay(const std::string& kind);

 private:
  std::unique_ptr<Play> playFor(rt::Movie& movie);

  rt::Driver& driver_;
  const rt::Movie* movie_ = nullptr;
  std::string path_;
  std::unique_ptr<Play> play_;
  int questions_ = 0, wrongs_ = 0;
  std::vector<std::string> unknown_;
  int waitAtStops_ = 0;
  int stoodAt_ = 0, stoodFor_ = 0;
};

// ---- What plays share ----

// The main timeline's instances whose symbol carries the behaviour, in display order.
std::vector<rt::DisplayObject*> withBehaviour(rt::Clip& root, const std::string& behaviour);
// The instances anywhere under the root (not only on the main timeline).
std::vector<rt::DisplayObject*> allWithBehaviour(rt::Clip& root, const std::string& behaviour);
// A page's activity table (an empty object for none).
const nlohmann::json& activityTable(const nlohmann::json& tables);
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
  int patience = 120;

 private:
  int actedAt_ = 0, waited_ = 0;
};

}  // namespace child
