// The listening child's plays of the pages that are not one question at a
// time: the pair pages (it asks each prompt, listens, touches the picture of
// the word it heard), the card memory game (it remembers the pictures the
// cards show when turned), drag and drop (the piece the line names, else any
// piece, onto the slot showing its picture), count and check (as many items
// as the number it heard) and the sequence game (the buttons showing the
// words it heard Rose press, in that order).
#include <algorithm>
#include <map>
#include <set>

#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/vocabulary.h"
#include "tests/child/ears.h"
#include "tests/child/listening.h"
#include "tests/child/plays.h"

namespace child {
namespace {

bool shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& w) { return std::count(b.begin(), b.end(), w) > 0; });
}

// Works through the prompts one by one: it clicks a prompt it has not yet clicked, listens over
// the following looks until a line picks out one picture, touches that picture, pauses, then takes
// the next prompt.
class ListenPairMatchPlay : public Play {
 public:
  explicit ListenPairMatchPlay(const nlohmann::json& tables) : stop_(activityTable(tables).value("demo", 0) + 214) {}

  void frame(const Look& look, ScriptedChild& child) override {
    question_.follow(look, child);
    if (look.playing || look.frame != stop_) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (!asked_) {
      for (rt::DisplayObject* p : withBehaviour(look.root, "pairMatch.prompt"))
        if (shown(*p) && !asked_before_.count(p)) {
          asked_ = p;
          asked_before_.insert(p);
          // Lines heard up to now belong to earlier prompts; marking them as answered leaves just
          // what sounds after this click to choose by.
          question_.answered(child);
          look.driver.click(p);
          listened_ = 0;
          return;
        }
      if (++idle_ > 240) child.lost("every prompt asked and answered, and the page still waits");
      return;
    }
    const std::vector<Seen> pictures = seenOf(look.root, allWithBehaviour(look.root, "pairMatch.picture"));
    const Choice c = question_.ask(look, child, pictures);
    // No option may just mean the line has not sounded yet, so up to 96 such looks pass quietly;
    // from the 97th the child is reported lost.
    if (!c.option) {
      if (++listened_ > 96)
        child.lost("prompt " + std::to_string(asked_before_.size()) + ": " + c.why + "; " +
                   heardAndSeen(question_.lines(look, child), pictures));
      return;
    }
    // insert reports false for a picture chosen for an earlier prompt: that one is not clicked
    // again, but the prompt still counts as done.
    if (made_.insert(c.option).second) look.driver.click(c.option);
    asked_ = nullptr;
    idle_ = 0;
    wait_ = 12;
  }

 private:
  int stop_;
  Question question_;
  rt::DisplayObject* asked_ = nullptr;
  std::set<rt::DisplayObject*> asked_before_, made_;
  int wait_ = 0, listened_ = 0, idle_ = 0;
};

// The memory game: a card's picture is known once it was turned.
class ListenCardPairsPlay : public Play {
 public:
  explicit ListenCardPairsPlay(const nlohmann::json& tables) : stop_(activityTable(tables).value("stop", 0)) {}

