/*
 * Drives the running game from two sides. frame() compares the main timeline's frame with the
 * table and runs the matching start, question, resume and closing steps; comprobarFotograma2(),
 * called on each enter-frame of the course, sends the main timeline to a gate's label and so
 * brings on a question's steps. The field `miFrame`, the course frame last seen, joins them: the
 * watcher writes it, and waiting, resuming, jumping and crashing read it to place the course.
 * `bloquearTeclado` is 1 from a gate until resume() and decides whether a press jumps.
 */
#include "games/runner/runner_game.h"

#include <utility>
#include <vector>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "platform/host.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/fields.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"
#include "runtime/value.h"

namespace runner {

RunnerGame::RunnerGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  defineOperation("goTo", [this](const std::string& label) { goTo(label); });
  defineOperation("goAccion", [this](const std::string&) { goAccion(); });
  defineOperation("goAccion2", [this](const std::string&) { goAccion2(); });
  defineOperation(kWatcher, [this](const std::string&) { comprobarFotograma2(); });
  defineOperation("colision_monos", [this](const std::string&) { colision_monos(); });
}

rt::Clip* RunnerGame::clip(const char* name) const {
  return kit::clipOrSay(main_, name, "runner");
}

int RunnerGame::miFrame() const { return static_cast<int>(fields_.number("miFrame")); }

bool RunnerGame::locked() const { return fields_.number("bloquearTeclado") != 0; }

bool RunnerGame::watching() const {
  rt::DisplayObject* course = main_.getChildByName(kCourse);
  return course && course->hasEventListener(rt::EventType::EnterFrame, kWatcher);
}

// No course frame is 0, so the watcher's first check counts as a move.
void RunnerGame::setup() { fields_.setNumber("miFrame", 0); }

// readTable keeps the start and question frames strictly rising, so at most one of those steps
// matches a frame. The optional steps use 0 for absent and are tested for it before the
// comparison.
void RunnerGame::frame(int f) {
  if (f == table_.start) startGame();
  for (int k = 1; k <= table_.count(); ++k) {
    const Question& q = table_.questions[k - 1];
    if (f == q.setup) setupQuestion(k);
    if (f == q.wait) waitQuestion();
    if (q.resume && f == q.resume) resume();
  }
  if (table_.end && f == table_.end) endStep();
  if (table_.watcherOff && f == table_.watcherOff) removeWatcher();
}

void RunnerGame::startGame() {
  fields_.setNumber("bloquearTeclado", 0);
  fields_.setNumber("contador", 0);
  if (rt::TextField* text = kit::textAt(main_, kScoreText)) text->setText("0");
  fields_.setNumber("vidas", 1);
  if (table_.answerFields) {
    fields_.setList(table_.answerFields->labels, table_.answerFields->rightLabels);
    fields_.setText(table_.answerFields->next, "");
    fields_.setNumber(table_.answerFields->star, 0);
  }
  if (rt::DisplayObject* button = main_.getChildByName(kJumpButton)) {
    // Both listeners, like the watcher below, are tied to life_, which leaving() ends.
    button->addEventListener(rt::EventType::MouseDown, "goAccion", [this](rt::Event&) { goAccion(); }, life_.watch());
    button->addEventListener(rt::EventType::MouseUp, "goAccion2", [this](rt::Event&) { goAccion2(); }, life_.watch());
  }
  if (rt::Clip* course = clip(kCourse)) {
    course->addEventListener(rt::EventType::EnterFrame, kWatcher, [this](rt::Event&) { comprobarFotograma2(); }, life_.watch());
    course->gotoAndPlay(2);
  }
  goTo("corre");
  if (ctx_.mixer) ctx_.mixer->stopAll();
  main_.stop();
}

void RunnerGame::setupQuestion(int question) {
  if (ctx_.mixer) ctx_.mixer->stopAll();
  if (rt::Clip* sound = clip(kCrashSound)) sound->gotoAndStop(1);
  if (rt::Clip* prompt = clip(promptOf(question).c_str())) prompt->gotoAndPlay(2);
  if (table_.answerFields) {
    // The label comes from the page's list, as the right-answer clip will find it.
    std::vector<std::string> labels = fields_.list(table_.answerFields->labels);
    // Questions count from 1 and the list from 0: question 3 takes labels[2] and star frame 4. A
    // list that is too short gives an empty label, on which the right answer does not jump.
    std::size_t at = static_cast<std::size_t>(question - 1);
    fields_.setText(table_.answerFields->next, at < labels.size() ? labels[at] : std::string());
    fields_.setNumber(table_.answerFields->star, question + 1);
  }
}

