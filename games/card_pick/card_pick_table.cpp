/*
 * Reads the game's table and checks it in two passes. readTable takes the fields and enforces the
 * order of frames within and between rounds; checkOnPage then holds the finished table against the
 * page's labels and placed clips. Together they fix the sequence the engine's frame handler
 * depends on: label, deal wait, word, next label.
 */
#include "games/card_pick/card_pick_table.h"

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace card_pick {

using rt::TableReader;

namespace {

// What the table names must stand on the page: its labels where its rounds need them, its clips placed.
void checkOnPage(const player::ActivitySite& site, const Table& table) {
  const TableReader& reader = site.reader;
  const std::string at = player::ActivitySite::kTableField;
  const std::string labels = TableReader::join(at, "arrayLabels");
  const int last = site.root().totalFrames();
  for (std::size_t k = 0; k < table.arrayLabels.size(); ++k) {
    const std::string f = TableReader::at(labels, k);
    const int frame = site.labelFrame(table.arrayLabels[k], f);
    if (k < table.rounds.size()) {
      // A round is reached only through its label: it lies on the frame after the previous word frame.
      if (frame >= table.rounds[k].dealWait) reader.fail(f, "must lie before the round's deal wait frame");
      // If round 1 has its word on frame 31, round 2's label must be on 32. The first label has no
      // word before it and need only precede its own deal wait frame.
      if (k > 0 && frame != table.rounds[k - 1].word + 1)
        reader.fail(f, "must lie on frame " + std::to_string(table.rounds[k - 1].word + 1) + ", after the previous word frame");
    } else if (frame <= table.rounds.back().word || frame >= last) {
      // With the last word on 90 and 120 frames in all, the end label may lie on 91 to 119; the
      // last frame itself is refused. Taking the last round here needs a list that isn't empty,
      // which readTable asks for.
      reader.fail(f, "the end label must lie after the last word frame, on the timeline");
    }
  }
  site.requirePlaced(table.deal, player::ActivitySite::field("deal"));
  site.requirePlaced(table.speaker, player::ActivitySite::field("speaker"));
  site.requirePlaced(table.meter, player::ActivitySite::field("meter"));
  site.requirePlaced(table.soundClip, player::ActivitySite::field("sound.clip"));
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"arrayLabels", "rounds", "deal", "speaker", "meter", "sound"});
  Table out;
  out.deal = t.requiredText("deal");
  out.speaker = t.requiredText("speaker");
  out.meter = t.requiredText("meter");
  const rt::TableObject sound = t.object("sound", {"clip", "frame"});
  out.soundClip = sound.requiredText("clip");
  out.soundFrame = sound.integerAfter("frame", 2, "must come after the setup frame");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the rounds");
  // Holds the last frame already taken, so the first deal wait is 3 at the earliest. After a word
  // on 31 this loop accepts 32, but the label check raises that to 33, as the round's label needs
  // 32.
  int before = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"dealWait", "word"});
    Round round{o.requiredInteger("dealWait"), o.requiredInteger("word")};
    if (round.dealWait <= before) o.fail("dealWait", "must come after frame " + std::to_string(before));
    if (round.word != round.dealWait + 1) o.fail("word", "must follow the deal wait frame");
    before = round.word;
    out.rounds.push_back(round);
  }
  // Read after the rounds because it needs their number.
  out.arrayLabels = star_rounds::readArrayLabels(t, out.rounds.size());
  checkOnPage(site, out);
  return out;
}

}  // namespace card_pick