  // Runs as a small state machine: no card chosen, first_ turned and waiting to be read, then both
  // turned and waiting to be compared. turn() sets a wait, so a face is read on a look after that
  // wait has run out.
  void frame(const Look& look, ScriptedChild& child) override {
    if (look.playing || look.frame != stop_) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    std::vector<rt::DisplayObject*> cards;
    for (rt::DisplayObject* c : allWithBehaviour(look.root, "cardPairs.card"))
      if (shown(*c) && !matched_.count(c)) cards.push_back(c);
    if (cards.empty()) return;
    if (first_ && !second_) {
      seen_[first_] = wordFaceUp(*first_, child);
      // An unreadable face leaves first_ set, so the same card is read again on the next look.
      if (seen_[first_].empty()) return;
      // Suppose A shows dog, B cat and C dog. A is turned, then B as the next unseen card, and
      // they differ. No known pair exists, so C is turned first; it reads dog, and known() finds
      // A, which is turned as the second card.
      second_ = known(cards, seen_[first_], first_);
      if (!second_) second_ = unseen(cards, first_);
      if (!second_) return child.lost("turned every card and found no card for " + seen_[first_]);
      turn(look, second_);
      return;
    }
    if (first_ && second_) {
      seen_[second_] = wordFaceUp(*second_, child);
      if (seen_[second_].empty()) return;
      if (seen_[second_] == seen_[first_]) {
        matched_.insert(first_);
        matched_.insert(second_);
        wait_ = 24;
      } else {
        wait_ = 80;  // both turn back
      }
      first_ = second_ = nullptr;
      return;
    }
    // Begin with a card whose partner is already known, if there is one; an unseen card is turned
    // just when memory holds no pair.
    for (rt::DisplayObject* c : cards)
      if (seen_.count(c) && known(cards, seen_[c], c)) {
        first_ = c;
        break;
      }
    if (!first_) first_ = unseen(cards, nullptr);
    if (!first_) return child.lost("every card seen, and no two unmatched cards show the same picture");
    turn(look, first_);
  }

