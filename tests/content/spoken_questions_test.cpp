// What a child hears at a question names the picture to touch: the newest
// narration line heard between the question's start and its stop, and every
// clip that asks it again, names its right option's word and no other word
// shown with it. A child who plays by ear can answer nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/content/looks.h"

namespace {

namespace fs = std::filesystem;
using looks::json;
using looks::Symbols;
using looks::Vocabulary;

// How a sentence names a vocabulary word: its English, plain, without the lead
// of a sentence ("It is a dog." is named "dog"), as the generator writes it.
std::string nameOf(const std::string& english) {
  std::string name = looks::plain(english);
  for (const char* lead : {"it is a ", "it is an ", "these are ", "a "})
    if (name.rfind(lead, 0) == 0) return name.substr(std::string(lead).size());
  return name;
}

bool isLetter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\''; }

// The words a line names: each name found whole in it.
std::set<std::string> wordsNamed(const std::string& line, const std::map<std::string, std::string>& names) {
  std::string text = line;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  std::set<std::string> out;
  for (const auto& [word, name] : names) {
    if (name.empty()) continue;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      bool before = at == 0 || !isLetter(text[at - 1]);
      bool after = at + name.size() == text.size() || !isLetter(text[at + name.size()]);
      if (before && after) {
        out.insert(word);
        break;
      }
    }
  }
  return out;
}

std::map<std::string, std::string> namesOf(const json& vocabulary) {
  std::map<std::string, std::string> out;
  const json words = vocabulary.value("words", json::object());
  for (const auto& [id, entry] : words.items())
    if (entry.contains("en") && entry["en"].is_string()) out[id] = nameOf(entry["en"].get<std::string>());
  return out;
}

struct Question {
  int number, start, wait;
  std::string label;
  // A runner's question is asked by its prompt clip, placed from its setup to its stop.
  bool askedByClip = false;
};

// The questions of the kinds whose child picks one option, with the frame each
// begins on (its label, else the frame after the question before) and its stop.
std::vector<Question> questionsOf(const json& tables, const json& labels) {
  const std::string kind = tables.value("activity", "");
  const json table = tables.value("activityTable", json::object());
  std::vector<Question> out;
  auto add = [&](int wait, const std::string& label) {
    int start = out.empty() ? 1 : out.back().wait + 1;
    // A label on the stop itself only parks the page there; the question began before it.
    if (!label.empty() && labels.contains(label) && labels[label].is_number() && labels[label].get<int>() < wait)
      start = labels[label].get<int>();
    out.push_back({static_cast<int>(out.size()) + 1, std::min(start, wait), wait, label});
  };
  if (kind == "pickOne")
    for (const auto& q : table.value("questions", json::array())) add(q.value("wait", 0), q.value("label", ""));
  if (kind == "listenRepeat")
    for (const auto& w : table.value("words", json::array())) add(w.value("stop", 0), "");
  if (kind == "starQuiz")
    for (const auto& s : table.value("stops", json::array()))
      if (s.is_number()) add(s.get<int>(), "");
  if (kind == "runner")
    for (const auto& q : table.value("questions", json::array())) {
      const int wait = q.value("wait", 0);
      out.push_back({static_cast<int>(out.size()) + 1, std::min(q.value("setup", wait), wait), wait, "", true});
    }
  return out;
}

enum class Verdict { Right, Wrong, Unknown };

