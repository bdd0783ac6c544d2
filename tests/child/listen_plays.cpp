// The listening child's plays of the kinds whose questions are answered by
// touching a picture: pick-one pages, the star quiz, the card pick game,
// listen-and-repeat, the runner, the mouse chase, the click count and click
// hunt games and the quizzes. The table gives only where the page waits; the
// options are every shown clip of the kind's option behaviours, right or
// wrong alike, told apart by the pictures they show and what was heard.
#include <functional>
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/listening.h"
#include "tests/child/plays.h"

namespace child {
namespace {

using Options = std::function<std::vector<rt::DisplayObject*>(const Look&)>;

// At each stop it answers what it heard; between stops (or when the stop is
// not a question yet) a play of its own may act, as the games' chases do.
class ListenPlay : public Play {
 public:
  ListenPlay(std::set<int> stops, Options options, std::unique_ptr<Play> between = nullptr, bool whilePlaying = false)
      : stops_(std::move(stops)), options_(std::move(options)), between_(std::move(between)), whilePlaying_(whilePlaying) {}

  void frame(const Look& look, ScriptedChild& child) override {
    answerer_.question.follow(look, child);
    if (!stops_.count(look.frame)) {
      wait_ = 0;
      if (between_) between_->frame(look, child);
      return;
    }
    if (look.playing && !whilePlaying_) {
      wait_ = 0;
      return;
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (answerer_.answer(look, child, options_(look))) wait_ = patience_;
  }

 private:
  std::set<int> stops_;
  Options options_;
  std::unique_ptr<Play> between_;
  bool whilePlaying_;
  Answerer answerer_;
  int wait_ = 0, patience_ = 120;
};

std::set<int> framesOf(const nlohmann::json& list, const char* key) {
  std::set<int> out;
  for (const auto& e : list) out.insert(e.is_number() ? e.get<int>() : e.value(key, 0));
  return out;
}

Options deep(std::vector<std::string> behaviours) {
  return [bs = std::move(behaviours)](const Look& look) {
    std::vector<rt::DisplayObject*> out;
    for (const auto& b : bs)
      for (rt::DisplayObject* o : allWithBehaviour(look.root, b)) out.push_back(o);
    return out;
  };
}

Options onMain(std::vector<std::string> behaviours) {
  return [bs = std::move(behaviours)](const Look& look) {
    std::vector<rt::DisplayObject*> out;
    for (const auto& b : bs)
      for (rt::DisplayObject* o : withBehaviour(look.root, b)) out.push_back(o);
    return out;
  };
}

const nlohmann::json& listOf(const nlohmann::json& tables, const char* key) {
  static const nlohmann::json none = nlohmann::json::array();
  const nlohmann::json& t = activityTable(tables);
  auto it = t.find(key);
  return it == t.end() ? none : *it;
}

}  // namespace

std::unique_ptr<Play> listenQuizPlay(const nlohmann::json& tables) {
  const int pictures = tables.value("pictures", 4);
  return std::make_unique<ListenPlay>(framesOf(tables.value("questions", nlohmann::json::array()), "wait"),
                                      [pictures](const Look& look) {
                                        std::vector<rt::DisplayObject*> out;
                                        for (int k = 1; k <= pictures; ++k)
                                          out.push_back(look.root.find("imagen" + std::to_string(k)));
                                        return out;
                                      });
}

std::unique_ptr<Play> listenPickOnePlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "questions"), "wait"), deep({"kit.answer"}));
}

std::unique_ptr<Play> listenStarQuizPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "stops"), ""), deep({"starQuiz.picture"}));
}

std::unique_ptr<Play> listenCardPickPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "rounds"), "word"), deep({"cardPick.card"}));
}

// Listen and repeat: at each word's stop, the picture of the word it heard;
// its repeat clips ask nothing, so it leaves them.
std::unique_ptr<Play> listenListenRepeatPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "words"), "stop"), deep({"kit.answer"}));
}

// The runner: it lets the run go on and answers each question's wait step.
std::unique_ptr<Play> listenRunnerPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "questions"), "wait"),
                                      onMain({"runner.rightAnswer", "runner.wrongAnswer"}));
}

// The mouse chase: it hits the mice as the knowing child does (that asks
// nothing) and answers each round's question.
std::unique_ptr<Play> listenMouseChasePlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(framesOf(listOf(tables, "rounds"), "stop"),
                                      onMain({"mouseChase.rightOption", "mouseChase.wrongOption"}),
                                      makeMouseChasePlay(tables));
}

// The click count: it clicks the figure as the knowing child does and, once
// the round's question stands asking, touches the option it heard.
std::unique_ptr<Play> listenClickCountPlay(const nlohmann::json& tables) {
  return std::make_unique<ListenPlay>(
      framesOf(listOf(tables, "rounds"), "wait"),
      [](const Look& look) {
        std::vector<rt::DisplayObject*> out;
        for (rt::DisplayObject* o : withBehaviour(look.root, "clickCount.question")) {
          rt::Clip* q = o->asClip();
          if (!q || !shown(*o) || q->isPlaying() || q->currentFrame() != paramsOf(*o).value("stop", 0)) continue;
          for (rt::DisplayObject* option : allWithBehaviour(*q, "kit.questionOption"))
            if (option->parent() == q) out.push_back(option);
        }
        return out;
      },
      makeClickCountPlay(tables), true);
}

// The click hunt: it clicks the characters as the knowing child does and
// answers each round's question.
std::unique_ptr<Play> listenClickHuntPlay(const nlohmann::json& tables) {
  std::set<int> waits;
  for (const auto& r : listOf(tables, "rounds")) waits.insert(r.value("wait", 0));
  return std::make_unique<ListenPlay>(waits, deep({"kit.questionOption"}), makeClickHuntPlay(tables));
}

}  // namespace child
