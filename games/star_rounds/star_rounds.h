#pragma once
// What the star-round games share: the rounds' labels in order (arrayLabels,
// the end label last) with the label a win of the current round leads to
// (nextLabel), and the star meter, whose frame k+1 shows k stars.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rt {
class Clip;
class TableObject;
}  // namespace rt

namespace star_rounds {

struct RoundLabels {
  std::vector<std::string> arrayLabels;  // entry K: the label that follows round K (counted from 0)
  std::string nextLabel;

  // Round K (from 1) begins: a win of it leads to entry K. A round past the
  // table leaves nextLabel as it is.
  void enterRound(int round);
  bool atEnd() const { return !arrayLabels.empty() && nextLabel == arrayLabels.back(); }
};

// Reads a game table's "arrayLabels": one label per round and the end label
// last; a fault names the field.
std::vector<std::string> readArrayLabels(const rt::TableObject& table, std::size_t rounds);

// Sends the page's star meter to the frame that shows `stars` stars and stops
// it there, for 1..maxStars; any other count leaves it where it is. A meter
// missing from the page writes a debug line.
void showStars(rt::Clip& main, const std::string& meter, int stars, int maxStars);

}  // namespace star_rounds
