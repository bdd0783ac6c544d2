// What a child chooses between gives nothing away: an option draws no text the
// child can read but its own word, the options shown together share one look,
// and each shows the picture of a word of the vocabulary (its own, or the
// card the page lays beneath it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/content/looks.h"

namespace {

namespace fs = std::filesystem;
using looks::json;
using looks::lookOf;
using looks::showsWord;
using looks::Symbols;
using looks::Vocabulary;

// The behaviours of the symbols a child picks from, each with its kind: the
// options of one kind stand side by side and must look alike (a right and a
// wrong answer of one game are one kind).
const std::map<std::string, std::string> kOptionKinds = {
    {"kit.answer", "kit.answer"},
    {"kit.questionOption", "kit.questionOption"},
    {"starQuiz.picture", "starQuiz.picture"},
    {"cardPick.card", "cardPick.card"},
    {"mouseChase.rightOption", "mouseChase.option"},
    {"mouseChase.wrongOption", "mouseChase.option"},
    {"pairMatch.prompt", "pairMatch.prompt"},
    {"pairMatch.picture", "pairMatch.picture"},
    {"clickAll.object", "clickAll.object"},
    {"clickAll.decoy", "clickAll.decoy"},
    {"countCheck.item", "countCheck.item"},
    {"runner.rightAnswer", "runner.answer"},
    {"runner.wrongAnswer", "runner.answer"},
    {"stepClick.number", "stepClick.number"},
    {"stepClick.area", "stepClick.area"}};

// The buttons a sequence round binds are options too, though the round, not
// the button, carries the behaviour.
const char* const kSequenceRound = "sequence.round";
// A kind made up by this check for the buttons a round binds, so that they are compared with each
// other and not with options of another behaviour.
const char* const kSequenceButton = "sequence.button";

// A placement without "from" or "to" stands from frame 1 to the end, so two placements that give
// no frames count as shown together.
int fromOf(const json& p) { return p.value("from", 1); }
int toOf(const json& p) { return p.value("to", std::numeric_limits<int>::max()); }
// Both ends are inclusive: 1 to 5 and 5 to 9 share frame 5, while 1 to 5 and 6 to 9 are apart
// because 6 <= 5 fails.
bool together(const json& a, const json& b) { return fromOf(a) <= toOf(b) && fromOf(b) <= toOf(a); }

// What the check found in one package: its faults, each naming the symbol and
// what gives it away, and how many options it held.
struct Findings {
  // In the order found and without repeats; the cases below look at the first one only, so the
  // order of the checks matters to them.
  std::vector<std::string> faults;
  // Counts placements, not symbols: one symbol placed twice adds two.
  int options = 0;
};

// Goes through the placements of each symbol the package itself defines and puts three questions
// to each option among them: does it show foreign text, does it or a card beneath it show a word,
// and does it look like its rivals. Rivals and cards are sought only in the same placement list,
// so options placed by different symbols are not compared. The names placed are resolved through
// `symbols`, which may also reach shared files.
Findings optionFaults(const json& package, const Symbols& symbols, const Vocabulary& vocab) {
  Findings found;
  std::set<std::string> told;
  // An option placed several times, or beside several copies of a rival, would otherwise repeat
  // the same sentence.
  auto fault = [&](const std::string& s) {
    if (told.insert(s).second) found.faults.push_back(s);
  };
  // A named copy, because the loop's items() refers to the object it walks and `list` points into
  // it; a temporary here could be gone before the first pass.
  const json own = package.value("symbols", json::object());
  for (const auto& [owner, holder] : own.items()) {
    if (!holder.contains("placements") || !holder["placements"].is_array()) continue;
    const json& list = holder["placements"];
    std::set<std::string> bound;  // the buttons a sequence round binds
    if (holder.value("behaviour", "") == kSequenceRound)
      for (const auto& b : holder.value("params", json::object()).value("buttons", json::array()))
        if (b.is_string()) bound.insert(b.get<std::string>());
    // An option's symbol and its kind, or none.
    auto optionOf = [&](const json& placement) -> std::pair<const json*, std::string> {
      // The behaviour is asked first, so a bound button whose symbol has a listed behaviour keeps
      // that kind. Binding goes by the placement's name, not by its symbol's, and a symbol that
      // cannot be found is no option.
      const json* s = symbols(placement.value("symbol", ""));
      if (!s) return {nullptr, ""};
      auto kind = kOptionKinds.find(s->value("behaviour", ""));
      if (kind != kOptionKinds.end()) return {s, kind->second};
      if (bound.count(placement.value("name", ""))) return {s, kSequenceButton};
      return {nullptr, ""};
    };
    for (const auto& p : list) {
      auto [option, kind] = optionOf(p);
      if (!option) continue;
      ++found.options;
      const std::string name = p.value("symbol", "");
      // Looks through the symbol's placed children and all its frames, so a caption that shows up
      // late or deep inside still counts. Drawing marked "debug" is left out.
      for (const auto& text : looks::foreignTexts(*option, symbols, vocab)) fault(name + ": shows the text \"" + text + "\"");
      // A word drawn as text counts as well as a picture, which is how a plain word button passes.
      bool pictured = showsWord(*option, symbols, vocab);
      // An option without a word of its own, such as a clear touch face, may borrow the one on the
      // card it covers.
      for (const auto& q : list) {
        if (pictured) break;
        // The card must be no option itself, stand at exactly the same x and y, lie at a strictly
        // lower depth and share at least one frame with the option. For a face at x 62, y 400,
        // depth 12, a card at 62, 400, depth 11 will do; the same card at x 302 will not. Missing
        // coordinates and depths read as 0, so two placements that give no depth do not lie
        // beneath each other.
        if (&q == &p || optionOf(q).first || q.value("x", 0) != p.value("x", 0) || q.value("y", 0) != p.value("y", 0) ||
            q.value("depth", 0) >= p.value("depth", 0) || !together(p, q))
          continue;
        if (const json* beneath = symbols(q.value("symbol", ""))) pictured = showsWord(*beneath, symbols, vocab);
      }
      if (!pictured) fault(name + ": shows no picture of a word");
      // Each pair is met from both sides, so two options that differ give two faults, one naming
      // each first. The one reported first belongs to the placement listed earlier.
      for (const auto& q : list) {
        auto [other, otherKind] = optionOf(q);
        // Options of one kind stand side by side; a prompt is no picture's rival.
        if (!other || &q == &p || !together(p, q) || otherKind != kind) continue;
        // Compares the style names each symbol itself draws with on its first frame, as a sorted
        // set: the order of drawing, the shapes and the pictures make no difference, and styles
        // inside placed children are not read.
        if (lookOf(*option) != lookOf(*other))
          fault(name + ": drawn in " + lookOf(*option) + " beside " + q.value("symbol", "") + " in " + lookOf(*other));
      }
    }
  }
  return found;
}

// Runs the check on the real packages with the unit's vocabulary and reports each fault with its
// package's path, going on to the next package instead of stopping at the first fault.
TEST(OptionLooks, NoPackageGivesAnAnswerAway) {
  int seen = 0;
  looks::eachPackage([&](const std::string& path, const json& package) {
    ++seen;
    // The lookup holds a reference to this list and hands out pointers into it, so it must outlive
    // the check; a fresh one for each package keeps their symbols apart.
    std::vector<json> keep;
    for (const auto& f : optionFaults(package, looks::lookupFor(package, keep), looks::unitVocabulary()).faults)
      ADD_FAILURE() << path << ": " << f;
  });
  // With no package visited the loop would report nothing and the test would pass empty.
  EXPECT_GT(seen, 0) << "no package found under the content folder";
}

// The check sees the options of the quizzes, the pretest and the games whose
// pictures were drawn last: a kind it does not know would pass unchecked.
class PackageOptions : public ::testing::TestWithParam<const char*> {};

// Asks only that options are found; their faults are left to the test above. If a behaviour were
// dropped from kOptionKinds, a package whose options all rely on it would fail here, though the
// test above would stay green.
TEST_P(PackageOptions, AreSeenByTheCheck) {
  json package = looks::readJson(looks::kContent / GetParam());
  // A file that is absent or does not parse comes back as a discarded value, not as an exception.
  ASSERT_FALSE(package.is_discarded()) << GetParam();
  std::vector<json> keep;
  Findings found = optionFaults(package, looks::lookupFor(package, keep), looks::unitVocabulary());
  EXPECT_GT(found.options, 0) << GetParam() << ": no option found";
}

INSTANTIATE_TEST_SUITE_P(
    Unit, PackageOptions,
    ::testing::Values("U1/evaluacion1.json", "U1/evaluacion2.json", "U1/evaluacion3.json", "U1/evaluacion4.json",
                      "U1/evaluacion5.json", "U1/evaluacion6.json", "U1/evaluacion7.json", "U1/evaluacion8.json",
                      "PRETEST/first_evaluation_1.json", "U1/L1P8.json", "U1/L4P4.json", "U1/L4P10.json",
                      "U1/L5P10.json", "U1/L4P8.json", "U1/L7P4.json", "U1/L7P5.json"),
    [](const ::testing::TestParamInfo<const char*>& i) {
      // Test names may not hold slashes or dots, so the folder and the extension go:
      // "PRETEST/first_evaluation_1.json" becomes "firstevaluation1". The names must also differ,
      // so two packages with the same file name in different folders would clash.
      std::string n = fs::path(i.param).stem().string();
      n.erase(std::remove_if(n.begin(), n.end(), [](unsigned char c) { return !std::isalnum(c); }), n.end());
      return n;
    });

// One small package and the verdict expected on it. An empty `fault` demands that nothing at all
// is found; otherwise only the first fault is compared, and later ones do not matter.
struct Case {
  const char* name;
  const char* package;  // its symbols; "main" places them
  const char* fault;    // a part of the one fault expected, or "" for none
  bool round = false;   // "main" is a sequence round binding its placements named boton*
};

// The stock the cases place from, written for a vocabulary of just "one" and "two", so "zebra" is
// a picture of no word. Symbols without a behaviour, such as cardOne or wordOne, are options only
// when a round binds them; otherwise they serve as cards. Adding a symbol does not disturb the
// cases unless it has placements of its own, since the check walks those too.
const char* const kSymbols = R"({
  "right": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}]},
  "wrong": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "two", "box": [0,0,9,9]}]},
  "green": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "optionRight"}, {"picture": "one", "box": [0,0,9,9]}]},
  "named": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]},
            {"text": "bien", "box": [0,0,9,9], "style": "card"}]},
  "quietName": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]},
                {"text": "bien 12", "box": [0,0,9,9], "style": "card", "debug": true}]},
  "wordButton": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"text": "One.", "box": [0,0,9,9], "style": "card"}]},
  "bare": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}]},
  "unknownWord": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "zebra", "box": [0,0,9,9]}]},
  "face": {"behaviour": "cardPick.card", "draw": [{"rect": [0,0,10,10], "style": "card", "alpha": 0}]},
  "prompt": {"behaviour": "pairMatch.prompt", "draw": [{"rect": [0,0,10,10], "style": "prompt"}, {"picture": "two", "box": [0,0,9,9]}]},
  "cardOne": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}]},
  "inner": {"draw": [{"text": "pregunta 1", "box": [0,0,9,9], "style": "card"}]},
  "runRight": {"behaviour": "runner.rightAnswer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}]},
  "runWrongPale": {"behaviour": "runner.wrongAnswer", "draw": [{"rect": [0,0,10,10], "style": "optionWrong"}, {"picture": "two", "box": [0,0,9,9]}]},
  "runWrong": {"behaviour": "runner.wrongAnswer", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "two", "box": [0,0,9,9]}]},
  "counting": {"behaviour": "stepClick.number", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]},
               {"text": "one ${frame}", "box": [0,0,9,9], "style": "card"}]},
  "wordOne": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}, {"text": "one", "box": [0,0,9,9], "style": "card"}]},
  "wordTwo": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "two", "box": [0,0,9,9]}, {"text": "Two", "box": [0,0,9,9], "style": "card"}]},
  "wordTwoPale": {"draw": [{"rect": [0,0,10,10], "style": "optionWrong"}, {"picture": "two", "box": [0,0,9,9]}]},
  "captioned": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}, {"text": "boton 1", "box": [0,0,9,9], "style": "card"}]},
  "quizFace": {"behaviour": "kit.answer", "draw": [{"rect": [0,0,10,10], "style": "card", "alpha": 0}]},
  "nested": {"behaviour": "starQuiz.picture", "draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}],
             "placements": [{"symbol": "inner", "x": 0, "y": 0}]}
})";

