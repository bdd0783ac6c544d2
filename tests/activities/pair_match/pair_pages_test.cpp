// The nine pair pages as packages and as pages played on the test host: the
// last pair carries each to its report, the report waits for the platform
// whatever the child touches, then the page hands over.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/package.h"
#include "runtime/sound.h"
#include "runtime/symbol.h"
#include "runtime/vocabulary.h"
#include "tests/activities/pair_match/pair_world.h"

namespace pairtest {
namespace {

using nlohmann::json;
using playertest::timeAnswer;

// The expected values for one page, shared by the three parameterised tests below. The tests index
// prompts and pictures by k - 1, so both lists need at least as many entries as there are pairs.
struct PageCase {
  const char* tag;
  // demo and report are frames of the page's timeline. withoutScript counts the silent frames
  // between the report and the hand-over: on L2P6 the report is at 639, 640 to 642 run nothing,
  // and 643 hands over.
  int pairs, demo, report, withoutScript;
  const char* nombrePaso;
  const char* next;
  // Ends the key field names of the package; "P6" on L2P6 gives par{K}_aP6 and par{K}_bP6.
  const char* keySuffix;
  // The prompt classes of pairs 1 to N with the frame their word ends on
  // ("" for a prompt of no class of its own), the picture classes, and the
  // clouds that take clicks (class and last frame, by pair).
  std::vector<std::pair<const char*, int>> prompts;
  std::vector<const char*> pictures;
  // A pair with no entry here is not simply left out of the checks: its cloud must then be one
  // that only rests.
  std::map<int, std::pair<const char*, int>> clickableClouds;
};

// GoogleTest finds this by argument-dependent lookup and prints the tag in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.tag; }

const std::vector<const char*> kStandard = {"btn1_mc_108", "btn2_mc_110", "btn3_mc_111", "btn4_mc_112", "btn5_mc_113",
                                            "btn6_mc_114", "btn7_mc_115", "btn8_mc_116", "btn9_mc_117"};
// Copies the first n classes, so n may be at most 9. L3P5 has ten pairs, and L2P6 uses other
// classes, so both spell out their own lists.
std::vector<const char*> standard(int n) { return {kStandard.begin(), kStandard.begin() + n}; }
const std::vector<std::pair<const char*, int>> kFivePairPrompts = {
    {"pregunta1_mc_81", 30}, {"pregunta2_mc_83", 30}, {"pregunta3_mc_84", 30}, {"pregunta4_mc_85", 30}, {"pregunta5_mc_132", 30}};

const std::vector<PageCase>& pages() {
  // The values follow the order of PageCase's fields. The list is built at the first call and
  // lives until the program ends, so the returned reference stays valid.
  static const std::vector<PageCase> all = {
      {"L1P9", 9, 220, 711, 1, "9", "L1P10", "",
       {{"pregunta1_mccopia_127", 37}, {"pregunta2_mc_129", 35}, {"pregunta3_mc_130", 32}, {"pregunta4_mc_131", 34},
        {"pregunta5_mc_132", 30}, {"pregunta6_mc_133", 34}, {"pregunta7_mc_134", 24}, {"pregunta8_mc_135", 29},
        {"pregunta9_mc_136", 31}},
       standard(9), {}},
      {"L3P5", 10, 226, 616, 0, "5", "L3P6", "",
       {{"pregunta1_mc_110", 27}, {"pregunta2_mc_112", 22}, {"pregunta3_mc_113", 28}, {"pregunta4_mc_114", 26},
        {"pregunta5_mc_115", 29}, {"pregunta6_mc_116", 29}, {"pregunta7_mc_117", 42}, {"pregunta8_mc_118", 28},
        {"pregunta9_mc_119", 25}, {"pregunta10_mc_120", 24}},
       {"btn1_mc_108", "btn2_mc_110", "btn3_mc_111", "btn4_mc_112", "btn5_mc_113", "btn6_mc_114", "btn7_mc_115",
        "btn8_mc_97", "btn9_mc_117", "btn10_mc_99"},
       {}},
      {"L4P9", 5, 232, 667, 0, "9", "L4P10", "", kFivePairPrompts, standard(5), {}},
      {"L5P1", 5, 2704, 3126, 0, "1", "L5P2", "", kFivePairPrompts, standard(5), {}},
      {"L2P6", 6, 226, 639, 3, "6", "L2P7", "P6",
       {{"pregunta1_mc_120", 90}, {"pregunta2_mc_121", 90}, {"pregunta3_mc_122", 90}, {"pregunta4_mc_123", 90},
        {"pregunta5_mc_124", 90}, {"pregunta6_mc_125", 90}},
       {"btn1_mc_113", "btn2_mc_115", "btn3_mc_118", "btn4_mc_116", "btn5_mc_119", "btn6_mc_117"},
       {{1, {"S_102", 90}}, {2, {"S_106", 90}}, {3, {"S_107", 90}}, {4, {"S_108", 90}}, {5, {"S_109", 90}},
        {6, {"S_110", 90}}}},
      {"L5P9", 6, 246, 635, 0, "9", "L5P10", "",
       {{"pregunta1_mc_87", 26}, {"pregunta2_mc_88", 28}, {"pregunta3_mc_89", 26}, {"pregunta4_mc_90", 32}, {"", 0},
        {"pregunta6_mc_92", 30}},
       standard(6), {{3, {"S_75", 12}}}},
      {"L6P5", 6, 254, 647, 0, "5", "L6P6", "",
       {{"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}},
       standard(6),
       {{1, {"S_112", 30}}, {2, {"S_116", 27}}, {3, {"S_117", 31}}, {4, {"S_118", 30}}, {5, {"S_119", 30}},
        {6, {"S_120", 30}}}},
      {"L7P1", 6, 1706, 2116, 0, "1", "L7P2", "",
       {{"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}, standard(6), {{1, {"S_269", 20}}}},
      {"L7P9", 6, 231, 631, 0, "9", "L7P10", "",
       {{"pregunta1_mc_73", 50}, {"pregunta2_mc_77", 45}, {"pregunta3_mc_78", 55}, {"pregunta4_mc_79", 62},
        {"pregunta5_mc_80", 46}, {"pregunta6_mc_81", 64}},
       standard(6), {}},
  };
  return all;
}

class PairPages : public ::testing::TestWithParam<PageCase> {};

// Scans the main timeline's placements and takes the first one with this name. The pointer is
// borrowed from the package, and null means that no such name is placed.
const rt::Symbol* placedSymbol(const rt::Package& pkg, const std::string& name) {
  for (const auto& p : pkg.main->placements)
    if (p.name == name) return p.symbol.get();
  return nullptr;
}

TEST_P(PairPages, ThePackageCarriesThePagesPairsFramesAndClasses) {
  const PageCase& c = GetParam();
  PairWorld w;
  rt::LoadResult r = w.loader.loadNow(std::string("U1/") + c.tag);
  ASSERT_TRUE(r) << r.error;
  // pkg is reached through the movie that r holds, so r has to stay in scope for as long as pkg is
  // read.
  const rt::Package& pkg = *rt::packageOf(*r.movie);
  const json& t = pkg.tables();
  EXPECT_EQ(t["page"]["report"], c.report);
  // The hand-over frame follows the last silent frame: 711 + 1 + 1 = 713 on L1P9, and 616 + 0 + 1
  // = 617 on L3P5.
  EXPECT_EQ(t["page"]["nextPage"], c.report + c.withoutScript + 1);
  EXPECT_EQ(t["activity"], "pairMatch");
  const json& a = t["activityTable"];
  EXPECT_EQ(a["pairs"], c.pairs);
  EXPECT_EQ(a["demo"], c.demo);
  // {K} is literal text in the table, a pattern still to be filled in, so the comparison is with
  // the unfilled pattern.
  EXPECT_EQ(a["keyFields"]["prompt"], std::string("par{K}_a") + c.keySuffix);
  EXPECT_EQ(a["keyFields"]["picture"], std::string("par{K}_b") + c.keySuffix);
  // The demo: prompt 1 from "in" at D, cloud 1 from its frame 2 at D + 76.
  std::map<int, json> rows;
  for (const json& row : t["cues"]) rows[row["frame"].get<int>()] = row["cues"];
  // Indexing a frame that has no row inserts a null value, so a missing cue fails the comparison
  // instead of throwing.
  EXPECT_EQ(rows[c.demo], json::parse(R"([["ClipStart", "pregunta1", "in"]])"));
  EXPECT_EQ(rows[c.demo + 76], json::parse(R"([["ClipStart", "nube1", 2]])"));
  for (int k = 1; k <= c.pairs; ++k) {
    SCOPED_TRACE(k);
    const auto& [promptClass, last] = c.prompts[static_cast<std::size_t>(k - 1)];
    const rt::Symbol* prompt = placedSymbol(pkg, "pregunta" + std::to_string(k));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->behaviour, pair_match::kPromptClip);
    EXPECT_EQ((*prompt->params)["pair"], k);
    // An empty class name leaves the class and last frame unchecked; the behaviour and pair number
    // above are checked for every prompt.
    if (*promptClass) {
      EXPECT_EQ(prompt->id, promptClass);
      EXPECT_EQ((*prompt->params)["last"], last);
    }
    const rt::Symbol* picture = placedSymbol(pkg, "btn" + std::to_string(k) + "_mc");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->id, c.pictures[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(picture->behaviour, pair_match::kPictureClip);
    EXPECT_EQ((*picture->params)["pair"], k);
    const rt::Symbol* cloud = placedSymbol(pkg, "nube" + std::to_string(k));
    ASSERT_NE(cloud, nullptr);
    auto clickable = c.clickableClouds.find(k);
    if (clickable == c.clickableClouds.end()) {
      // This catches a cloud that takes clicks although the case does not list it.
      EXPECT_EQ(cloud->behaviour, "kit.rest");
    } else {
      EXPECT_EQ(cloud->id, clickable->second.first);
      EXPECT_EQ(cloud->behaviour, pair_match::kCloudClip);
      EXPECT_EQ((*cloud->params)["last"], clickable->second.second);
    }
  }
  EXPECT_NE(placedSymbol(pkg, "audio_nok_mc"), nullptr);
  // Together with the loop above, this pins the number of pairs: prompt N is placed and prompt N +
  // 1 is not.
  EXPECT_EQ(placedSymbol(pkg, "pregunta" + std::to_string(c.pairs + 1)), nullptr);
}

// The page as the child plays it: the click of the last pair plays the page on
// from its stop to the report frame; the report waits for the platform; the
// frames without script run nothing; then the hand-over.
TEST_P(PairPages, TheLastPairCarriesThePageToItsReportAndTheHandOver) {
  const PageCase& c = GetParam();
  PairWorld w;
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag)) << w.lastError;
  int stop = c.demo + 214;
  ASSERT_TRUE(w.stepTo(stop));
  // Ten further steps tell a page that stands at its stop from one that merely passes through the
  // frame.
  w.step(10);
  ASSERT_EQ(w.frame(), stop);
  ASSERT_TRUE(w.prompt(1));
  ASSERT_TRUE(w.picture(2));  // a wrong pair first
  // Works from the last pair down to the first, picture before prompt, so the click that completes
  // the page is the one on prompt 1. The touch test below goes the other way round, in both
  // respects.
  for (int k = c.pairs; k >= 1; --k) ASSERT_TRUE(w.picture(k) && w.prompt(k)) << k;
  EXPECT_TRUE(w.root()->isPlaying()) << "the last pair's click plays the page on";
  int frames = 0;
  // The limit ends the loop if the page stops short of its report. The longest way here is L1P9's,
  // from 434 to 711, which is 277 steps.
  while (w.frame() != c.report && frames < 1000) {
    w.step();
    ++frames;
  }
  // An exact count shows that nothing held or skipped the page on the way; L5P1 takes 3126 - 2918
  // = 208 steps.
  EXPECT_EQ(frames, c.report - stop);
  EXPECT_FALSE(w.root()->isPlaying());
  // The wrong pair and the earlier pairs sent nothing; arriving at the report made the only
  // request.
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.last().body.find(std::string("<nombre_paso xsi:type=\"xsd:string\">") + c.nombrePaso + "</nombre_paso>"),
            std::string::npos);
  w.step(30);
  EXPECT_EQ(w.frame(), c.report) << "the report waits for the platform";
  w.answer(0, timeAnswer("1"));
  w.step();  // the answer's handler plays the page on
  // The step that handles the answer only sets the page playing. The frame moves from the next
  // step on, which is why the loop below starts at report + 1.
  EXPECT_EQ(w.frame(), c.report);
  EXPECT_TRUE(w.root()->isPlaying());
  for (int f = 1; f <= c.withoutScript; ++f) {
    w.step();
    EXPECT_EQ(w.frame(), c.report + f);
    EXPECT_TRUE(w.host.calls.empty()) << "frame " << w.frame() << " runs nothing";
  }
  // This step lands on the hand-over frame, for instance 713 on L1P9 after the silent 712.
  w.step();
  // Only the first two calls are compared, and later ones are allowed. With fewer than two, the
  // whole list is compared, so the failure shows what was called and nothing is read past the end.
  EXPECT_EQ(w.host.calls.size() >= 2 ? std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + 2)
                                     : w.host.calls,
            (std::vector<std::string>{std::string("avancePaginas ") + c.tag, std::string("goMovie ") + c.next}));
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1");
}

// The words of each page's pairs, 1 to N, as the vocabulary names them.
const std::map<std::string, std::vector<const char*>> kPairWords = {
    {"L1P9", {"hello", "goodbye", "good_morning", "good_afternoon", "good_night", "how_are_you", "thank_you", "please",
              "nice_to_meet_you"}},
    {"L3P5", {"book", "pencil", "ruler", "eraser", "notebook", "scissors", "crayon", "desk", "chair", "schoolbag"}},
    {"L4P9", {"one", "two", "three", "four", "five"}},
    {"L5P1", {"board", "door", "table", "chair", "desk"}},
    {"L2P6", {"ana", "sam", "timmy", "ammy", "teacher", "friend"}},
    {"L5P9", {"red", "blue", "green", "yellow", "orange", "purple"}},
    {"L6P5", {"six", "seven", "eight", "nine", "ten", "one"}},
    {"L7P1", {"dog", "cat", "bird", "fish", "rabbit", "duck"}},
    {"L7P9", {"stand_up", "sit_down", "open_your_book", "close_your_book", "raise_your_hand", "listen"}},
};

// What the sound service started since the log was cleared, by what each says.
std::vector<std::string> heard(const rt::RecordingAudio& audio) {
  std::vector<std::string> out;
  for (const auto& e : audio.log())
    if (e.kind == rt::RecordingAudio::Entry::Play)
      for (const auto& line : e.says) out.push_back(line);
  return out;
}

// A prompt touched says its own pair's word, at every touch: twice touched,
// twice said, the second touch cutting the first short; nothing else is said.
TEST_P(PairPages, EveryTouchOfAPromptSaysItsPairsWord) {
  const PageCase& c = GetParam();
  auto vocabulary = rt::Vocabulary::load(playertest::realContentDir());
  const auto& words = kPairWords.at(c.tag);
  ASSERT_EQ(words.size(), static_cast<std::size_t>(c.pairs));
  PairWorld w;
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag)) << w.lastError;
  ASSERT_TRUE(w.stepTo(c.demo + 214));
  w.step(120);  // the demo's word and the narration are over
  for (int k = 1; k <= c.pairs; ++k) {
    SCOPED_TRACE(k);
    const rt::Word* word = vocabulary->find(words[static_cast<std::size_t>(k - 1)]);
    ASSERT_NE(word, nullptr);
    w.audio.clearLog();
    ASSERT_TRUE(w.prompt(k));
    w.step(3);
    ASSERT_TRUE(w.prompt(k));
    w.step(60);
    EXPECT_EQ(heard(w.audio), (std::vector<std::string>{word->english, word->english}));
  }
}

// A made pair's cloud, clickable or plain, stays lit once it has played.
TEST_P(PairPages, AMadePairsCloudKeepsItsLitLook) {
  const PageCase& c = GetParam();
  PairWorld w;
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag)) << w.lastError;
  ASSERT_TRUE(w.stepTo(c.demo + 214));
  for (int k = 1; k < c.pairs; ++k) {
    ASSERT_TRUE(w.pair(k));
    w.step(100);
    rt::Clip* cloud = w.clip("nube" + std::to_string(k));
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->isPlaying()) << k;
    EXPECT_EQ(cloud->currentFrame(), cloud->totalFrames()) << "cloud " << k << " fell back to its unlit look";
  }
}

