/*
 * Runs the rounds from the page's frame numbers and from the clicks the figure reports. A round's
 * setup frame resets the count and names the label to open; the page then stops for clicks, and
 * the sixth one sends it to the question, whose first frame may rewrite both values. The count and
 * label live in the movie's field store under suffixed names, so they are read back from there
 * instead of being cached here.
 */
#include "games/click_count/click_count_game.h"

#include <utility>

#include "games/star_rounds/star_rounds.h"
#include "kit/clip_helpers.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"

namespace click_count {

ClickCountGame::ClickCountGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  defineOperation(operationName(), [this](const std::string&) { cuentaClic(); });
}

std::optional<int> ClickCountGame::suma() const {
  if (!fields_.has(countName())) return std::nullopt;
  return static_cast<int>(fields_.number(countName()));
}

std::string ClickCountGame::goNext() const { return fields_.has(goNextName()) ? fields_.text(goNextName()) : ""; }

void ClickCountGame::frame(int f) {
  for (std::size_t i = 0; i < table_.rounds.size(); ++i) {
    const Round& r = table_.rounds[i];
    // Rounds are numbered from 1 in the helpers but from 0 in the table. A round with setup 495,
    // click stop 528 and wait 552 resets at 495, stops at 528, applies its opening at 529 and
    // stops again at 552.
    if (f == r.setup) setupRound(static_cast<int>(i) + 1);
    if (f == r.clickStop || f == r.wait) main_.stop();
    if (f == r.clickStop + 1) openQuestion(r);
  }
  const int rounds = static_cast<int>(table_.rounds.size());
  if (f == table_.allStars) star_rounds::showStars(main_, table_.stars, rounds, rounds);
}

void ClickCountGame::setupRound(int round) {
  fields_.setText(goNextName(), table_.rounds[round - 1].question);
  // Starting at 1 makes the first click read 1 and the sixth read 6, the value that opens the
  // question.
  fields_.setNumber(countName(), 1);
  // The first round has no earned stars and nothing used to send back; round 3 shows two stars.
  if (round == 1) return;
  const int rounds = static_cast<int>(table_.rounds.size());
  star_rounds::showStars(main_, table_.stars, round - 1, rounds);
  sendToFrameOne(table_.meter);
  for (const std::string& clip : table_.resets) sendToFrameOne(clip);
}

// Each optional left out keeps the field as it stood, so a count of 0 in the table differs from no
// count.
void ClickCountGame::openQuestion(const Round& round) {
  if (round.opens.goNext) fields_.setText(goNextName(), *round.opens.goNext);
  if (round.opens.count) fields_.setNumber(countName(), *round.opens.count);
  if (round.opens.stopSounds && ctx_.mixer) ctx_.mixer->stopAll();
}

void ClickCountGame::sendToFrameOne(const std::string& name) {
  if (rt::Clip* c = kit::childClip(main_, name)) c->gotoAndStop(1);
  else rt::debugLine(operationName(), "no " + name + " on the page");
}

void ClickCountGame::cuentaClic() {
  std::optional<int> count = suma();
  if (!count) return;  // before the first round's setup there is nothing to count
  if (rt::Clip* meter = kit::childClip(main_, table_.meter)) meter->gotoAndStop(*count);
  else rt::debugLine(operationName(), "no " + table_.meter + " on the page");
  // The count is read again after this jump: if the question's first frame set it to 1, it ends at
  // 2, whereas an untouched 6 becomes 7.
  if (*count >= kClicksToOpen) main_.gotoAndPlay(goNext());
  // The jump may have run a question's first frame, which can set the count.
  fields_.setNumber(countName(), *suma() + 1);
}

}  // namespace click_count
