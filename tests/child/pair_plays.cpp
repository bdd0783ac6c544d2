// The pair pages and the card memory game.
#include <map>
#include <vector>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

// A pair page waits at its stop (its table's demo frame on) for every pair:
// the child touches prompt K and picture K, and on every third pair a wrong
// picture first.
class PairMatchPlay : public StopPlay {
 public:
  explicit PairMatchPlay(const nlohmann::json& tables) {
    const auto& t = activityTable(tables);
    pairs_ = t.value("pairs", 0);
    stop_ = t.value("demo", 0) + 214;
  }

 private:
  bool isStop(int frame) const override { return frame == stop_; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    auto touch = [&](const std::string& name) { return look.driver.click(look.root.find(name)); };
    bool any = false;
    for (int k = 1; k <= pairs_; ++k) {
      std::string prompt = "pregunta" + std::to_string(k);
      if (child.meetsQuestion() && touch(prompt) && touch("btn" + std::to_string(k % pairs_ + 1) + "_mc"))
        child.countWrong();
      any = (touch(prompt) && touch("btn" + std::to_string(k) + "_mc")) || any;
    }
    return any;
  }
  int pairs_ = 0, stop_ = 0;
};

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

}  // namespace

std::unique_ptr<Play> makePairMatchPlay(const nlohmann::json& tables) { return std::make_unique<PairMatchPlay>(tables); }
std::unique_ptr<Play> makeCardPairsPlay(const nlohmann::json& tables) { return std::make_unique<CardPairsPlay>(tables); }

}  // namespace child
