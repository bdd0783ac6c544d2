/*
 * Reads the game's table in two passes. The first checks each field and the order of frames as the
 * rounds are read, carrying the last wait frame forward so that the rounds form one unbroken
 * chain. The second, run once the table is complete, compares its names and labels with the page.
 * A fault is reported against the field that caused it, which lets the game use the frame numbers
 * without checking them again.
 */
#include "games/click_count/click_count_table.h"

#include "player/activity.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace click_count {

using rt::TableReader;

namespace {

// With no "opens" object the defaults come back: neither field is changed and sounds go on.
Opening readOpening(const rt::TableObject& round) {
  Opening o;
  const auto opens = round.optionalObject("opens", {"goNext", "count", "stopSounds"});
  if (!opens) return o;
  if (opens->has("goNext")) o.goNext = opens->requiredText("goNext");
  if (opens->has("count")) o.count = opens->requiredInteger("count");
  o.stopSounds = opens->boolean("stopSounds", false);
  return o;
}

// What the table names must stand on the page: its clips placed, each question's label on the frame after its click stop.
void checkOnPage(const player::ActivitySite& site, const Table& table) {
  site.requirePlaced(table.meter, player::ActivitySite::field("meter"));
  site.requirePlaced(table.stars, player::ActivitySite::field("stars"));
  // The index goes into the field name so that a fault points at the one entry.
  for (std::size_t i = 0; i < table.resets.size(); ++i)
    site.requirePlaced(table.resets[i], player::ActivitySite::field(TableReader::at("resets", i)));
  const int report = site.page.row().report;
  for (std::size_t i = 0; i < table.rounds.size(); ++i) {
    const Round& r = table.rounds[i];
    const std::string f = player::ActivitySite::field(TableReader::at("rounds", i) + ".question");
    // The question's first frame runs as the sixth click opens it.
    if (site.labelFrame(r.question, f) != r.clickStop + 1)
      site.reader.fail(f, r.question + " must stand on the frame after the click stop " + std::to_string(r.clickStop));
  }
  // The all-stars frame must be reached before the page reports.
  if (table.allStars >= report)
    site.refuse("allStars", "must come before the report frame " + std::to_string(report));
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"suffix", "meter", "stars", "resets", "rounds", "allStars"});
  Table out;
  out.suffix = t.nonEmptyText("suffix", "must be the suffix of the page's names");
  out.meter = t.requiredText("meter");
  out.stars = t.requiredText("stars");
  out.resets = t.optionalTexts("resets", "must name a clip of the page");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the rounds");
  // Stands in for a previous wait frame, so the first round's setup can be frame 3 at the
  // earliest.
  int before = 2;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"setup", "clickStop", "question", "wait", "opens"});
    Round round;
    round.setup = o.requiredInteger("setup");
    round.clickStop = o.requiredInteger("clickStop");
    round.question = o.requiredText("question");
    round.wait = o.requiredInteger("wait");
    // The first round may start anywhere after that, but later ones must touch the round before: a
    // wait on 552 demands a setup on 553. A gap would leave frames belonging to no round.
    if (i == 0 ? round.setup <= before : round.setup != before + 1)
      o.fail("setup", i == 0 ? "must come after the setup frame" : "must follow the wait frame " + std::to_string(before));
    if (round.clickStop <= round.setup) o.fail("clickStop", "must come after the round's setup");
    // The question's first frame is clickStop + 1, so a click stop on 528 puts the question on 529
    // and allows a wait from 530 on.
    if (round.wait <= round.clickStop + 1) o.fail("wait", "must come after the question's first frame");
    round.opens = readOpening(o);
    before = round.wait;
    out.rounds.push_back(round);
  }
  out.allStars = t.requiredInteger("allStars");
  // After the loop this holds the last round's wait: 768 there demands 769 here.
  if (out.allStars != before + 1) t.fail("allStars", "must follow the last wait frame " + std::to_string(before));
  checkOnPage(site, out);
  return out;
}

}  // namespace click_count