 private:
  void turn(const Look& look, rt::DisplayObject* card) {
    look.driver.click(card);
    wait_ = 12;
  }
  // Gives the word when the card draws exactly one distinct picture; with none or several it
  // reports the child lost and returns an empty string, which the callers take as not read.
  std::string wordFaceUp(const rt::DisplayObject& card, ScriptedChild& child) {
    std::vector<std::string> w = wordsDrawnBy(card);
    if (w.size() == 1) return w.front();
    child.lost("a turned card shows " + std::to_string(w.size()) + " pictures");
    return "";
  }
  rt::DisplayObject* known(const std::vector<rt::DisplayObject*>& cards, const std::string& word,
                           const rt::DisplayObject* not_) {
    // count must be tested before seen_[c]: operator[] would insert an empty word for a card not
    // yet turned, and unseen() would then skip that card for good.
    for (rt::DisplayObject* c : cards)
      if (c != not_ && seen_.count(c) && seen_[c] == word) return c;
    return nullptr;
  }
  rt::DisplayObject* unseen(const std::vector<rt::DisplayObject*>& cards, const rt::DisplayObject* not_) {
    for (rt::DisplayObject* c : cards)
      if (c != not_ && !seen_.count(c)) return c;
    return nullptr;
  }
  int stop_, wait_ = 0;
  rt::DisplayObject *first_ = nullptr, *second_ = nullptr;
  std::map<rt::DisplayObject*, std::string> seen_;
  std::set<rt::DisplayObject*> matched_;
};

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
    // With no line naming a single piece, named.option is null, no piece matches it and the first
    // free one stays chosen.
    const Choice named = question_.ask(look, child, pieces);
    const Seen* piece = &pieces.front();
    for (const Seen& s : pieces)
      if (s.object == named.option) piece = &s;
    std::vector<rt::DisplayObject*> targets;
    // The length test must come first. A five-letter name without the suffix would give 5 - 6,
    // which wraps to npos, the same value rfind returns for not found, and the object would pass
    // as a target.
    for (const auto& o : look.root.children())
      if (o && shown(*o) && o->name.size() > 6 && o->name.rfind("Target") == o->name.size() - 6) targets.push_back(o.get());
    const std::vector<Seen> slots = seenOf(look.root, targets);
    for (const Seen& slot : slots)
      if (!piece->words.empty() && shares(piece->words, slot.words)) {
        look.driver.drag(piece->object, slot.object);
        // The piece is kept out of later looks, and the lines heard so far are closed, so the next
        // piece is named by newer ones.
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

// Count and check: in each round as many items as the number it heard, then
// the check.
class ListenCountCheckPlay : public Play {
 public:
  explicit ListenCountCheckPlay(const nlohmann::json& tables) {
    const auto& t = activityTable(tables);
    button_ = t.value("checkButton", "");
    closing_ = t.value("closing", 0);
    for (const auto& r : t.value("rounds", nlohmann::json::array())) rounds_.push_back({r.value("start", 0), r.value("attach", 0)});
  }

  // Within a round one thing is clicked per look: items until count_ runs down to zero, then the
  // check button. If the page still stands in the same round after the long pause, the button is
  // clicked again without counting anew.
  void frame(const Look& look, ScriptedChild& child) override {
    const int k = roundAt(look.frame);
    if (look.playing || k < 0) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (k != round_) {
      // round_ must be set first, since heardNumber() reads the start of the round through it.
      round_ = k;
      count_ = heardNumber(look, child);
      if (count_ < 0) return;
    }
    if (count_ > 0) {
      for (rt::DisplayObject* item : allWithBehaviour(look.root, "countCheck.item")) {
        rt::Clip* clip = item->asClip();
        if (!shown(*item) || (clip && clip->currentFrame() != 1)) continue;
        look.driver.click(item);
        --count_;
        wait_ = 4;
        return;
      }
    }
    look.driver.click(look.root.find(button_));
    count_ = 0;
    wait_ = 48;
  }

 private:
  struct Round {
    int start, attach;
  };
  // A round is open from its attach frame up to, not including, the start of the next, or closing_
  // for the last. With rounds {10, 20} and {50, 60} and closing_ 90, frames 20 to 49 give 0, 50 to
  // 59 give -1 and 60 to 89 give 1.
  int roundAt(int frame) const {
    for (std::size_t k = 0; k < rounds_.size(); ++k) {
      int end = k + 1 < rounds_.size() ? rounds_[k + 1].start : closing_;
      if (frame >= rounds_[k].attach && frame < end) return static_cast<int>(k);
    }
    return -1;
  }
  // The number the newest line of the round says, 1 to 10.
  int heardNumber(const Look& look, ScriptedChild& child) {
    static const char* numbers[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    const auto& heard = child.ears()->heard();
    std::vector<std::string> lines;
    for (const auto& h : heard)
      if (h.movie == look.movie.path() && h.frame >= rounds_[static_cast<std::size_t>(round_)].start) lines.push_back(h.says);
    // Newest line first, and within a line the highest number first, so a line naming both two and
    // five gives 5. The numbers serve as vocabulary ids; the line is matched against the found
    // word's English.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
      for (int n = 10; n >= 1; --n)
        if (const rt::Word* w = child.words()->find(numbers[n - 1]); w && says(*line, w->english)) return n;
    child.lost("round " + std::to_string(round_ + 1) + ": no number heard; " + heardAndSeen(lines, {}));
    return -1;
  }
  std::string button_;
  int closing_ = 0, round_ = -1, count_ = 0, wait_ = 0;
  std::vector<Round> rounds_;
};

// The sequence game: Rose presses buttons, each saying its word; at the
// child's turn it presses the buttons showing the words heard, in order.
class ListenSequencePlay : public Play {
 public:
  explicit ListenSequencePlay(const nlohmann::json& tables) {
    for (const auto& r : activityTable(tables).value("rounds", nlohmann::json::array())) stops_.insert(r.value("stop", 0));
  }

  void frame(const Look& look, ScriptedChild& child) override {
    // A round is heard from the step its clip (re)started: Rose's first
    // press sounds in that step, heard before the child looks again.
    for (rt::DisplayObject* o : withBehaviour(look.root, "sequence.round")) {
      rt::Clip* clip = o->asClip();
      if (!clip || !shown(*o)) continue;
      const int at = clip->currentFrame();
      // A clip that is new, at frame 1 or behind its last frame starts the round over: the range
      // of heard lines is reopened and a press remembered for this clip is forgotten, so step 1
      // can be pressed again.
      if (met_.insert(o).second || at == 1 || at < last_[o]) {
        from_[o] = before_;
        until_.erase(o);
        if (pressed_.first == o) pressed_ = {nullptr, 0};
      }
      last_[o] = at;
    }
    // Updated after the loop, which needs the count from the previous look, and before the wait,
    // so that it stays current during pauses.
    before_ = child.ears()->heard().size();
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (look.playing || !stops_.count(look.frame)) return;
    for (rt::DisplayObject* o : withBehaviour(look.root, "sequence.round")) {
      rt::Clip* clip = o->asClip();
      if (!clip || !shown(*o) || clip->isPlaying()) continue;
      const nlohmann::json& p = paramsOf(*o);
      // The child's part begins one frame past turn: with turn 20, frame 21 is step 1 and takes
      // order[0], frame 22 is step 2 and takes order[1].
      const int step = clip->currentFrame() - p.value("turn", 0);
      if (step < 1) continue;
      // Only Rose's presses count, not the child's own.
      if (!until_.count(o)) until_[o] = child.ears()->heard().size();
      // This step's button is already pressed, so it is not pressed twice; the round is given 120
      // more looks to move to another frame before the child is reported lost.
      if (pressed_ == std::make_pair(o, step)) {
        if (++still_ > 120) child.lost("round at frame " + std::to_string(look.frame) + ": pressed at step " +
                                       std::to_string(step) + " and the round did not go on");
        return;
      }
      std::vector<rt::DisplayObject*> buttons;
      for (const auto& b : p.value("buttons", std::vector<std::string>{}))
        if (rt::Container* c = clip->asContainer()) buttons.push_back(c->getChildByName(b));
      const std::vector<Seen> seen = seenOf(look.root, buttons);
      // What Rose's presses said, in order: the lines naming one button.
      std::vector<rt::DisplayObject*> order;
      std::vector<std::string> lines;
      const auto& heard = child.ears()->heard();
      for (std::size_t i = from_[o]; i < until_[o]; ++i) {
        if (heard[i].movie != look.movie.path() || heard[i].says.empty()) continue;
        lines.push_back(heard[i].says);
        // A line that names no button, or two different ones, adds nothing to order; a button Rose
        // pressed twice appears twice.
        if (Choice c = choose(heard[i].says, seen, *child.words()); c.option) order.push_back(c.option);
      }
      if (step > static_cast<int>(order.size())) {
        child.lost("round at frame " + std::to_string(look.frame) + ": at step " + std::to_string(step) + " " +
                   heardAndSeen(lines, seen));
        return;
      }
      look.driver.click(order[static_cast<std::size_t>(step - 1)]);
      pressed_ = {o, step};
      still_ = 0;
      wait_ = 4;
      return;
    }
  }

 private:
  std::set<int> stops_;
  std::set<rt::DisplayObject*> met_;
  std::map<rt::DisplayObject*, std::size_t> from_;
  std::map<rt::DisplayObject*, int> last_;
  std::map<rt::DisplayObject*, std::size_t> until_;
  // The clip and step last pressed; {nullptr, 0} matches no step, as steps begin at 1.
  std::pair<rt::DisplayObject*, int> pressed_{nullptr, 0};
  int still_ = 0;
  std::size_t before_ = 0;
  int wait_ = 0;
};

}  // namespace

std::unique_ptr<Play> listenPairMatchPlay(const nlohmann::json& t) { return std::make_unique<ListenPairMatchPlay>(t); }
std::unique_ptr<Play> listenCardPairsPlay(const nlohmann::json& t) { return std::make_unique<ListenCardPairsPlay>(t); }
std::unique_ptr<Play> listenDragDropPlay(const nlohmann::json& t) { return std::make_unique<ListenDragDropPlay>(t); }
std::unique_ptr<Play> listenCountCheckPlay(const nlohmann::json& t) { return std::make_unique<ListenCountCheckPlay>(t); }
std::unique_ptr<Play> listenSequencePlay(const nlohmann::json& t) { return std::make_unique<ListenSequencePlay>(t); }

}  // namespace child