// Parses the stock anew for each case, so what one case adds to "main" does not reach the next.
json packageOf(const std::string& placements, bool round) {
  json symbols = json::parse(kSymbols);
  symbols["main"] = {{"placements", json::parse(placements)}};
  if (round) {
    // Binds the placements whose name begins with "boton"; rfind from position 0 can match only at
    // the start, and a placement without a name reads as empty and stays out.
    json buttons = json::array();
    for (const auto& p : symbols["main"]["placements"])
      if (p.value("name", "").rfind("boton", 0) == 0) buttons.push_back(p["name"]);
    // Both entries are needed: the check reads the buttons only from a holder with the round's
    // behaviour.
    symbols["main"]["behaviour"] = kSequenceRound;
    symbols["main"]["params"] = {{"buttons", buttons}};
  }
  return {{"symbols", symbols}};
}

class OptionLooksCase : public ::testing::TestWithParam<Case> {};

TEST_P(OptionLooksCase, FindsWhatGivesItAway) {
  const Case& c = GetParam();
  // The lambda keeps just the faults, the form expectFirstFault takes, and drops the count of
  // options.
  looks::expectFirstFault(packageOf(c.package, c.round), [](const json& p, const Symbols& s, const Vocabulary& v) {
    return optionFaults(p, s, v).faults;
  }, c.fault);
}

