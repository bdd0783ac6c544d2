// The stored record "game" (the volume switch's choice and the best score),
// and the page's switches and end panel that read and write it.
#include <cmath>

#include <nlohmann/json.hpp>

#include "games/dodge/dodge_game.h"
#include "kit/clip_helpers.h"
#include "platform/host.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/storage.h"
#include "runtime/text_field.h"
#include "runtime/tween.h"
#include "runtime/value.h"

namespace dodge {

void DodgeCollectGame::openRecord() {
  if (!ctx_.storage) return;
  so_ = ctx_.storage->open("game");
}

std::optional<double> DodgeCollectGame::storedNumber(const std::string& key) const {
  if (!so_) return std::nullopt;
  std::optional<nlohmann::json> v = so_->get(key);
  if (!v || v->is_null()) return std::nullopt;
  // An edited or corrupt value that reads as no number counts as missing:
  // a best score of no number could never be beaten.
  if (v->is_number()) {
    double n = v->get<double>();
    return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
  }
  if (v->is_string()) {
    std::optional<double> n = rt::toNumber(v->get<std::string>());
    if (n && std::isfinite(*n)) return n;
  }
  rt::debugLine("so", "the stored " + key + " reads as no number, taken as missing");
  return std::nullopt;
}

void DodgeCollectGame::store(const std::string& key, double value) {
  if (so_) so_->set(key, value);
}

void DodgeCollectGame::flush() {
  if (so_ && !so_->flush()) rt::debugLine("so", "the record \"game\" could not be written");
}

void DodgeCollectGame::turnSound(rt::Clip& sw) {
  if (left_ || !prepared_) return;
  const bool turnOff = sw.currentFrame() == 1;
  sw.gotoAndStop(turnOff ? 2 : 1);
  const double volume = turnOff ? 0 : 1;
  if (ctx_.tweens && ctx_.sound) {
    rt::TweenVars v;
    v.volume = volume;
    // The fade ends with the page: the next movie keeps the volume its host sets.
    v.owner = movie_.watch();
    volumeTween_ = ctx_.tweens->to(*ctx_.sound, 0.5, v);
  } else if (ctx_.mixer) {
    ctx_.mixer->setVolume(volume);
  }
  store("volume", volume);
  flush();
}

void DodgeCollectGame::fadeButton(rt::DisplayObject& button, double alpha) {
  if (left_ || !ctx_.tweens) return;
  rt::TweenVars v;
  v.alpha = alpha;
  ctx_.tweens->to(button, 0.2, v);
}

void DodgeCollectGame::showScoreLines(rt::Clip& lines) {
  if (left_) return;
  const double run = score();
  std::optional<double> best = storedNumber("max_score");
  if (!best || run > *best) store("max_score", run);
  flush();
  best = storedNumber("max_score");
  auto line = [&lines](const char* name, const std::string& text) {
    if (rt::TextField* field = kit::textAt(lines, name))
      field->setHtmlText("<font color=\"#D2F3FF\">" + text + "</font>");
    else rt::debugLine(name, "no score line");
  };
  line("txt_score", "Score: " + rt::formatNumber(run));
  line("txt_max_score", "High score: " + rt::formatNumber(best.value_or(run)));
}
}  // namespace dodge
