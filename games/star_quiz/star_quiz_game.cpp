#include "games/star_quiz/star_quiz_game.h"

#include <numeric>
#include <utility>

#include "platform/host.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/event.h"

namespace star_quiz {

StarQuizGame::StarQuizGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  setMeter(table_.meter, table_.rounds());
  endFrame_ = *main_.frameOfLabel(table_.arrayLabels.back());
  labels_.arrayLabels = table_.arrayLabels;
  for (int k = 1; k <= table_.rounds(); ++k)
    defineOperation("correcta" + std::to_string(k), [this, k](const std::string&) { setCorrecta(k); });
  defineOperation(checkName(table_.rounds()), [this](const std::string&) { moverLast(); });
  defineOperation("comprobarVariables", [this](const std::string&) { comprobarVariables(); });
}

std::optional<int> StarQuizGame::correcta(int round) const {
  if (round < 1 || round > static_cast<int>(correcta_.size())) return std::nullopt;
  return correcta_[round - 1];
}

bool StarQuizGame::checkInstalled(int round) const {
  return main_.hasEventListener(rt::EventType::EnterFrame, checkName(round));
}

void StarQuizGame::frame(int f) {
  if (f == table_.start) start();
  for (int k = 1; k <= table_.rounds(); ++k)
    if (table_.stops[k - 1] == f) roundStop(k);
  // The closing segment cuts off any question or replay still speaking.
  if (f == endFrame_ && ctx_.mixer) ctx_.mixer->stopAll();
}

void StarQuizGame::start() {
  correcta_.assign(table_.rounds(), 0);
  numEstrellas_.assign(table_.rounds(), 0);
  totalEstrellas_ = 0;
  labels_.nextLabel.clear();
  lastStopReached_ = false;
}

void StarQuizGame::roundStop(int round) {
  main_.stop();
  if (round < table_.rounds()) installCheck(round);
  labels_.enterRound(round);
  if (round == table_.rounds()) {
    lastStopReached_ = true;
    // A win that came while the question was still spoken waited for this frame.
    if (correcta(round) == 1) installCheck(round);
  }
}

void StarQuizGame::installCheck(int round) {
  main_.addEventListener(
      rt::EventType::EnterFrame, checkName(round), [this, round](rt::Event&) { runCheck(round); }, life_.watch());
}

void StarQuizGame::runCheck(int round) {
  if (correcta(round) != 1) return;
  comprobarVariables();
  main_.removeEventListener(rt::EventType::EnterFrame, checkName(round));
  main_.gotoAndPlay(labels_.nextLabel);
}

void StarQuizGame::setCorrecta(int round) {
  if (round < 1 || round > table_.rounds()) return;
  // Before the game starts the flags hold nothing; a flag raised then is set back at the start.
  if (correcta_.empty()) correcta_.assign(table_.rounds(), std::nullopt);
  correcta_[round - 1] = 1;
}

void StarQuizGame::comprobarVariables() {
  if (numEstrellas_.empty()) return;  // before the game start frame there is nothing to count
  for (int k = 1; k <= table_.rounds(); ++k)
    if (correcta(k) == 1) numEstrellas_[k - 1] = 1;
  totalEstrellas_ = std::accumulate(numEstrellas_.begin(), numEstrellas_.end(), 0);
  showStars(totalEstrellas_);
  if (totalEstrellas_ >= table_.rounds()) main_.gotoAndPlay(table_.arrayLabels.back());
}

void StarQuizGame::moverLast() {
  const int last = table_.rounds();
  if (correcta(last) != 1) return;
  if (!lastStopReached_) {
    // Playing the question again and then waiting unchecked would lose the answer.
    rt::debugLine(checkName(last), "the page has not reached its stop frame: the win waits for it");
    return;
  }
  comprobarVariables();
  main_.gotoAndPlay(labels_.nextLabel);
}

}  // namespace star_quiz
