/*
 * Reads the sequence game's table, then holds the filled table to the page. The page check has to
 * come last, because it compares each label with the stop of the round before it and takes the
 * last round, which needs a list that is not empty. The engine later relies on the label lookups
 * made here when it turns labels into start frames.
 */
#include "games/sequence/sequence_table.h"

#include "games/star_rounds/star_rounds.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace sequence {

using rt::TableReader;

namespace {

// What the table names must stand on the page: its labels where its rounds need them, its clips placed.
void checkOnPage(const player::ActivitySite& site, const Table& table) {
  const TableReader& reader = site.reader;
  const int report = site.page.row().report;
  const std::string at = player::ActivitySite::kTableField;
  const std::string labels = TableReader::join(at, "arrayLabels");
  // Round K (from 2) is reached only through its label, on the frame after round K-1's stop frame.
  for (std::size_t k = 1; k < table.arrayLabels.size(); ++k) {
    // Counting starts at 1 because round 1 begins on the start frame; its own label is not looked
    // up here.
    const std::string f = TableReader::at(labels, k);
    const int frame = site.labelFrame(table.arrayLabels[k], f);
    int previousStop = table.rounds[k - 1].stop;
    // Rounds must join without a gap: if round 1 stops on 554, the second label has to lie on 555.
    if (k < table.rounds.size()) {
      if (frame != previousStop + 1)
        reader.fail(f, "must lie on frame " + std::to_string(previousStop + 1) + ", after the previous round's stop");
    } else if (frame <= previousStop || frame > report) {
      // Here k equals the number of rounds, which makes this the end label. With a last stop of
      // 900 and a report frame of 950, it may lie anywhere from 901 to 950.
      reader.fail(f, "the end label must lie after the last stop frame and no later than the report frame");
    }
  }
  if (table.rounds.back().stop >= report)
    reader.fail(TableReader::join(at, "rounds"), "the rounds must end before the report frame");
  // During play the engine skips a clip it cannot find, so a misspelt name is caught here, where
  // the fault can name its field.
  site.requirePlaced(table.meter, player::ActivitySite::field("meter"));
  site.requirePlaced(table.words, player::ActivitySite::field("words"));
  site.requirePlaced(table.right, player::ActivitySite::field("right"));
  site.requirePlaced(table.wrong, player::ActivitySite::field("wrong"));
  site.requirePlaced(table.turnRose, player::ActivitySite::field("turns.rose"));
  site.requirePlaced(table.turnYou, player::ActivitySite::field("turns.you"));
  for (std::size_t k = 0; k < table.rounds.size(); ++k)
    site.requirePlaced(table.rounds[k].clip, player::ActivitySite::field(TableReader::at("rounds", k) + ".clip"));
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t =
      site.tableObject({"start", "arrayLabels", "rounds", "meter", "words", "turns", "right", "wrong"});
  Table out;
  out.start = t.integerAfter("start", 2, "must come after the setup frame");
  out.meter = t.requiredText("meter");
  out.words = t.requiredText("words");
  out.right = t.requiredText("right");
  out.wrong = t.requiredText("wrong");
  const rt::TableObject turns = t.object("turns", {"rose", "you"});
  out.turnRose = turns.requiredText("rose");
  out.turnYou = turns.requiredText("you");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the rounds");
  // Starts at the game's start frame, so the first stop must follow it and each later stop the one
  // before. With start 530, stops 554 and 580 pass, while a second 554 is refused.
  int before = out.start;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"clip", "stop"});
    Round round{o.requiredText("clip"), o.requiredInteger("stop")};
    if (round.stop <= before) o.fail("stop", "must come after frame " + std::to_string(before));
    before = round.stop;
    out.rounds.push_back(round);
  }
  // The labels are read after the rounds because their reader takes the number of rounds.
  out.arrayLabels = star_rounds::readArrayLabels(t, out.rounds.size());
  checkOnPage(site, out);
  return out;
}

}  // namespace sequence
