#include "games/card_pick/card_pick_game.h"

#include <utility>

#include "kit/clip_helpers.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace card_pick {

using rt::TableReader;

CardPickGame::CardPickGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  check(site.reader);
  setMeter(table_.meter);
  for (std::size_t k = 0; k < table_.rounds.size(); ++k) starts_.push_back(*main_.frameOfLabel(table_.arrayLabels[k]));
}

void CardPickGame::check(const TableReader& reader) const {
  const std::string at = player::ActivitySite::kTableField;
  const std::string labels = TableReader::join(at, "arrayLabels");
  const int last = main_.totalFrames();
  for (std::size_t k = 0; k < table_.arrayLabels.size(); ++k) {
    auto frame = main_.frameOfLabel(table_.arrayLabels[k]);
    const std::string f = TableReader::at(labels, k);
    if (!frame) reader.fail(f, "the main timeline has no label " + table_.arrayLabels[k]);
    if (k < table_.rounds.size()) {
      // A round is reached only through its label: it lies on the frame after the previous word frame.
      if (*frame >= table_.rounds[k].dealWait) reader.fail(f, "must lie before the round's deal wait frame");
      if (k > 0 && *frame != table_.rounds[k - 1].word + 1)
        reader.fail(f, "must lie on frame " + std::to_string(table_.rounds[k - 1].word + 1) + ", after the previous word frame");
    } else if (*frame <= table_.rounds.back().word || *frame >= last) {
      reader.fail(f, "the end label must lie after the last word frame, on the timeline");
    }
  }
  for (const auto& [key, name] : {std::pair<const char*, const std::string&>{"deal", table_.deal},
                                  {"speaker", table_.speaker},
                                  {"meter", table_.meter}}) {
    if (!star_rounds::placesByName(main_, name)) reader.fail(TableReader::join(at, key), "the main timeline places no " + name);
  }
  if (!star_rounds::placesByName(main_, table_.soundClip))
    reader.fail(TableReader::join(at, "sound.clip"), "the main timeline places no " + table_.soundClip);
}

int CardPickGame::roundStartingAt(int f) const {
  for (std::size_t k = 0; k < starts_.size(); ++k)
    if (starts_[k] == f) return static_cast<int>(k) + 1;
  return 0;
}

void CardPickGame::play(const std::string& name, int from) {
  if (rt::Clip* c = kit::clipAt(main_, name)) c->gotoAndPlay(from);
  else rt::debugLine(name, "no clip on the page");
}

void CardPickGame::frame(int f) {
  if (f == table_.soundFrame) play(table_.soundClip, 2);
  if (int round = roundStartingAt(f)) {
    if (round == 1) {
      startGame(table_.arrayLabels);
      bloquearboton_ = false;
    }
    play(table_.deal, 2);
    labels_.enterRound(round);
    bloquearboton_ = false;
  }
  for (const Round& r : table_.rounds) {
    if (f == r.dealWait) main_.stop();
    if (f == r.word) {
      main_.stop();
      play(table_.speaker, 2);
    }
  }
}

}  // namespace card_pick
