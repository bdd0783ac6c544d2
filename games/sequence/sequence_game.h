#pragma once
// The sequence game: per round Rose's round clip shows a sequence of button
// presses, then the child presses the same buttons in the same order; the
// round's last right press starts the shared right-answer clip, which counts
// the star and moves the page on, and a wrong press starts the wrong-answer
// clip, which shows the round again (`repetir` with `repeatMovie`).
//
// Each button of a round clip has one action at a time, kept here (the
// round clip fills them on each of its step frames and empties them when it
// plays from frame 2): the next step, the right answer or the wrong answer.
// The buttons' click handlers are wired once and ask this engine what their
// action is, so a press acts with the step frame its clip stands on, and a
// round clip whose star was counted takes no press.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "games/sequence/sequence_table.h"
#include "games/star_rounds/star_round_game.h"
#include "player/activity.h"

namespace sequence {

inline constexpr const char* kKind = "sequence";

// What a press on a button does, set by the step frame its round clip stands on.
enum class Action { Next, Right, Wrong };

struct Slot {
  Action action;
  std::string name;  // btn_press, the step's letter (none in a one-step round), the button's number
};

class SequenceGame : public player::TableEngine<Table, star_rounds::StarCountGame> {
 public:
  SequenceGame(const player::ActivitySite& site, Table table);

  void frame(int frame) override;

  // The round clip's instance name of the current round ("no value" before the game starts).
  const std::optional<std::string>& repeatMovie() const { return repeatMovie_; }
  const std::vector<std::string>& repeatMovies() const { return repeatMovies_; }

  // The clip plays from frame 2 (a debug line when the page has no such clip).
  void repetir(const std::string& clip);

  // A round clip's step k (from 1) of its `expected` buttons: the expected
  // button takes the next step (or, at the last step, the right answer), the
  // other buttons the wrong answer.
  void fillSlots(const std::string& roundClip, int step, const std::vector<std::string>& expected,
                 const std::vector<std::string>& buttons);
  // The round clip's buttons take no press.
  void clearSlots(const std::string& roundClip);
  // The button's action now, or none.
  std::optional<Slot> slot(const std::string& roundClip, const std::string& button) const;
  bool won(const std::string& roundClip) const { return won_.count(roundClip) != 0; }
  // The round clip has reached its turn frame: the child's turn is lit.
  void childsTurn();
  // A press on a button of the round clip: its word, then its action.
  void press(rt::Clip& roundClip, const std::string& button);

 protected:
  void starCounted() override;

 private:
  void playFromStart(const std::string& clip);
  void startRound(int round);
  void setTurn(bool rose);
  rt::Clip* clip(const std::string& name) const;

  std::vector<int> starts_;  // each round's start frame
  std::vector<std::string> repeatMovies_;
  std::optional<std::string> repeatMovie_;
  std::map<std::string, std::map<std::string, Slot>> slots_;  // round clip -> button -> action
  std::set<std::string> won_;
};

}  // namespace sequence
