/*
 * Tracks which word the page has reached and answers the two operations that say a word again or
 * move the page on. Entering a frame updates the word field. Both operations turn their text
 * argument into a word through `wordOf`, and `sigue` then also compares the page's current frame
 * with that word's stop.
 */
#include "activities/listen_repeat/listen_repeat_activity.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "player/cue_sheet.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/value.h"

namespace listen_repeat {

namespace {

constexpr const char* kWordField = "pregunta";

}  // namespace

ListenRepeatActivity::ListenRepeatActivity(const player::ActivitySite& site, ListenRepeatTable table)
    : TableEngine(site, std::move(table)) {
  defineOperation("repite", [this](const std::string& n) { repite(n); });
  defineOperation("sigue", [this](const std::string& n) { sigue(n); });
}

void ListenRepeatActivity::frame(int frame) {
  if (frame == table_.blank) fields_.setText(kWordField, "");
  // The field counts words from 1 and the vector from 0, so reaching the stop of words[2] writes
  // 3.
  for (std::size_t k = 0; k < table_.words.size(); ++k)
    if (frame == table_.words[k].stop) fields_.setNumber(kWordField, static_cast<double>(k + 1));
}

int ListenRepeatActivity::wordOf(const std::string& n) const {
  std::optional<double> v = rt::toNumber(n);
  // With 4 words, "3" gives 3, while "2.5", "0", "5" and text that is no number give 0. The range
  // is tested before the cast, so the cast cannot overflow.
  if (!v || *v != std::floor(*v) || *v < 1 || *v > static_cast<double>(table_.words.size())) return 0;
  return static_cast<int>(*v);
}

void ListenRepeatActivity::repite(const std::string& n) {
  if (int k = wordOf(n))
    if (rt::Clip* c = kit::clipOrSay(main_, table_.words[static_cast<std::size_t>(k - 1)].clip, "repite")) c->gotoAndPlay(2);
  player::Cue talk;
  talk.kind = player::CueKind::MouthOpen;
  talk.target = table_.mouth;
  player::applyCue(main_, talk);
}

void ListenRepeatActivity::sigue(const std::string& n) {
  int k = wordOf(n);
  // k is tested first, because 0 would index the list at k - 1.
  if (k && main_.currentFrame() == table_.words[static_cast<std::size_t>(k - 1)].stop) main_.play();
  else rt::debugLine("sigue " + n, "the page is not on that word stop");
}

}  // namespace listen_repeat
