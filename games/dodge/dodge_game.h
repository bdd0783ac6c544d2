#pragma once
// The dodge-and-collect game: one timed run a visit. The hero follows the
// pointer's height; three bonus strips scroll past at a fixed pace and an
// obstacle strip at a speed that ramps up; a bonus under the hero's hit box
// awards points through the bonus clip, an obstacle starts the hero's crash
// animation, whose frame 20 counts a life on the lives clip, and the booster
// grows the hero and pushes the speed up. The run ends by time, by the fifth
// life or by the in-game back button; the page then plays its closing
// frames, or leaves through its back label when the page frame's back button
// ended it.
//
// The run's operations keep the names the page's clips call them by (`START`,
// `END`, `show_info`...), defined by name on the page's main timeline too.
// Its counts that clips read (`contador`, `score`, `t`, `all_time`,
// `max_speed`) live in the movie's field store; what only the per-frame step
// reads stays here.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "games/dodge/dodge_table.h"
#include "player/activity.h"
#include "runtime/lifetime.h"

namespace rt {
class Clip;
class DisplayObject;
class Movie;
class StorageRecord;
class Timer;
}  // namespace rt

namespace dodge {

inline constexpr const char* kKind = "dodgeCollect";

class DodgeCollectGame : public player::TableEngine<Table> {
 public:
  DodgeCollectGame(const player::ActivitySite& site, Table table);
  ~DodgeCollectGame() override;

  void frame(int frame) override;
  void leaving(player::Leaving how) override;

  // The run.
  void START();
  void FRAME();
  void TIMER();
  void END();
  void show_mess(int frame);
  void TERMINAR(int how);
  void hero_back();
  void jump_done();
  void show_info(const std::string& text);
  void hide_info();
  void hide_time();
  void unloader101();

  // The page's switches and end panel.
  // Opacity in 0.2 s (the switches' roll-overs).
  void fadeButton(rt::DisplayObject& button, double alpha);
  // The sound switch's CLICK: turns it, fades the global volume, stores the choice.
  void turnSound(rt::Clip& soundSwitch);
  // The end panel's score lines: the best score compared, stored and shown.
  void showScoreLines(rt::Clip& lines);
  // A stored value read as a number; nullopt when missing, null or no number.
  std::optional<double> storedNumber(const std::string& key) const;

  // What the run's clips and tests read.
  double speed() const { return speed_; }
  bool jumpNow() const { return jump_now_; }
  bool gamePaused() const { return game_paused_; }
  bool heroEnabled() const { return heroEnabled_; }
  double contador() const;
  double score() const;
  int secondsLeft() const;
  // Frame 443 has run: the start button, Enter and the sound switch act from then on.
  bool prepared() const { return prepared_; }
  bool running() const { return running_; }
  bool endPending() const { return endTimer_ != 0; }
  std::size_t trailCount() const { return trails_.size(); }
  // The stored record "game" (from frame 443), or nullptr.
  rt::StorageRecord* so() const { return so_.get(); }

 private:
  struct Strip;
  // The page's frames and its lookups (dodge_game.cpp).
  void prepare();
  void runDemo(int frame);
  double pointerY() const;
  rt::Clip* clip(const std::string& name) const;
  rt::DisplayObject* object(const std::string& name) const;
  void setText(const std::string& name, const std::string& text) const;
  // The run (dodge_run.cpp). Its parts are looked up once a run (they stay placed while it lasts).
  void findParts();
  void stopRun();
  void settleScore();
  void dropTrail();
  void moveTrails();
  void moveStrips();
  void takeBonuses();
  void touchObstacle();
  // The stored record (dodge_record.cpp).
  void openRecord();
  void store(const std::string& key, double value);
  void flush();

  rt::Movie& movie_;

  double speed_ = 2;
  bool jump_now_ = false;
  bool game_paused_ = false;
  bool heroEnabled_ = false;
  double y_pos_ = 0;
  bool prepared_ = false;
  bool running_ = false;  // FRAME is registered
  bool over_ = false;     // TERMINAR has ended the run
  bool left_ = false;
  std::unique_ptr<rt::Timer> interval_;
  std::uint64_t endTimer_ = 0;
  std::uint64_t volumeTween_ = 0;
  std::shared_ptr<rt::StorageRecord> so_;
  std::deque<std::weak_ptr<rt::DisplayObject>> trails_;
  struct Parts;
  std::unique_ptr<Parts> parts_;
  // Ends with the game: no timer, tween or listener it started reaches it afterwards.
  rt::Lifetime life_;
};

}  // namespace dodge
