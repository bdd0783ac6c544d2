// What a child is told to listen to says something: a pair page's prompt, a
// question's replay, a listen-and-repeat word and the card game's speaker each
// carry a sound with words, and a pair's prompt says the word of its own pair's
// picture, never another's.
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

// The clips that speak, by behaviour; the card game's speaker by its name.
const std::map<std::string, std::string> kSpeakingKinds = {
    {"pairMatch.prompt", "prompt"}, {"starQuiz.replay", "replay"}, {"listenRepeat.word", "word"}};
// The speaker is known by the name of its placement, because its behaviour is not one of the
// speaking kinds above.
const char* const kSpeakerName = "parlante";

// The package's sounds with those of the shared files it uses.
json soundsOf(const json& package) {
  json all = package.value("sounds", json::object());
  for (const auto& use : package.value("uses", json::array()))
    if (use.is_string()) {
      // A shared file that is missing or malformed parses to a discarded value, on which value()
      // throws, so the test fails instead of going on without those sounds.
      const json shared = looks::readJson(looks::kContent / "shared" / (use.get<std::string>() + ".json"));
      // items() only refers to the object it walks, so the result of value() needs a name that
      // lives as long as the loop.
      const json sounds = shared.value("sounds", json::object());
      for (const auto& [id, s] : sounds.items()) all[id] = s;
    }
  return all;
}

// The lines a symbol's own sounds say.
std::vector<std::string> linesOf(const json& symbol, const json& sounds) {
  // Looks up each sound id of the symbol in the table and collects its "says", which may be one
  // text or a list of texts. Sounds of placed children are not followed.
  std::vector<std::string> out;
  for (const auto& fs : symbol.value("sounds", json::array())) {
    const std::string id = fs.value("id", "");
    // On a const json, operator[] with an absent key is undefined, so contains() has to come
    // first.
    if (!sounds.contains(id) || !sounds[id].is_object()) continue;
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the loop body.
    const json& says = sounds[id].value("says", json());
    if (says.is_string()) out.push_back(says.get<std::string>());
    if (says.is_array())
      for (const auto& l : says)
        if (l.is_string()) out.push_back(l.get<std::string>());
  }
  // A line of nothing but blanks is dropped, so a clip whose only line is " " counts as silent for
  // the caller.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](const std::string& l) { return l.find_first_not_of(" \t\n") == std::string::npos; }),
            out.end());
  return out;
}

struct Findings {
  std::vector<std::string> faults;
  // Lets the tests prove that the check found clips at all: an empty fault list alone could also
  // mean that none was recognised.
  int clips = 0;  // speaking clips seen
};

// Goes through what "main" places, picks out the speaking clips and records a fault for each
// silent one. A prompt's lines are then held to the word its pair's picture shows.
Findings spokenFaults(const json& package, const json& sounds, const Symbols& symbols, const Vocabulary& vocab) {
  Findings found;
  const json main = package.value("symbols", json::object()).value("main", json::object());
  const json placements = main.value("placements", json::array());
  // The word a pair's picture shows: that of the card laid beneath it.
  auto pairWord = [&](int pair) -> std::string {
    // A pair's picture is found by its placement name: pair 1 is "btn1_mc". The picture itself may
    // be clear, so the word is read from another placement at the same spot.
    const std::string name = "btn" + std::to_string(pair) + "_mc";
    for (const auto& p : placements) {
      if (p.value("name", "") != name) continue;
      for (const auto& q : placements) {
        // The address tells the picture's own placement from the others, which works because both
        // loops walk the same array. A missing coordinate counts as 0, and the int default makes
        // the comparison one of whole numbers.
        if (&q == &p || q.value("x", 0) != p.value("x", 0) || q.value("y", 0) != p.value("y", 0)) continue;
        if (const json* s = symbols(q.value("symbol", ""))) {
          auto words = looks::wordsShown(*s, symbols, vocab);
          // Only a symbol showing exactly one word decides; others at the spot are passed over. In
          // the fixture below, btn1_mc stands at 0,300 and so does cardOne, which gives "one".
          if (words.size() == 1) return *words.begin();
        }
      }
    }
    return "";
  };
  // A clip placed several times under the same name and symbol is checked and counted once.
  std::set<std::string> seen;
  for (const auto& p : placements) {
    const std::string cls = p.value("symbol", "");
    const json* s = symbols(cls);
    // A placement whose symbol is in neither the package nor its shared files is passed over.
    if (!s) continue;
    auto kind = kSpeakingKinds.find(s->value("behaviour", ""));
    // The behaviour decides first, and the name is looked at only when the behaviour is no
    // speaking kind. An empty result means the clip need not say anything.
    std::string what = kind != kSpeakingKinds.end() ? kind->second : p.value("name", "") == kSpeakerName ? "speaker" : "";
    if (what.empty()) continue;
    // Serves as the key for `seen` and as the start of each message: "pregunta1 (promptOne)" for a
    // named placement, "promptOne" for one without a name.
    const std::string clip = p.value("name", "") + (p.contains("name") ? " (" + cls + ")" : cls);
    if (!seen.insert(clip).second) continue;
    ++found.clips;
    auto lines = linesOf(*s, sounds);
    if (lines.empty()) {
      // A silent clip gets this one fault; the comparison with its pair's word is skipped.
      found.faults.push_back(clip + ": a " + what + " clip that says nothing");
      continue;
    }
    // Replays, words and speakers need only say something. Only a prompt has a pair to be compared
    // with.
    if (what != "prompt") continue;
    // A prompt without a pair number gets 0 and looks for "btn0_mc".
    const int pair = s->value("params", json::object()).value("pair", 0);
    const std::string word = pairWord(pair);
    if (word.empty()) {
      // With no single word to compare with, the prompt counts as a fault rather than passing
      // unchecked.
      found.faults.push_back(clip + ": pair " + std::to_string(pair) + "'s picture shows no one word");
      continue;
    }
    for (const auto& line : lines) {
      // The line as a whole must read as the word: "One." is found as "one", but a sentence around
      // the word gives null and is a fault.
      const std::string* said = vocab.wordOf(line);
      if (!said || *said != word)
        found.faults.push_back(clip + ": says \"" + line + "\" where its pair's word is " + word);
    }
  }
  return found;
}

