// Drag-and-drop pages: at each stop of its table the child drags every piece
// the stop wires onto its target, a piece every few frames; on every third
// piece it first lets it go on another piece's target.
#include <vector>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

class DragDropPlay : public Play {
 public:
  explicit DragDropPlay(const nlohmann::json& tables) {
    for (const auto& s : activityTable(tables).value("stops", nlohmann::json::array())) {
      Stop stop{s.value("frame", 0), {}};
      for (const auto& p : s.value("pieces", nlohmann::json::array())) stop.pieces.push_back(p.value("piece", ""));
      stops_.push_back(stop);
    }
  }

  void frame(const Look& look, ScriptedChild& child) override {
    if (look.playing) return;
    Stop* stop = nullptr;
    for (Stop& s : stops_)
      if (s.frame == look.frame) stop = &s;
    if (!stop) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    wait_ = 6;
    if (stop->next >= stop->pieces.size()) {
      // Every piece laid and the page still stands here: lay them again (a
      // round's stop is met once a round, with one piece).
      stop->next = 0;
      wait_ = 48;
      return;
    }
    const std::string& piece = stop->pieces[stop->next];
    if (!wrongDone_ && stop->pieces.size() > 1 && child.meetsQuestion()) {
      const std::string& other = stop->pieces[(stop->next + 1) % stop->pieces.size()];
      if (look.driver.drag(look.root.find(piece), look.root.find(other + "Target"))) child.countWrong();
      wrongDone_ = true;
      return;
    }
    wrongDone_ = false;
    look.driver.drag(look.root.find(piece), look.root.find(piece + "Target"));
    ++stop->next;
  }

 private:
  struct Stop {
    int frame;
    std::vector<std::string> pieces;
    std::size_t next = 0;
  };
  std::vector<Stop> stops_;
  int wait_ = 0;
  bool wrongDone_ = false;
};

}  // namespace

std::unique_ptr<Play> makeDragDropPlay(const nlohmann::json& tables) { return std::make_unique<DragDropPlay>(tables); }

}  // namespace child