void RunnerGame::waitQuestion() {
  main_.stop();
  fields_.setNumber("bloquearTeclado", 1);
  // Parks the course on the frame the watcher last recorded. While it stands there `miFrame` keeps
  // its value, so resume() can play on from the same place.
  if (rt::Clip* course = clip(kCourse)) course->gotoAndStop(miFrame());
  goTo("normal");
}

void RunnerGame::resume() {
  main_.stop();
  if (table_.resumeShowsNormal) goTo("normal");
  fields_.setNumber("bloquearTeclado", 0);
  if (ctx_.stage) ctx_.stage->setFocus(nullptr);
  else if (rt::Stage* s = main_.stage()) s->setFocus(nullptr);
  if (rt::Clip* course = clip(kCourse)) course->gotoAndPlay(miFrame());
  goTo("corre");
}

void RunnerGame::endStep() {
  if (rt::Clip* figure = clip(kRunner)) figure->gotoAndPlay("corre");
}

void RunnerGame::removeWatcher() {
  if (rt::DisplayObject* course = main_.getChildByName(kCourse))
    course->removeEventListener(rt::EventType::EnterFrame, kWatcher);
}

// The label decides how the figure moves: "corre" and "salta" play, "colision" plays and also
// halts the course with the crash sound, and any other label, such as "normal", is held as a still
// look.
void RunnerGame::goTo(const std::string& label) {
  rt::Clip* figure = clip(kRunner);
  if (label == "corre" || label == "salta") {
    if (figure) figure->gotoAndPlay(label);
  } else if (label == "colision") {
    if (figure) figure->gotoAndPlay(label);
    if (rt::Clip* course = clip(kCourse)) course->gotoAndStop(miFrame());
    if (rt::Clip* sound = clip(kCrashSound)) sound->gotoAndPlay(2);
  } else if (figure) {
    figure->gotoAndStop(label);
  }
}

// A press during a question does not jump; it puts the course back on `miFrame` and the figure in
// its standing look.
void RunnerGame::goAccion() {
  rt::Clip* course = clip(kCourse);
  if (!locked()) {
    goTo("salta");
    // Before the watcher's first check miFrame is 0, no course frame: the
    // jump leaves the course running where the game start step sent it.
    if (course) course->gotoAndPlay(miFrame());
    return;
  }
  if (course) course->gotoAndStop(miFrame());
  goTo("normal");
}

void RunnerGame::comprobarFotograma2() {
  rt::Clip* course = clip(kCourse);
  if (!course) return;
  const int now = course->currentFrame();
  // A course held on a gate frame would meet that gate on every frame; the
  // gate opens once per arrival, when the course has moved since the last check.
  if (now != miFrame()) {
    for (const Gate& g : table_.gates) {
      if (g.courseFrame != now) continue;
      fields_.setNumber("bloquearTeclado", 1);
      main_.gotoAndPlay(g.label);
      break;
    }
  }
  // Stored only after the comparison; stored before it, now would always equal `miFrame` and no
  // gate would open. With 299 stored and a gate on 300, the check on 300 opens it and a second
  // check on 300 does not.
  fields_.setNumber("miFrame", now);
}

// The order matters: goTo("colision") halts the course, and the last line sets it going again 15
// frames on, from 100 to 115. The first crash takes `vidas` from 1 to 11, which is also the
// meter's frame.
void RunnerGame::colision_monos() {
  goTo("colision");
  double vidas = fields_.number("vidas") + 10;
  fields_.setNumber("vidas", vidas);
  if (rt::Clip* meter = clip(kHitMeter)) meter->gotoAndStop(static_cast<int>(vidas));
  if (rt::Clip* sound = clip(kCrashSound)) sound->gotoAndPlay(2);
  if (rt::Clip* course = clip(kCourse)) course->gotoAndPlay(miFrame() + kCrashSkip);
}

}  // namespace runner
