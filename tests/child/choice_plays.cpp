// The pages whose questions are answered by touching one of several options:
// pick-one pages, the star quiz, the card pick game and the listen-and-repeat
// pages. At each of the table's stops the child touches a right option; on
// every third question a wrong one first. Which option is right is read from
// the options' own params.
#include <functional>
#include <set>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

enum class Verdict { Right, Wrong, Unknown };
using Judge = std::function<Verdict(const nlohmann::json& params)>;

class ChoicePlay : public StopPlay {
 public:
  ChoicePlay(std::set<int> stops, std::string behaviour, Judge judge)
      : stops_(std::move(stops)), behaviour_(std::move(behaviour)), judge_(std::move(judge)) {}

 private:
  bool touch(const Look& look, Verdict want) {
    for (rt::DisplayObject* o : allWithBehaviour(look.root, behaviour_))
      if (shown(*o) && judge_(paramsOf(*o)) == want && look.driver.click(o)) return true;
    return false;
  }
  bool isStop(int frame) const override { return stops_.count(frame) > 0; }
  bool atStop(const Look& look, ScriptedChild& child) override {
    if (look.frame != question_) {
      question_ = look.frame;
      wrongFirst_ = child.meetsQuestion();
    }
    if (wrongFirst_) {
      wrongFirst_ = false;
      if (touch(look, Verdict::Wrong)) {
        child.countWrong();
        return true;
      }
    }
    return touch(look, Verdict::Right);
  }

  std::set<int> stops_;
  std::string behaviour_;
  Judge judge_;
  int question_ = 0;
  bool wrongFirst_ = false;
};

// A kit answer: a touch that asks a question again, or leads to a "mal"
// label or clip or the wrong-answer sound, is wrong; one that leads to a
// "bien" label or clip, on through the page's goOn, or lets the page play on
// from its stop, is right; and on a page whose questions have labels, so is
// a jump to any other label (the segment that goes on).
Judge answerJudge(std::set<std::string> questionLabels) {
  return [labels = std::move(questionLabels)](const nlohmann::json& p) {
    std::string label = p.value("label", ""), start = p.value("start", ""), from = p.value("labelFrom", "");
    if (labels.count(label) || startsWith(label, "mal") || startsWith(start, "mal") || from == "nextMal" ||
        startsWith(start, "audio_nok"))
      return Verdict::Wrong;
    if (startsWith(label, "bien") || startsWith(start, "bien") || from == "nextBien" || p.value("via", "") == "goOn" ||
        p.value("resume", false) || (!labels.empty() && !label.empty()))
      return Verdict::Right;
    return Verdict::Unknown;
  };
}

std::set<int> framesOf(const nlohmann::json& list, const char* key) {
  std::set<int> out;
  for (const auto& e : list) out.insert(e.is_number() ? e.get<int>() : e.value(key, 0));
  return out;
}

}  // namespace

std::unique_ptr<Play> makePickOnePlay(const nlohmann::json& tables) {
  const nlohmann::json questions = activityTable(tables).value("questions", nlohmann::json::array());
  std::set<std::string> labels;
  for (const auto& q : questions)
    if (q.contains("label")) labels.insert(q.value("label", ""));
  return std::make_unique<ChoicePlay>(framesOf(questions, "wait"), "kit.answer", answerJudge(labels));
}

// The star quiz's right picture raises its round's flag; a wrong one replays the question.
std::unique_ptr<Play> makeStarQuizPlay(const nlohmann::json& tables) {
  return std::make_unique<ChoicePlay>(framesOf(activityTable(tables).value("stops", nlohmann::json::array()), ""),
                                      "starQuiz.picture", [](const nlohmann::json& p) {
                                        if (p.contains("flag")) return Verdict::Right;
                                        return p.contains("replay") ? Verdict::Wrong : Verdict::Unknown;
                                      });
}

// A card pick card shows the right or the wrong answer's feedback.
std::unique_ptr<Play> makeCardPickPlay(const nlohmann::json& tables) {
  return std::make_unique<ChoicePlay>(framesOf(activityTable(tables).value("rounds", nlohmann::json::array()), "word"),
                                      "cardPick.card", [](const nlohmann::json& p) {
                                        std::string f = p.value("feedback", "");
                                        if (f == "respuestaBien") return Verdict::Right;
                                        return f == "respuestaMal" ? Verdict::Wrong : Verdict::Unknown;
                                      });
}

// Listen and repeat: at each word's stop, the picture of the word said.
std::unique_ptr<Play> makeListenRepeatPlay(const nlohmann::json& tables) {
  return std::make_unique<ChoicePlay>(framesOf(activityTable(tables).value("words", nlohmann::json::array()), "stop"),
                                      "kit.answer", answerJudge({}));
}

}  // namespace child
