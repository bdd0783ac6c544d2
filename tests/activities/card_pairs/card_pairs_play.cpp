// The card memory game: the knowing child turns the two cards of each word;
// the listening child remembers the pictures the cards show when turned.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"

namespace child {
namespace {

// The card game waits at its stop: the child turns the two cards of each
// word, a card a few frames after the other; on every third pair it first
// turns two cards of different words and waits for them to turn back.
class CardPairsPlay : public Play {
 public:
  explicit CardPairsPlay(const nlohmann::json& tables) {
    const auto& t = activityTable(tables);
    stop_ = t.value("stop", 0);
    std::map<std::string, std::vector<std::string>> byWord;
    std::vector<std::string> order;
    for (const auto& c : t.value("cards", nlohmann::json::array())) {
      std::string word = t["words"].value(c.value("keyField", ""), "");
      if (!byWord.count(word)) order.push_back(word);
      byWord[word].push_back(c.value("name", ""));
    }
    for (const auto& w : order) pairs_.push_back(byWord[w]);
  }

  void frame(const Look& look, ScriptedChild& child) override {
    if (look.frame != stop_ || look.playing || next_ >= pairs_.size()) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    const std::vector<std::string>& pair = pairs_[next_];
    if (pair.size() < 2) {
      ++next_;
      return;
    }
    if (turned_ == 0 && !decided_) {
      decided_ = true;
      wrong_ = child.meetsQuestion() && next_ + 1 < pairs_.size();
    }
    // A failed try: this pair's first card with the next pair's first.
    const std::string& card = wrong_ ? (turned_ == 0 ? pair[0] : pairs_[next_ + 1][0]) : pair[turned_];
    look.driver.click(look.root.find(card));
    wait_ = 12;
    if (++turned_ < 2) return;
    turned_ = 0;
    if (wrong_) {
      child.countWrong();
      wrong_ = false;
      wait_ = 80;
      return;
    }
    decided_ = false;
    ++next_;
    wait_ = 24;
  }

 private:
  int stop_ = 0;
  std::vector<std::vector<std::string>> pairs_;
  std::size_t next_ = 0;
  int turned_ = 0, wait_ = 0;
  bool decided_ = false, wrong_ = false;
};

// The memory game: a card's picture is known once it was turned.
class ListenCardPairsPlay : public Play {
 public:
  explicit ListenCardPairsPlay(const nlohmann::json& tables) : stop_(activityTable(tables).value("stop", 0)) {}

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
      if (seen_[first_].empty()) return;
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
  std::string wordFaceUp(const rt::DisplayObject& card, ScriptedChild& child) {
    std::vector<std::string> w = wordsDrawnBy(card);
    if (w.size() == 1) return w.front();
    child.lost("a turned card shows " + std::to_string(w.size()) + " pictures");
    return "";
  }
  rt::DisplayObject* known(const std::vector<rt::DisplayObject*>& cards, const std::string& word,
                           const rt::DisplayObject* not_) {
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

}  // namespace

std::unique_ptr<Play> makeCardPairsPlay(const nlohmann::json& tables) { return std::make_unique<CardPairsPlay>(tables); }

std::unique_ptr<Play> listenCardPairsPlay(const nlohmann::json& t) { return std::make_unique<ListenCardPairsPlay>(t); }

}  // namespace child