// While the report waits for the platform's answer, a touch on a prompt, a
// picture or a cloud leaves it waiting; the answer then hands over once.
TEST_P(PairPages, TouchesAtTheReportFrameWaitForThePlatformsAnswer) {
  const PageCase& c = GetParam();
  PairWorld w;
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag)) << w.lastError;
  ASSERT_TRUE(w.stepTo(c.demo + 214));
  for (int k = 1; k <= c.pairs; ++k) ASSERT_TRUE(w.pair(k));
  ASSERT_TRUE(w.stepTo(c.report));
  // Each round makes a right pair again (2 and 2), then a wrong one (3 and 4), then touches a
  // cloud. Every page has at least five pairs, so these clips exist on all nine.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(w.prompt(2));
    ASSERT_TRUE(w.picture(2));
    ASSERT_TRUE(w.prompt(3));
    ASSERT_TRUE(w.picture(4));
    ASSERT_TRUE(w.cloud(1));
    // Calls the pair check directly while all pairs are made, the state that plays the page on at
    // the stop; at the report it must not.
    w.root()->callMethod("validar");
    w.step(5);
  }
  EXPECT_EQ(w.frame(), c.report);
  EXPECT_TRUE(w.host.calls.empty());
  EXPECT_FALSE(w.startedFromIn("audio_nok_mc"));
  w.answer(0, timeAnswer("3"));
  // One step handles the answer, withoutScript steps pass the silent frames, one reaches the
  // hand-over, and one more would show a second hand-over. On L2P6 that makes 1 + 3 + 1 + 1 = 6.
  w.step(c.withoutScript + 3);
  int handOvers = 0;
  // rfind with position 0 tests for a prefix, and each match adds 1 to the count.
  for (const std::string& call : w.host.calls) handOvers += call.rfind("goMovie", 0) == 0;
  EXPECT_EQ(handOvers, 1);
  EXPECT_EQ(w.http.requests().size(), 1u);
}

