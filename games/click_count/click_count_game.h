#pragma once
// The click-count game: five rounds in each of which the child clicks a
// figure; every click the figure counts moves a click meter on, and the sixth
// opens the round's question, a clip that comes in, asks and shows its
// options. A wrong option asks again; a right one plays the page on into the
// next round with one more star. The page waits on each round's click stop
// and on each question's wait frame.
//
// The page's names carry the table's suffix S: the count `sumaS` (no value
// until the first round's setup; a click counted then moves nothing) and the
// label the sixth click opens, `goNextS`, both in the movie's field store;
// the counting operation `cuentaClicS`, which the figure's frame 2 calls by
// name on the page's timeline. The figure and question clip kinds are in
// click_count_clips.h, the options are the kit's question options.
#include <optional>
#include <string>

#include "games/click_count/click_count_table.h"
#include "player/activity.h"

namespace click_count {

inline constexpr const char* kKind = "clickCount";
// The count that opens a round's question.
inline constexpr int kClicksToOpen = 6;

class ClickCountGame : public player::TableEngine<Table> {
 public:
  ClickCountGame(const player::ActivitySite& site, Table table);

  void frame(int frame) override;

  std::string countName() const { return "suma" + table_.suffix; }
  std::string goNextName() const { return "goNext" + table_.suffix; }
  std::string operationName() const { return "cuentaClic" + table_.suffix; }
  // The count; no value before the first round's setup.
  std::optional<int> suma() const;
  std::string goNext() const;

  // One counted click: the meter to the count, at six or more the page to
  // goNext, then the count rises (also after the jump).
  void cuentaClic();

 private:
  void setupRound(int round);
  void openQuestion(const Round& round);
  void sendToFrameOne(const std::string& clip);
};

}  // namespace click_count
