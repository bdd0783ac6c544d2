#include "games/star_quiz/star_quiz_table.h"

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace star_quiz {

using rt::TableReader;

namespace {

// What the table names must stand on the page: its stops on the timeline, its labels between them, its meter placed.
void checkOnPage(const player::ActivitySite& site, const Table& table) {
  const rt::TableReader& reader = site.reader;
  const std::string at = player::ActivitySite::kTableField;
  const int last = site.root().totalFrames();
  if (table.stops.back() >= last)
    reader.fail(rt::TableReader::join(at, "stops"), "the main timeline ends at frame " + std::to_string(last));
  // Round K (from 2) is played into from its label, after round K-1's stop
  // frame and no later than its own; the end label follows the last stop.
  for (std::size_t k = 1; k < table.arrayLabels.size(); ++k) {
    std::string f = rt::TableReader::at(rt::TableReader::join(at, "arrayLabels"), k);
    const int frame = site.labelFrame(table.arrayLabels[k], f);
    int high = k < table.stops.size() ? table.stops[k] : last;
    if (frame <= table.stops[k - 1] || frame > high)
      reader.fail(f, table.arrayLabels[k] + " must lie after frame " + std::to_string(table.stops[k - 1]) +
                         " and no later than frame " + std::to_string(high));
  }
  site.requirePlaced(table.meter, player::ActivitySite::field("meter"));
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"start", "arrayLabels", "stops", "meter"});
  Table out;
  out.start = t.integerAfter("start", 2, "must come after the setup frame");
  out.meter = t.requiredText("meter");
  const rt::TableList stops = t.list("stops");
  if (stops.empty()) stops.fail("must list each round's stop frame");
  out.stops = stops.framesAfter(out.start);
  out.arrayLabels = star_rounds::readArrayLabels(t, out.stops.size());
  checkOnPage(site, out);
  return out;
}

}  // namespace star_quiz