TEST(SpokenClips, EveryClipThatSpeaksSaysItsWord) {
  int seen = 0;
  looks::eachPackage([&](const std::string& path, const json& package) {
    // The lookup returned by lookupFor refers to `keep` and hands out pointers into it, so `keep`
    // must outlive the call to spokenFaults.
    std::vector<json> keep;
    Findings f = spokenFaults(package, soundsOf(package), looks::lookupFor(package, keep), looks::unitVocabulary());
    seen += f.clips;
    for (const auto& fault : f.faults) ADD_FAILURE() << path << ": " << fault;
  });
  // Guards against a renamed behaviour or an empty folder, where the loop would pass with nothing
  // checked.
  EXPECT_GT(seen, 0) << "no speaking clip found under the content folder";
}

// The check sees the speaking clips of every kind it knows: a page whose clips
// it missed would pass unchecked.
class PackageSpeakers : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(PackageSpeakers, AreSeenByTheCheck) {
  const auto& [file, clips] = GetParam();
  json package = looks::readJson(looks::kContent / file);
  // Stops before soundsOf, where value() would throw on a file that could not be parsed.
  ASSERT_FALSE(package.is_discarded()) << file;
  std::vector<json> keep;
  Findings f = spokenFaults(package, soundsOf(package), looks::lookupFor(package, keep), looks::unitVocabulary());
  // The count is exact, so adding or removing a speaking clip on one of these pages means changing
  // its number in the list below.
  EXPECT_EQ(f.clips, clips) << file;
}

INSTANTIATE_TEST_SUITE_P(
    Unit, PackageSpeakers,
    ::testing::Values(std::make_pair("U1/L1P9.json", 10), std::make_pair("U1/L4P9.json", 5),
                      std::make_pair("U1/L5P1.json", 5), std::make_pair("U1/L3P4.json", 10),
                      std::make_pair("U1/L3P10.json", 6), std::make_pair("U1/L5P3.json", 10),
                      std::make_pair("U1/L6P1.json", 10)),
    [](const ::testing::TestParamInfo<std::pair<const char*, int>>& i) {
      // Test names may hold no slash or dot, so "U1/L1P9.json" becomes "L1P9". The names must also
      // differ, so two listed files cannot share a stem.
      return fs::path(i.param.first).stem().string();
    });

struct Case {
  const char* name;
  // Placement objects separated by commas, without brackets; the test appends them to the two
  // pairs of `kPairs`.
  const char* placements;  // what "main" places
  const char* fault;       // a part of the one fault expected, or "" for none
};

// The pictures are drawn with alpha 0 and hold no word, so a pair's word can come only from the
// card beneath. silentPrompt has no sound at all, while mutePrompt has one without words; both
// must be found silent.
const char* const kSymbols = R"({
  "cardOne": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "one", "box": [0,0,9,9]}]},
  "cardTwo": {"draw": [{"rect": [0,0,10,10], "style": "card"}, {"picture": "two", "box": [0,0,9,9]}]},
  "picture1": {"behaviour": "pairMatch.picture", "params": {"pair": 1}, "draw": [{"rect": [0,0,10,10], "style": "p", "alpha": 0}]},
  "picture2": {"behaviour": "pairMatch.picture", "params": {"pair": 2}, "draw": [{"rect": [0,0,10,10], "style": "p", "alpha": 0}]},
  "promptOne": {"behaviour": "pairMatch.prompt", "params": {"pair": 1, "last": 20}, "sounds": [{"frame": 2, "id": "one"}]},
  "promptTwo": {"behaviour": "pairMatch.prompt", "params": {"pair": 2, "last": 20}, "sounds": [{"frame": 2, "id": "two"}]},
  "promptTwoOnPairOne": {"behaviour": "pairMatch.prompt", "params": {"pair": 1, "last": 20}, "sounds": [{"frame": 2, "id": "two"}]},
  "silentPrompt": {"behaviour": "pairMatch.prompt", "params": {"pair": 1, "last": 20}},
  "mutePrompt": {"behaviour": "pairMatch.prompt", "params": {"pair": 1, "last": 20}, "sounds": [{"frame": 2, "id": "mute"}]},
  "replay": {"behaviour": "starQuiz.replay", "params": {"end": 20}, "sounds": [{"frame": 2, "id": "question"}]},
  "silentReplay": {"behaviour": "starQuiz.replay", "params": {"end": 20}},
  "word": {"behaviour": "listenRepeat.word", "params": {"last": 20}, "sounds": [{"frame": 2, "id": "one"}]},
  "silentWord": {"behaviour": "listenRepeat.word", "params": {"last": 20}, "sounds": [{"frame": 2, "id": "mute"}]},
  "speaker": {"behaviour": "kit.rest", "params": {"frames": [1]}, "sounds": [{"frame": 2, "id": "one"}]},
  "silentSpeaker": {"behaviour": "kit.rest", "params": {"frames": [1]}}
})";

