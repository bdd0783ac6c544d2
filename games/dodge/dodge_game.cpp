/*
 * Sets the page up around a run and takes everything down when the page is left. The player
 * reports main timeline frames to frame, which plays the demo's cues, prepares the game on the
 * set-up frame, stops on the start screen and writes the closing text. Clips reach the game
 * through the operations named in the constructor, and share its counts through the movie's
 * fields. Timers and tween completions started here are guarded by life_, which leaving ends last.
 */
#include "games/dodge/dodge_game.h"

#include <utility>

#include "games/dodge/dodge_parts.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "player/page_player.h"
#include "platform/host.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"
#include "runtime/timers.h"
#include "runtime/tween.h"
#include "runtime/value.h"

namespace dodge {

DodgeCollectGame::DodgeCollectGame(const player::ActivitySite& site, Table table)
    : TableEngine(site, std::move(table)), movie_(site.movie), parts_(std::make_unique<Parts>()) {
  // Wraps an operation in a watch on life_, so a call by name that comes after the game has ended
  // does not reach it.
  auto op = [this](auto fn) { return kit::guard(life_.watch(), fn); };
  defineOperation("START", op([this](const std::string&) { START(); }));
  defineOperation("END", op([this](const std::string&) { END(); }));
  // Arguments arrive as text. A value that reads as 1 gives 1, while "2" or unreadable text gives
  // 0.
  defineOperation("TERMINAR", op([this](const std::string& how) { TERMINAR(rt::toNumber(how).value_or(0) == 1 ? 1 : 0); }));
  // Unreadable text falls back to frame 2, the end panel; a fraction is cut, so "1.9" gives 1.
  defineOperation("show_mess", op([this](const std::string& f) { show_mess(static_cast<int>(rt::toNumber(f).value_or(2))); }));
  defineOperation("show_info", op([this](const std::string& text) { show_info(text); }));
  defineOperation("unloader101", op([this](const std::string&) { unloader101(); }));
}

// After an ordinary leaving this is the second call, so stopRun must bear being run twice.
DodgeCollectGame::~DodgeCollectGame() { stopRun(); }

// ---------------------------------------------------------------- helpers

rt::DisplayObject* DodgeCollectGame::object(const std::string& name) const { return main_.getChildByName(name); }

rt::Clip* DodgeCollectGame::clip(const std::string& name) const {
  return kit::clipAt(main_, name);
}

void DodgeCollectGame::setText(const std::string& path, const std::string& text) const {
  if (rt::TextField* field = kit::textAt(main_, path)) field->setText(text);
  else rt::debugLine(path, "no text field on the page");
}

double DodgeCollectGame::contador() const { return fields_.has("contador") ? fields_.number("contador") : 0; }
double DodgeCollectGame::score() const { return fields_.has("score") ? fields_.number("score") : 0; }
int DodgeCollectGame::secondsLeft() const {
  return fields_.has("t") ? static_cast<int>(fields_.number("t")) : 0;
}

// The pointer is converted into the main timeline's coordinates, the space the hero is placed in.
// Without a stage the answer is 0.
double DodgeCollectGame::pointerY() const {
  rt::Stage* st = main_.stage();
  if (!st) return 0;
  return main_.globalToLocal(st->pointer()).y;
}

// ---------------------------------------------------------------- the page's frames

void DodgeCollectGame::frame(int f) {
  if (left_) return;
  runDemo(f);
  // The frames are tested one by one, not as alternatives, so the table may give one frame two
  // roles.
  if (f == table_.prepare) prepare();
  if (f == table_.startScreen) main_.stop();
  if (f == table_.theEnd) setText("info_mc.txt", "The End");
}

void DodgeCollectGame::runDemo(int f) {
  const Demo& d = table_.demo;
  rt::Clip* body = nullptr;
  if (rt::DisplayObject* hero = object("hero"); hero && hero->asContainer())
    if (rt::DisplayObject* b = hero->asContainer()->getChildByName("hero_all")) body = b->asClip();
  auto bodyTo = [&](auto frameOrLabel) {
    if (body) body->gotoAndPlay(frameOrLabel);
    else rt::debugLine("hero.hero_all", "no body on the page");
  };
  if (f == d.crash) {
    bodyTo(std::string("choque"));
    kit::playAt(main_, "explode_mc", 2);
  }
  for (std::size_t i = 0; i < d.marks.size(); ++i) {
    if (f != d.marks[i]) continue;
    // Marker names start at e2: marks[0] drives demoAnimado.e2, marks[1] drives e3.
    std::string marker = "demoAnimado.e" + std::to_string(i + 2);
    if (rt::Clip* c = kit::clipAt(main_, marker)) c->gotoAndStop(2);
    else rt::debugLine(marker, "no marker on the page");
  }
  if (f == d.fast) bodyTo(std::string("fast"));
  if (f == d.replay) {
    // Frame 1 is a rest frame of the body, so the replay enters at 2 to keep it playing.
    bodyTo(2);
    kit::playAt(main_, "explode_mc", 2);
  }
}

void DodgeCollectGame::prepare() {
  // The page frame's back listener comes first (the page row's extra steps
  // add unloader101 after it), and the background rests by the row too.
  if (ctx_.mixer) ctx_.mixer->setVolume(1);
  rt::FieldStore& f = fields_;
  f.setNumber("contador", 0);
  setText("bono", "0");
  if (ctx_.mixer) ctx_.mixer->stopAll();
  openRecord();
  f.setNumber("max_speed", 100);
  setText("puntaje_txt", "0");
  if (rt::DisplayObject* info = object("info_mc")) {
    // A tween still running on the panel would go on writing over the values set below.
    if (ctx_.tweens) ctx_.tweens->killTweensOf(info);
    info->alpha = 0;
    info->visible = false;
    info->setScaleX(0);
    info->setScaleY(0);
  }
  if (rt::DisplayObject* back = object("btn_back")) {
    back->alpha = 0;
    back->visible = false;
  }
  prepared_ = true;
  // A missing value is nullopt, which does not equal 0.0, so a first visit keeps full volume; a
  // stored 0 starts the page muted.
  if (storedNumber("volume") == 0.0) {
    // The volume drops at once, before snd_bg starts below. The switch's own CLICK follows from
    // the timer.
    if (ctx_.mixer) ctx_.mixer->setVolume(0);
    if (ctx_.timers)
      ctx_.timers->after(10, kit::guard(life_.watch(), [this] {
                           if (rt::DisplayObject* sw = object("btn_sound")) sw->callMethod("CLICK");
                         }),
                         movie_.watch());
  }
  if (ctx_.sound) ctx_.sound->play(movie_, "snd_bg", 1000000000);
}

// ---------------------------------------------------------------- the page's info panel

void DodgeCollectGame::show_info(const std::string& text) {
  setText("info_mc.txt", text);
  rt::DisplayObject* info = object("info_mc");
  if (!info || !ctx_.tweens) return;
  // A new text may come while an earlier one is still showing. Killing the old tweens restarts the
  // panel from nothing and keeps the earlier pop's hide_info from cutting this text short.
  ctx_.tweens->killTweensOf(info);
  info->alpha = 0;
  info->visible = false;
  info->setScaleX(0);
  info->setScaleY(0);
  rt::TweenVars pop;
  pop.autoAlpha = 1;
  pop.scaleX = pop.scaleY = 1;
  pop.ease = rt::Easing::backOut(3);
  // The pop takes 0.7 s and the shrink that follows 1.5 s, so a text is gone after about 2.2 s.
  pop.onComplete = kit::guard(life_.watch(), [this] { hide_info(); });
  ctx_.tweens->to(*info, 0.7, pop);
}

void DodgeCollectGame::hide_info() {
  rt::DisplayObject* info = object("info_mc");
  if (!info || !ctx_.tweens) return;
  rt::TweenVars shrink;
  shrink.autoAlpha = 0;
  shrink.scaleX = shrink.scaleY = 0;
  shrink.ease = rt::Easing::expoIn();
  ctx_.tweens->to(*info, 1.5, shrink);
}

void DodgeCollectGame::leaving(player::Leaving) {
  // Whichever way the page goes, the run goes with it: no tick, step,
  // one-shot, completion or key reaches the game afterwards.
  stopRun();
  left_ = true;
  // This is the event type and name under which the start panel's clip listens on the stage.
  if (rt::Stage* st = main_.stage()) st->removeEventListener(rt::EventType::KeyDown, "KEY_DOWN");
  // An id of 0 stands for no volume tween, so the field is cleared once the tween is killed.
  if (volumeTween_ != 0 && ctx_.tweens) ctx_.tweens->kill(volumeTween_);
  volumeTween_ = 0;
  life_.end();
}

}  // namespace dodge
