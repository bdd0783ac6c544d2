#include "games/card_pick/card_pick_game.h"

#include <utility>

#include "kit/clip_helpers.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace card_pick {

using rt::TableReader;

CardPickGame::CardPickGame(const player::ActivitySite& site, Table table) : TableEngine(site, std::move(table)) {
  check(site);
  setMeter(table_.meter);
  for (std::size_t k = 0; k < table_.rounds.size(); ++k) starts_.push_back(*main_.frameOfLabel(table_.arrayLabels[k]));
}

void CardPickGame::check(const player::ActivitySite& site) const {
  const TableReader& reader = site.reader;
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
  site.requirePlaced(table_.deal, player::ActivitySite::field("deal"));
  site.requirePlaced(table_.speaker, player::ActivitySite::field("speaker"));
  site.requirePlaced(table_.meter, player::ActivitySite::field("meter"));
  site.requirePlaced(table_.soundClip, player::ActivitySite::field("sound.clip"));
}

int CardPickGame::roundStartingAt(int f) const {
  for (std::size_t k = 0; k < starts_.size(); ++k)
    if (starts_[k] == f) return static_cast<int>(k) + 1;
  return 0;
}

void CardPickGame::frame(int f) {
  if (f == table_.soundFrame) kit::playAt(main_, table_.soundClip, 2);
  if (int round = roundStartingAt(f)) {
    if (round == 1) {
      startGame(table_.arrayLabels);
      bloquearboton_ = false;
    }
    kit::playAt(main_, table_.deal, 2);
    labels_.enterRound(round);
    bloquearboton_ = false;
  }
  for (const Round& r : table_.rounds) {
    if (f == r.dealWait) main_.stop();
    if (f == r.word) {
      main_.stop();
      kit::playAt(main_, table_.speaker, 2);
    }
  }
}

}  // namespace card_pick