// "question" reads as no vocabulary word, which shows that a replay is not held to one. "mute" has
// a length but no "says".
const char* const kSounds = R"({
  "one": {"ms": 800, "says": "One."}, "two": {"ms": 800, "says": "Two."},
  "question": {"ms": 900, "says": "Where is the one?"}, "mute": {"ms": 800}
})";

// Pairs 1 and 2: each picture over the card of its word.
const char* const kPairs = R"({"symbol": "cardOne", "x": 0, "y": 300}, {"symbol": "picture1", "name": "btn1_mc", "x": 0, "y": 300},
  {"symbol": "cardTwo", "x": 90, "y": 300}, {"symbol": "picture2", "name": "btn2_mc", "x": 90, "y": 300})";

class SpokenClipsCase : public ::testing::TestWithParam<Case> {};

TEST_P(SpokenClipsCase, FindsWhatIsSilentOrSaysAnotherWord) {
  const Case& c = GetParam();
  json symbols = json::parse(kSymbols);
  // The comma is added only when a case places something, since JSON allows none before the
  // closing bracket.
  std::string list = std::string("[") + kPairs + (*c.placements ? ", " : "") + c.placements + "]";
  symbols["main"] = {{"placements", json::parse(list)}};
  json package = {{"symbols", symbols}, {"sounds", json::parse(kSounds)}};
  // expectFirstFault supplies a vocabulary of "one" and "two" and looks symbols up in this package
  // alone, so no content file is read.
  looks::expectFirstFault(package, [&](const json& p, const Symbols& s, const Vocabulary& v) {
    return spokenFaults(p, p["sounds"], s, v).faults;
  }, c.fault);
}

// A fault text needs to be only a part of the first fault found, and "" demands none. The last
// case places the silent speaker symbol as "audio" instead of "parlante", so it is no speaking
// clip and its silence is accepted.
INSTANTIATE_TEST_SUITE_P(
    Faults, SpokenClipsCase,
    ::testing::Values(
        Case{"promptsSayTheirPairsWords",
             R"({"symbol": "promptOne", "name": "pregunta1"}, {"symbol": "promptTwo", "name": "pregunta2"})", ""},
        Case{"aSecondPromptOfAPair", R"({"symbol": "promptOne", "name": "pregunta1"}, {"symbol": "promptOne", "x": 5})",
             ""},
        Case{"promptSaysAnotherPairsWord", R"({"symbol": "promptTwoOnPairOne", "name": "pregunta1"})",
             "pregunta1 (promptTwoOnPairOne): says \"Two.\" where its pair's word is one"},
        Case{"silentPrompt", R"({"symbol": "silentPrompt", "name": "pregunta1"})",
             "pregunta1 (silentPrompt): a prompt clip that says nothing"},
        Case{"promptWhoseSoundHasNoWords", R"({"symbol": "mutePrompt", "name": "pregunta1"})",
             "pregunta1 (mutePrompt): a prompt clip that says nothing"},
        Case{"replaySaysTheQuestion", R"({"symbol": "replay", "name": "audioP1"})", ""},
        Case{"silentReplay", R"({"symbol": "silentReplay", "name": "audioP1"})",
             "audioP1 (silentReplay): a replay clip that says nothing"},
        Case{"wordSaysItsWord", R"({"symbol": "word", "name": "audio01"})", ""},
        Case{"silentWord", R"({"symbol": "silentWord", "name": "audio01"})",
             "audio01 (silentWord): a word clip that says nothing"},
        Case{"speakerSaysTheWord", R"({"symbol": "speaker", "name": "parlante"})", ""},
        Case{"silentSpeaker", R"({"symbol": "silentSpeaker", "name": "parlante"})",
             "parlante (silentSpeaker): a speaker clip that says nothing"},
        Case{"silentClipOfNoSpeakingKind", R"({"symbol": "silentSpeaker", "name": "audio"})", ""}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
