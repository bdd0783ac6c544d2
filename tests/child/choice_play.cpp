/*
 * Sorts an option's params into right, wrong or unknown by where its touch leads, so ChoicePlay
 * can choose which one to click.
 */
#include "tests/child/choice_play.h"

namespace child {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

Judge answerJudge(std::set<std::string> questionLabels) {
  return [labels = std::move(questionLabels)](const nlohmann::json& p) {
    std::string label = p.value("label", ""), start = p.value("start", ""), from = p.value("labelFrom", "");
    // Must come before the right-answer test, whose last clause would accept a jump back to a
    // question's own label.
    if (labels.count(label) || startsWith(label, "mal") || startsWith(start, "mal") || from == "nextMal" ||
        startsWith(start, "audio_nok"))
      return Verdict::Wrong;
    // With question labels {"q1"}, a jump to "q2" is right; with an empty set, "q2" alone stays
    // unknown.
    if (startsWith(label, "bien") || startsWith(start, "bien") || from == "nextBien" || p.value("via", "") == "goOn" ||
        p.value("resume", false) || (!labels.empty() && !label.empty()))
      return Verdict::Right;
    return Verdict::Unknown;
  };
}

}  // namespace child
