/*
 * Drives the hunt from page frames plus two listeners that poll while the page waits on a try. The
 * frame handler first drops checks left from another frame, then resets state at the start of the
 * game or round, or attaches a try's checks. The count check opens the question once enough clicks
 * are in; the clock check plays the retry segment when time runs out. Question clips report back
 * through the named operations, which record the star, move the meter and, with the last star,
 * send the page to the closing label. Stars are kept in a member and mirrored into the fields.
 */
#include "games/click_hunt/click_hunt_game.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "kit/clip_helpers.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/fields.h"

namespace click_hunt {

ClickHuntGame::ClickHuntGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  defineOperation("comprobarEstrellas", [this](const std::string&) { comprobarEstrellas(); });
  // Each operation keeps its own n by value, so comprobarVariables3 stays tied to round 3.
  for (int n = 1; n <= static_cast<int>(table_.rounds.size()); ++n)
    defineOperation("comprobarVariables" + std::to_string(n), [this, n](const std::string&) { comprobarVariables(n); });
}

void ClickHuntGame::frame(int f) {
  // Any road off the try's wait frame ends its checks.
  if (attachedRound_ && f != table_.rounds[attachedRound_ - 1].tries[attachedAttempt_]) detach();
  if (f == table_.start) setUp();
  for (int n = 1; n <= static_cast<int>(table_.rounds.size()); ++n) {
    const Round& round = table_.rounds[n - 1];
    if (f == round.start) roundStart(n);
    for (int attempt = 0; attempt < 2; ++attempt)
      if (f == round.tries[attempt]) attach(n, attempt);
    if (f == round.wait) main_.stop();
  }
}

void ClickHuntGame::setUp() {
  fields_.setList(kArrayLabels, table_.arrayLabels);
  fields_.setText(kNextLabel, "");
  // This vector is what the totals are computed from; the field below is a text copy that
  // comprobarVariables refreshes.
  numEstrellas_.assign(table_.rounds.size(), 0);
  fields_.setList(kNumEstrellas, std::vector<std::string>(table_.rounds.size(), "0"));
  fields_.setNumber(kTotalEstrellas, 0);
}

void ClickHuntGame::roundStart(int round) {
  // The click count is cleared here and not in attach, which is why a retry keeps the clicks
  // already made.
  fields_.setNumber(kCorrecta, 0);
  fields_.setNumber(preguntaField(round), 0);
}

// Keeps the low 32 bits of the clock, so readings can wrap round. With no clock the reading stays
// 0, no time passes and a try does not run out.
std::int32_t ClickHuntGame::clockReading() const {
  return ctx_.clock ? static_cast<std::int32_t>(static_cast<std::uint32_t>(ctx_.clock->nowMs())) : 0;
}

std::int64_t ClickHuntGame::elapsedSeconds(std::int32_t now, std::int32_t start) {
  // Subtracting as unsigned gives the right difference across a wrap: from 2147483647 to
  // -2147483648 is 1 ms. In seconds, 29999 ms floors to 29 and 30000 ms to 30.
  auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
  return static_cast<std::int64_t>(std::floor(elapsed / 1000.0));
}

void ClickHuntGame::attach(int round, int attempt) {
  detach();
  main_.stop();
  // The count check is added before the clock check and so runs first: if the eighth click and the
  // timeout fall on the same frame, the question wins.
  main_.addEventListener(rt::EventType::EnterFrame, countCheck(round, attempt),
                         [this, round, attempt](rt::Event&) { runCount(round, attempt); }, life_.watch());
  // Rounds count from 1 and the list from 0, so this is the entry after the round's own.
  fields_.setText(kNextLabel, table_.arrayLabels[round]);
  fields_.setNumber(startTimeField(round, attempt), clockReading());
  main_.addEventListener(rt::EventType::EnterFrame, clockCheck(round, attempt),
                         [this, round, attempt](rt::Event&) { runClock(round, attempt); }, life_.watch());
  // Recorded after the opening detach(), which sets both to 0; the next detach() builds the
  // listener ids from them.
  attachedRound_ = round;
  attachedAttempt_ = attempt;
}

void ClickHuntGame::detach() {
  if (!attachedRound_) return;
  main_.removeEventListener(rt::EventType::EnterFrame, countCheck(attachedRound_, attachedAttempt_));
  main_.removeEventListener(rt::EventType::EnterFrame, clockCheck(attachedRound_, attachedAttempt_));
  attachedRound_ = attachedAttempt_ = 0;
}

// A second guard beside the one in frame(): a listener that fires after the page has moved removes
// the checks instead of acting on the wrong frame.
bool ClickHuntGame::standsOnTry(int round, int attempt) {
  if (main_.currentFrame() == table_.rounds[round - 1].tries[attempt]) return true;
  detach();
  return false;
}

void ClickHuntGame::runCount(int round, int attempt) {
  if (!standsOnTry(round, attempt)) return;
  comprobarVariables(round);
  if (fields_.number(kCorrecta) < kClicksToAsk) return;
  // Both checks go before the jump, so neither is still attached when the target's frames run.
  detach();
  main_.gotoAndPlay(table_.rounds[round - 1].question);
}

void ClickHuntGame::runClock(int round, int attempt) {
  if (!standsOnTry(round, attempt)) return;
  // A start of 1000 ms and a reading of 31400 ms give 30 seconds and 0 minutes, which sends the
  // page to the retry segment.
  std::int64_t s = elapsedSeconds(clockReading(), static_cast<std::int32_t>(fields_.number(startTimeField(round, attempt))));
  std::int64_t minutes = static_cast<std::int64_t>(std::floor(s / 60.0));
  if (s - 60 * minutes != kTrySeconds) return;
  detach();
  main_.gotoAndPlay(table_.rounds[round - 1].retry);
}

void ClickHuntGame::comprobarVariables(int round) {
  if (round < 1 || round > static_cast<int>(table_.rounds.size())) return;
  if (fields_.number(preguntaField(round)) != 1) return;
  if (numEstrellas_.empty()) setUp();  // a question answered before the game's set-up frame
  // Setting the flag instead of adding to it means that a second call for the same round earns no
  // extra star.
  numEstrellas_[round - 1] = 1;
  std::vector<std::string> flags;
  for (int f : numEstrellas_) flags.push_back(std::to_string(f));
  fields_.setList(kNumEstrellas, flags);
  comprobarEstrellas();
}

void ClickHuntGame::comprobarEstrellas() {
  const int rounds = static_cast<int>(table_.rounds.size());
  int total = std::accumulate(numEstrellas_.begin(), numEstrellas_.end(), 0);
  fields_.setNumber(kTotalEstrellas, total);
  if (total >= 1 && total <= rounds) {
    // Frame 1 of the meter stands for no stars, so two stars show frame 3.
    if (rt::Clip* meter = kit::clipAt(main_, table_.meter)) meter->gotoAndStop(total + 1);
    else rt::debugLine(table_.meter, "no star meter on this frame");
  }
  if (total >= rounds) main_.gotoAndPlay(table_.arrayLabels.back());
}

// Asks the page for its listeners rather than trusting attachedRound_, so a check left behind
// would show up here.
std::vector<std::string> ClickHuntGame::attachedChecks() const {
  std::vector<std::string> out;
  for (int n = 1; n <= static_cast<int>(table_.rounds.size()); ++n)
    for (int attempt = 0; attempt < 2; ++attempt)
      for (const std::string& id : {countCheck(n, attempt), clockCheck(n, attempt)})
        if (main_.hasEventListener(rt::EventType::EnterFrame, id)) out.push_back(id);
  return out;
}

}  // namespace click_hunt