// The cases come in pairs where a small change turns the verdict: a face over its card at x 5
// passes, and with the card at x 90 it fails. In rightInItsOwnColour, green is placed first and
// draws in optionRight while wrong draws in card, so the first fault names green. In
// frameCounterShown, "one ${frame}" is foreign text, because only end punctuation and capitals are
// evened out before the text is looked up. The last case places the same captioned button as an
// earlier one but without a round, so it holds no option and no fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, OptionLooksCase,
    ::testing::Values(
        Case{"alike", R"([{"symbol": "right", "x": 0, "y": 0}, {"symbol": "wrong", "x": 50, "y": 0}])", ""},
        Case{"rightInItsOwnColour", R"([{"symbol": "green", "x": 0, "y": 0}, {"symbol": "wrong", "x": 50, "y": 0}])",
             "green: drawn in optionRight beside wrong in card"},
        Case{"promptBesidePictures",
             R"([{"symbol": "prompt", "x": 0, "y": 0}, {"symbol": "right", "x": 50, "y": 0}])", ""},
        Case{"apartInTimeMayDiffer",
             R"([{"symbol": "green", "from": 1, "to": 5}, {"symbol": "wrong", "from": 6, "to": 9}])", ""},
        Case{"captionReadsTheAnswer", R"([{"symbol": "named"}])", "named: shows the text \"bien\""},
        Case{"captionForTheDeveloper", R"([{"symbol": "quietName"}])", ""},
        Case{"wordButtonReadsItsWord", R"([{"symbol": "wordButton"}])", ""},
        Case{"noPicture", R"([{"symbol": "bare"}])", "bare: shows no picture of a word"},
        Case{"pictureOfNoWord", R"([{"symbol": "unknownWord"}])", "unknownWord: shows no picture of a word"},
        Case{"clearFaceOverItsCard",
             R"([{"symbol": "cardOne", "x": 5, "y": 5, "depth": -9}, {"symbol": "face", "x": 5, "y": 5, "depth": 3}])", ""},
        Case{"clearFaceOverNothing",
             R"([{"symbol": "cardOne", "x": 90, "y": 5, "depth": -9}, {"symbol": "face", "x": 5, "y": 5, "depth": 3}])",
             "face: shows no picture of a word"},
        Case{"cardOfAnotherFrame",
             R"([{"symbol": "cardOne", "x": 5, "y": 5, "depth": -9, "from": 1, "to": 2},
                 {"symbol": "face", "x": 5, "y": 5, "depth": 3, "from": 3, "to": 4}])",
             "face: shows no picture of a word"},
        Case{"captionInAChild", R"([{"symbol": "nested"}])", "nested: shows the text \"pregunta 1\""},
        Case{"runnerAnswersAlike", R"([{"symbol": "runRight", "x": 0}, {"symbol": "runWrong", "x": 50}])", ""},
        Case{"runnerRightAndWrongAreOneKind", R"([{"symbol": "runRight", "x": 0}, {"symbol": "runWrongPale", "x": 50}])",
             "runRight: drawn in card beside runWrongPale in optionWrong"},
        Case{"frameCounterShown", R"([{"symbol": "counting"}])", "counting: shows the text \"one ${frame}\""},
        Case{"quizPictureOverItsWordCard",
             R"([{"symbol": "cardOne", "x": 62, "y": 400, "depth": 11}, {"symbol": "quizFace", "x": 62, "y": 400, "depth": 12}])", ""},
        Case{"quizPictureOverAnotherPlacesCard",
             R"([{"symbol": "cardOne", "x": 302, "y": 400, "depth": 11}, {"symbol": "quizFace", "x": 62, "y": 400, "depth": 12}])",
             "quizFace: shows no picture of a word"},
        Case{"sequenceButtonsReadTheirWords",
             R"([{"symbol": "wordOne", "name": "boton1", "x": 0}, {"symbol": "wordTwo", "name": "boton2", "x": 145}])", "", true},
        Case{"sequenceButtonCaptioned", R"([{"symbol": "captioned", "name": "boton1"}])", "captioned: shows the text \"boton 1\"",
             true},
        Case{"sequenceButtonInItsOwnLook",
             R"([{"symbol": "wordOne", "name": "boton1", "x": 0}, {"symbol": "wordTwoPale", "name": "boton2", "x": 145}])",
             "wordOne: drawn in card beside wordTwoPale in optionWrong", true},
        Case{"buttonsNoRoundBindsAreNoOptions", R"([{"symbol": "captioned", "name": "boton1"}])", ""}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