// The tags serve as test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Nine, PairPages, ::testing::ValuesIn(pages()),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.tag); });

// The teacher's sheet and the demo run each cue once, on its frame.
TEST(PairPage, TheNarratedPagesCuesRunOnceEachOnTheirFrames) {
  PairWorld w;
  ASSERT_TRUE(w.open("U1/L5P1")) << w.lastError;
  std::vector<std::pair<int, player::Cue>> seen;
  // Set before the first step, so that the cues of the frames played from here on are recorded.
  w.page()->cues().observer = [&](int frame, const player::Cue& cue) { seen.emplace_back(frame, cue); };
  // 2918 is L5P1's stop frame, its demo at 2704 plus 214.
  ASSERT_TRUE(w.stepTo(2918));
  std::vector<std::pair<int, player::Cue>> sheet;
  for (const auto& f : w.page()->cues().sheet().frames)
    for (const auto& cue : f.cues) sheet.emplace_back(f.frame, cue);
  // The comparison covers frame, cue and order at once, so a cue that is skipped, repeated or run
  // on another frame fails it.
  EXPECT_EQ(seen, sheet);
  // Without a fixed count, an empty sheet would match an empty record and the comparison above
  // would pass.
  EXPECT_EQ(sheet.size(), 58u);
  EXPECT_EQ(w.clip("profe.boca")->currentFrame(), 1) << "the last teacher cue closed the mouth";
}

}  // namespace
}  // namespace pairtest
