// Drag-and-drop pages: at each stop of its table the child drags every piece
// the stop wires onto its target, a piece every few frames; on every third
// piece it first lets it go on another piece's target.
// The listening child drags the piece the line names, else any piece, onto
// the slot showing its picture.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/scripted_child.h"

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

bool shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& w) { return std::count(b.begin(), b.end(), w) > 0; });
}

// Drag and drop: the table says only which pieces a stop lets the child move.
class ListenDragDropPlay : public Play {
 public:
  explicit ListenDragDropPlay(const nlohmann::json& tables) {
    for (const auto& s : activityTable(tables).value("stops", nlohmann::json::array()))
      for (const auto& p : s.value("pieces", nlohmann::json::array())) pieces_[s.value("frame", 0)].push_back(p.value("piece", ""));
  }

  void frame(const Look& look, ScriptedChild& child) override {
    question_.follow(look, child);
    auto stop = pieces_.find(look.frame);
    if (look.playing || stop == pieces_.end()) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    wait_ = 6;
    std::vector<rt::DisplayObject*> free;
    for (const auto& name : stop->second)
      if (rt::DisplayObject* p = look.root.find(name); p && shown(*p) && !laid_.count(p)) free.push_back(p);
    if (free.empty()) {
      // Every piece laid and the page still stands here: a round's stop is
      // met once a round, with one piece.
      laid_.clear();
      wait_ = 48;
      return;
    }
    const std::vector<Seen> pieces = seenOf(look.root, free);
    const Choice named = question_.ask(look, child, pieces);
    const Seen* piece = &pieces.front();
    for (const Seen& s : pieces)
      if (s.object == named.option) piece = &s;
    std::vector<rt::DisplayObject*> targets;
    for (const auto& o : look.root.children())
      if (o && shown(*o) && o->name.size() > 6 && o->name.rfind("Target") == o->name.size() - 6) targets.push_back(o.get());
    const std::vector<Seen> slots = seenOf(look.root, targets);
    for (const Seen& slot : slots)
      if (!piece->words.empty() && shares(piece->words, slot.words)) {
        look.driver.drag(piece->object, slot.object);
        laid_.insert(piece->object);
        question_.answered(child);
        return;
      }
    child.lost("frame " + std::to_string(look.frame) + ": no slot shows the picture of the piece showing " +
               describe({*piece}) + "; slots show " + describe(slots));
  }

 private:
  std::map<int, std::vector<std::string>> pieces_;
  std::set<rt::DisplayObject*> laid_;
  Question question_;
  int wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> makeDragDropPlay(const nlohmann::json& tables) { return std::make_unique<DragDropPlay>(tables); }

std::unique_ptr<Play> listenDragDropPlay(const nlohmann::json& t) { return std::make_unique<ListenDragDropPlay>(t); }

}  // namespace child
