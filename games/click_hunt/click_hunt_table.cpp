/*
 * Turns the activity's table into a Table, checking each round against the page's main timeline as
 * it reads. One frame number runs through the loop: a round's start comes from the label that
 * closed the round before it, so the rounds have to be read in order.
 */
#include "games/click_hunt/click_hunt_table.h"

#include "player/page_player.h"

namespace click_hunt {

namespace {

// The frame of a label of the main timeline within (after, last], refused otherwise.
int labelWithin(const player::ActivitySite& site, const std::string& label, const std::string& field, int after,
                int last) {
  // The lower bound is excluded and the upper one included: with after 637 and last 653, frames
  // 638 to 653 pass.
  int f = site.labelFrame(label, field);
  if (f <= after || f > last)
    site.reader.fail(field, label + " must lie after frame " + std::to_string(after) + " and no later than frame " +
                                std::to_string(last));
  return f;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"start", "arrayLabels", "rounds", "meter"});
  const int report = site.page.row().report;
  Table out;
  out.start = t.requiredInteger("start");
  // With a report frame of 700, starts from 3 to 699 pass.
  if (out.start < 3 || out.start >= report) t.fail("start", "must lie between the setup frame and the report frame");
  out.meter = t.requiredText("meter");
  site.requirePlaced(out.meter, t.fieldOf("meter"));
  out.arrayLabels = t.texts("arrayLabels", "must be a label");
  const rt::TableList rounds = t.list("rounds");
  if (rounds.empty()) rounds.fail("must list the game's rounds");
  // The loop below reads arrayLabels[i + 1] in each round, so the counts must match first: four
  // rounds need five labels.
  if (out.arrayLabels.size() != rounds.size() + 1)
    t.fail("arrayLabels", "needs one label per round and the closing label last");
  int start = out.start;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const rt::TableObject o = rounds.object(i, {"tries", "retry", "question", "wait"});
    Round round;
    round.start = start;
    const rt::TableList tries = o.list("tries");
    // The count is checked before waits[0] and waits[1] are read.
    if (tries.size() != 2) tries.fail("must give the first try's and the retry's wait frames");
    const std::vector<int> waits = tries.framesAfter(start);
    round.tries[0] = waits[0];
    round.tries[1] = waits[1];
    round.wait = o.requiredInteger("wait");
    if (round.wait <= round.tries[1]) o.fail("wait", "must come after the retry's wait frame");
    round.retry = o.requiredText("retry");
    labelWithin(site, round.retry, o.fieldOf("retry"), round.tries[0], round.tries[1]);
    round.question = o.requiredText("question");
    labelWithin(site, round.question, o.fieldOf("question"), round.tries[1], round.wait);
    const std::string next = out.arrayLabels[i + 1];
    const std::string nextField = rt::TableReader::at(t.fieldOf("arrayLabels"), i + 1);
    // The window (wait, wait + 1] holds a single frame: after a wait of 677 the next label must
    // sit on 678, which becomes the next pass's start. The closing label has a wider window, up to
    // report - 1.
    if (i + 1 < rounds.size())
      start = labelWithin(site, next, nextField, round.wait, round.wait + 1);
    else
      labelWithin(site, next, nextField, round.wait, report - 1);
    out.rounds.push_back(round);
  }
  return out;
}

}  // namespace click_hunt
