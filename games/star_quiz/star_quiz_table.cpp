#include "games/star_quiz/star_quiz_table.h"

#include "games/star_rounds/star_rounds.h"
#include "player/activity.h"

namespace star_quiz {

Table readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"start", "arrayLabels", "stops", "meter"});
  Table out;
  out.start = t.integerAfter("start", 2, "must come after the setup frame");
  out.meter = t.requiredText("meter");
  const rt::TableList stops = t.list("stops");
  if (stops.empty()) stops.fail("must list each round's stop frame");
  out.stops = stops.framesAfter(out.start);
  out.arrayLabels = star_rounds::readArrayLabels(t, out.stops.size());
  return out;
}

}  // namespace star_quiz