// Which option is right, read as the scripted child reads it.
Verdict verdictOf(const json& symbol, const std::set<std::string>& questionLabels) {
  const json p = symbol.value("params", json::object());
  const std::string behaviour = symbol.value("behaviour", "");
  if (behaviour == "starQuiz.picture")
    return p.contains("flag") ? Verdict::Right : p.contains("replay") ? Verdict::Wrong : Verdict::Unknown;
  if (behaviour == "runner.rightAnswer") return Verdict::Right;
  if (behaviour == "runner.wrongAnswer") return Verdict::Wrong;
  auto starts = [](const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
  std::string label = p.value("label", ""), start = p.value("start", ""), from = p.value("labelFrom", "");
  if (questionLabels.count(label) || starts(label, "mal") || starts(start, "mal") || from == "nextMal" ||
      starts(start, "audio_nok") || p.contains("play"))
    return Verdict::Wrong;
  if (starts(label, "bien") || starts(start, "bien") || from == "nextBien" || p.value("via", "") == "goOn" ||
      p.value("resume", false) || (!questionLabels.empty() && !label.empty()))
    return Verdict::Right;
  return Verdict::Unknown;
}

std::vector<std::string> saysOf(const json& symbol, const json& sounds) {
  std::vector<std::string> out;
  for (const auto& s : symbol.value("sounds", json::array())) {
    const std::string id = s.value("id", "");
    if (sounds.contains(id) && sounds[id].is_object() && sounds[id].value("says", json()).is_string()) {
      std::string line = sounds[id]["says"].get<std::string>();
      if (line.find_first_not_of(" \t\n") != std::string::npos) out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> questionFaults(const json& package, const json& sounds, const Symbols& symbols,
                                        const Vocabulary& vocab, const std::map<std::string, std::string>& names) {
  std::vector<std::string> faults;
  const json tables = package.value("tables", json::object());
  const json main = package.value("symbols", json::object()).value("main", json::object());
  const json placements = main.value("placements", json::array());
  const std::vector<Question> questions = questionsOf(tables, main.value("labels", json::object()));
  std::set<std::string> labels;
  for (const auto& q : questions)
    if (!q.label.empty()) labels.insert(q.label);
  // The narration: each line's first frame and words.
  std::vector<std::pair<int, std::string>> narration;
  for (const auto& s : main.value("sounds", json::array())) {
    const std::string id = s.value("id", "");
    if (sounds.contains(id) && sounds[id].is_object() && sounds[id].value("says", json()).is_string())
      narration.emplace_back(s.value("frame", 0), sounds[id]["says"].get<std::string>());
  }
  std::sort(narration.begin(), narration.end());
  auto wordOf = [&](const json& placement, int frame) -> std::string {
    if (const json* s = symbols(placement.value("symbol", ""))) {
      auto words = looks::wordsShown(*s, symbols, vocab);
      if (words.size() == 1) return *words.begin();
    }
    // A clear option over the card of its word.
    for (const auto& q : placements) {
      if (&q == &placement || q.value("x", 0) != placement.value("x", 0) || q.value("y", 0) != placement.value("y", 0) ||
          !looks::onFrame(q, frame))
        continue;
      if (const json* s = symbols(q.value("symbol", ""))) {
        auto words = looks::wordsShown(*s, symbols, vocab);
        if (words.size() == 1) return *words.begin();
      }
    }
    return "";
  };
  // Names what a line says wrong about a question: "" when it names the right word and no other shown.
  auto judge = [&](const std::string& line, const std::string& right, const std::set<std::string>& others) {
    std::set<std::string> named = wordsNamed(line, names);
    for (const auto& w : others)
      if (named.count(w)) return "\"" + line + "\" names " + w + ", a wrong option's word";
    if (!named.count(right)) return "\"" + line + "\" names no option's word (its right one is " + right + ")";
    return std::string();
  };
  std::vector<int> unseen;  // questions with no right option of a word to hold their line to
  for (const auto& q : questions) {
    const std::string at = "question " + std::to_string(q.number) + ": ";
    std::string right;
    std::set<std::string> others;
    std::vector<std::string> replays, asking;
    for (const auto& p : placements) {
      const json* s = symbols(p.value("symbol", ""));
      if (!s || !looks::onFrame(p, q.wait)) continue;
      const std::string behaviour = s->value("behaviour", "");
      if (q.askedByClip && behaviour == "kit.prompt")
        for (const auto& line : saysOf(*s, sounds)) asking.push_back(line);
      if (behaviour == "kit.prompt" && s->value("params", json::object()).value("park", "") == q.label &&
          !q.label.empty())
        replays.push_back(p.value("name", p.value("symbol", "")));
      if (behaviour != "kit.answer" && behaviour != "starQuiz.picture" && behaviour != "runner.rightAnswer" &&
          behaviour != "runner.wrongAnswer")
        continue;
      const Verdict v = verdictOf(*s, labels);
      const std::string word = wordOf(p, q.wait);
      if (behaviour == "starQuiz.picture" && v == Verdict::Wrong)
        replays.push_back(s->value("params", json::object()).value("replay", ""));
      if (word.empty()) continue;
      if (v == Verdict::Right && right.empty())
        right = word;
      else if (word != right)
        others.insert(word);
    }
    if (right.empty()) {
      unseen.push_back(q.number);
      continue;
    }
    others.erase(right);
    std::string heard;
    if (q.askedByClip) {
      if (!asking.empty()) heard = asking.back();
    } else {
      for (const auto& [frame, line] : narration)
        if (frame >= q.start && frame <= q.wait) heard = line;
    }
    if (heard.empty())
      faults.push_back(at + "no line is heard from frame " + std::to_string(q.start) + " to its stop " +
                       std::to_string(q.wait) + " (its right option is " + right + ")");
    else if (std::string fault = judge(heard, right, others); !fault.empty())
      faults.push_back(at + fault);
    // The clips that ask it again, by name on the main timeline.
    for (const auto& name : replays) {
      if (name.empty()) continue;
      const json* clip = nullptr;
      for (const auto& p : placements)
        if (p.value("name", "") == name || (!p.contains("name") && p.value("symbol", "") == name)) clip = symbols(p.value("symbol", ""));
      if (!clip) continue;
      auto lines = saysOf(*clip, sounds);
      if (lines.empty()) {
        faults.push_back(at + "its replay clip " + name + " is silent");
        continue;
      }
      for (const auto& line : lines)
        if (std::string fault = judge(line, right, others); !fault.empty())
          faults.push_back(at + "its replay clip " + name + ": " + fault);
    }
  }
  // Every question of the page's table is held to its line, or the check proves nothing for it.
  if (!unseen.empty()) {
    std::string which;
    for (int n : unseen) which += (which.empty() ? "" : ", ") + std::to_string(n);
    faults.push_back("saw " + std::to_string(questions.size() - unseen.size()) + " of the " +
                     std::to_string(questions.size()) + " questions of its table: no right option of a word found at question " +
                     which);
  }
  return faults;
}

json soundsOf(const json& package) {
  json all = package.value("sounds", json::object());
  for (const auto& use : package.value("uses", json::array()))
    if (use.is_string()) {
      const json shared = looks::readJson(looks::kContent / "shared" / (use.get<std::string>() + ".json"));
      const json sounds = shared.value("sounds", json::object());
      for (const auto& [id, s] : sounds.items())
        if (!all.contains(id)) all[id] = s;
    }
  return all;
}

const std::map<std::string, std::string>& unitNames() {
  static const auto names = namesOf(looks::readJson(looks::kContent / "shared" / "vocabulary.json"));
  return names;
}

TEST(SpokenQuestions, EveryQuestionNamesItsRightOptionsWordAndNoOther) {
  int asked = 0;
  looks::eachPackage([&](const std::string& path, const json& package) {
    std::vector<json> keep;
    const json tables = package.value("tables", json::object());
    asked += static_cast<int>(
        questionsOf(tables, package["symbols"].value("main", json::object()).value("labels", json::object())).size());
    for (const auto& fault :
         questionFaults(package, soundsOf(package), looks::lookupFor(package, keep), looks::unitVocabulary(), unitNames()))
      ADD_FAILURE() << path << ": " << fault;
  });
  EXPECT_GT(asked, 0) << "no question found under the content folder";
}

// A sentence names a word by its noun, whole: "Touch the dog." names the dog
// whose English is "It is a dog.", and "Touch the cat." names no "ca".
TEST(SpokenQuestions, ALineNamesAWordWhole) {
  const std::map<std::string, std::string> names = namesOf(json::parse(
      R"({"words": {"dog": {"en": "It is a dog."}, "ca": {"en": "Ca."}, "cat": {"en": "Cat."}, "red": {"en": "Red."}}})"));
  EXPECT_EQ(wordsNamed("Touch the dog.", names), (std::set<std::string>{"dog"}));
  EXPECT_EQ(wordsNamed("Touch the cat.", names), (std::set<std::string>{"cat"}));
  EXPECT_EQ(wordsNamed("Touch the red one.", names), (std::set<std::string>{"red"}));
  EXPECT_TRUE(wordsNamed("Word one.", names).empty());
}

struct Case {
  const char* name;
  const char* says;    // the narration line on frame 20, or "" for none
  const char* replay;  // the sound the question's replay clip says, or "" for a silent clip
  const char* fault;   // a part of the first fault expected, or "" for none
};

// One question from frame 10 to its stop on 40: the right option over the
// card of "one", the wrong one over "two"; its replay clip asks it again.
json fixture(const Case& c) {
  json package = json::parse(R"({
    "tables": {"activity": "pickOne", "activityTable": {"questions": [{"label": "p1", "wait": 40}]}},
    "sounds": {"line": {"ms": 900, "says": ""}, "again": {"ms": 900, "says": ""}},
    "symbols": {
      "cardOne": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}]},
      "cardTwo": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "two", "box": [0,0,9,9]}]},
      "right": {"behaviour": "kit.answer", "params": {"label": "bien1"}},
      "wrong": {"behaviour": "kit.answer", "params": {"label": "p1"}},
      "replay": {"behaviour": "kit.prompt", "params": {"last": 20, "park": "p1"}, "sounds": [{"frame": 2, "id": "again"}]},
      "main": {"labels": {"p1": 10}, "placements": [
        {"symbol": "cardOne", "x": 0, "y": 0, "from": 10, "to": 40}, {"symbol": "right", "x": 0, "y": 0, "from": 10, "to": 40},
        {"symbol": "cardTwo", "x": 90, "y": 0, "from": 10, "to": 40}, {"symbol": "wrong", "x": 90, "y": 0, "from": 10, "to": 40},
        {"symbol": "replay", "name": "pregunta1", "from": 10, "to": 40}]}}})");
  if (*c.says) {
    package["sounds"]["line"]["says"] = c.says;
    package["symbols"]["main"]["sounds"] = json::array({{{"frame", 20}, {"id", "line"}, {"stream", true}}});
  }
  if (*c.replay)
    package["sounds"]["again"]["says"] = c.replay;
  else
    package["sounds"].erase("again");
  return package;
}

class SpokenQuestionsCase : public ::testing::TestWithParam<Case> {};

TEST_P(SpokenQuestionsCase, FindsAQuestionThatNamesNoneOrTheWrongWordOrASilentReplay) {
  const Case& c = GetParam();
  json package = fixture(c);
  looks::expectFirstFault(package, [](const json& p, const Symbols& s, const Vocabulary& v) {
    std::map<std::string, std::string> names = {{"one", "one"}, {"two", "two"}};
    return questionFaults(p, p["sounds"], s, v, names);
  }, c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SpokenQuestionsCase,
    ::testing::Values(
        Case{"namesItsRightWord", "Touch the one.", "Touch the one.", ""},
        Case{"silentQuestion", "", "Touch the one.", "question 1: no line is heard from frame 10 to its stop 40"},
        Case{"namesNoOptionsWord", "What is it?", "Touch the one.", "question 1: \"What is it?\" names no option's word"},
        Case{"namesTheWrongWord", "Touch the two.", "Touch the one.", "question 1: \"Touch the two.\" names two, a wrong option's word"},
        Case{"namesBothWords", "One or two?", "Touch the one.", "names two, a wrong option's word"},
        Case{"silentReplay", "Touch the one.", "", "question 1: its replay clip pregunta1 is silent"},
        Case{"replayNamesTheWrongWord", "Touch the one.", "Touch the two.",
             "question 1: its replay clip pregunta1: \"Touch the two.\" names two"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A question whose right option shows no word is one the check cannot hold to
// its line: it says so, with the count of the table's questions it saw.
TEST(SpokenQuestions, CountsTheQuestionsItSawAgainstThePagesTable) {
  json package = fixture({"unseen", "Touch the one.", "Touch the one.", ""});
  package["symbols"].erase("cardOne");
  auto& placements = package["symbols"]["main"]["placements"];
  placements.erase(placements.begin());
  looks::expectFirstFault(package, [](const json& p, const Symbols& s, const Vocabulary& v) {
    std::map<std::string, std::string> names = {{"one", "one"}, {"two", "two"}};
    return questionFaults(p, p["sounds"], s, v, names);
  }, "saw 0 of the 1 questions of its table: no right option of a word found at question 1");
}

struct RunnerCase {
  const char* name;
  const char* prompt;  // what the question's prompt clip says, or "" for a silent prompt
  const char* fault;
};

// A runner's question: from its setup on 10 to its stop on 16 the prompt clip
// asks it, the right answer shows "one" and the wrong one "two".
json runnerFixture(const RunnerCase& c) {
  json package = json::parse(R"({
    "tables": {"activity": "runner", "activityTable": {"questions": [{"setup": 10, "wait": 16, "resume": 20}]}},
    "sounds": {"asked": {"ms": 900, "says": ""}},
    "symbols": {
      "right": {"behaviour": "runner.rightAnswer", "params": {"actAt": 40},
                "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}]},
      "wrong": {"behaviour": "runner.wrongAnswer", "params": {"last": 30},
                "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "two", "box": [0,0,9,9]}]},
      "prompt": {"behaviour": "kit.prompt", "params": {"last": 20}, "sounds": [{"frame": 2, "id": "asked"}]},
      "main": {"placements": [
        {"symbol": "prompt", "name": "p1", "x": 0, "y": 0, "from": 10, "to": 16},
        {"symbol": "right", "x": 100, "y": 0, "from": 10, "to": 16},
        {"symbol": "wrong", "x": 300, "y": 0, "from": 10, "to": 16}]}}})");
  if (*c.prompt)
    package["sounds"]["asked"]["says"] = c.prompt;
  else
    package["sounds"].erase("asked");
  return package;
}

class SpokenRunnerQuestionCase : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(SpokenRunnerQuestionCase, HoldsTheRunnersPromptToItsRightAnswer) {
  const RunnerCase& c = GetParam();
  looks::expectFirstFault(runnerFixture(c), [](const json& p, const Symbols& s, const Vocabulary& v) {
    std::map<std::string, std::string> names = {{"one", "one"}, {"two", "two"}};
    return questionFaults(p, p["sounds"], s, v, names);
  }, c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SpokenRunnerQuestionCase,
    ::testing::Values(RunnerCase{"namesItsRightWord", "Where is the one?", ""},
                      RunnerCase{"silentPrompt", "", "question 1: no line is heard from frame 10 to its stop 16"},
                      RunnerCase{"namesTheWrongWord", "Where is the two?", "question 1: \"Where is the two?\" names two, a wrong option's word"}),
    [](const ::testing::TestParamInfo<RunnerCase>& i) { return std::string(i.param.name); });

}  // namespace
