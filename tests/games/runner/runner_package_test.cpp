// The runner packages against what the course states: the course's test
// table, its gates, and the five-question pages' frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>

#include <nlohmann/json.hpp>

#include "tests/games/runner/runner_world.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that is absent or not valid JSON makes parse throw, which fails the calling test.
json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

json sharedClips() { return readJson(fs::path(playertest::realContentDir()) / "shared" / "runner_clips.json"); }
// Each call reads the file again and returns a temporary, so callers must keep the part they need
// by value. A reference into the result would dangle after the statement.
json page(const std::string& tag) { return readJson(fs::path(playertest::realContentDir()) / "U1" / (tag + ".json")); }

// frame -> "coin moneda1" / "crash obstaculo" / both, coin first
std::map<int, std::string> testsOf(const json& course) {
  // The texts are built in the same form as statedCourse, so the two maps compare directly. A
  // frame with both tests, such as 1145, gives "coin moneda2, crash objeto_mc", with the coin
  // first whatever the order of the keys.
  std::map<int, std::string> out;
  for (const json& t : course["params"]["tests"]) {
    std::string what;
    if (t.contains("coin")) what = "coin " + t["coin"].get<std::string>();
    if (t.contains("crash")) what += std::string(what.empty() ? "" : ", ") + "crash " + t["crash"].get<std::string>();
    out[t["frame"].get<int>()] = what;
  }
  return out;
}

// The course's test table as the course states it.
std::map<int, std::string> statedCourse() {
  // Kept apart from the package so that an unintended change to the course data shows up. A
  // deliberate change to the course has to be made here too, in the text form that testsOf builds.
  const std::vector<std::pair<int, const char*>> rows = {
      {55, "crash objeto_mc"},    {68, "coin moneda1"},       {108, "coin moneda2"},      {161, "crash obstaculo"},
      {185, "coin moneda3"},      {226, "coin moneda4"},      {244, "crash obstaculo"},   {346, "coin moneda1"},
      {386, "coin moneda2"},      {394, "crash obstaculo"},   {463, "coin moneda3"},      {476, "crash obstaculo"},
      {504, "coin moneda4"},      {548, "crash objeto_mc"},   {599, "coin moneda1"},      {639, "coin moneda2"},
      {665, "crash obstaculo"},   {716, "coin moneda3"},      {744, "crash obstaculo"},   {758, "coin moneda4"},
      {852, "coin moneda1"},      {858, "crash objeto_mc"},   {892, "coin moneda2"},      {966, "crash obstaculo"},
      {969, "coin moneda3"},      {1010, "coin moneda4"},     {1051, "crash obstaculo"},  {1105, "coin moneda1"},
      {1145, "coin moneda2, crash objeto_mc"},                {1222, "coin moneda3"},     {1263, "coin moneda4"},
      {1279, "crash obstaculo"},  {1358, "coin moneda1"},     {1362, "crash obstaculo"},  {1398, "coin moneda2"},
      {1447, "crash objeto_mc"},  {1475, "coin moneda3"},     {1516, "coin moneda4"},     {1580, "crash obstaculo"},
      {1611, "coin moneda1"},     {1651, "coin moneda2"},     {1666, "crash obstaculo"},  {1728, "coin moneda3"},
      {1747, "crash objeto_mc"}};
  return {rows.begin(), rows.end()};
}

TEST(RunnerCourse, TheTestTableIsTheStatedOne) {
  json course = sharedClips()["symbols"]["fondo_juego_mc_105"];
  EXPECT_EQ(course["frames"], 1817);
  EXPECT_EQ(course["class"], "fondo_juego_mc_105");
  auto tests = testsOf(course);
  EXPECT_EQ(tests, statedCourse());
  // The table has 44 frames but 45 tests, 27 coins and 18 crashes, because 1145 carries one of
  // each and counts in two of these sums.
  int coins = 0, obstaculo = 0, objeto = 0;
  for (const auto& [frame, what] : tests) {
    coins += what.find("coin") != std::string::npos;
    obstaculo += what.find("obstaculo") != std::string::npos;
    objeto += what.find("objeto_mc") != std::string::npos;
  }
  EXPECT_EQ(coins, 27);
  EXPECT_EQ(obstaculo, 12);
  EXPECT_EQ(objeto, 6);
}

// The page goes to a question when the course shows its gate, so a crash must not throw the course
// over one. The range takes in the landing frame: a crash at 1145 lands on 1160 and rules out
// gates from 1146 to 1160. For the gate at 300, the crash before it is at 244 and lands on 259,
// well short.
TEST(RunnerCourse, NoGateCarriesAScriptAndNoCrashCarriesTheCoursePastAGate) {
  auto tests = testsOf(sharedClips()["symbols"]["fondo_juego_mc_105"]);
  json table = page("L4P10")["tables"]["activityTable"];
  for (const json& g : table["gates"]) {
    int gate = g["frame"].get<int>();
    EXPECT_EQ(tests.count(gate), 0u) << gate;
    for (const auto& [frame, what] : tests)
      if (what.find("crash") != std::string::npos) {
        EXPECT_FALSE(gate > frame && gate <= frame + runner::kCrashSkip) << "a crash at " << frame << " skips gate " << gate;
      }
  }
}

// Every tested object stands over the runner on its test frame, and no two
// objects of one name are placed on the same frame.
TEST(RunnerCourse, EachTestedNameIsOneObjectOnItsTestFrame) {
  // Placements are gathered by name as pairs of first and last frame, both inclusive. The first
  // loop shows that spans of one name never overlap, the second that each test finds exactly one
  // of them on its frame.
  json course = sharedClips()["symbols"]["fondo_juego_mc_105"];
  std::map<std::string, std::vector<std::pair<int, int>>> spans;
  for (const json& p : course["placements"]) spans[p["name"].get<std::string>()].push_back({p["from"], p["to"]});
  for (auto& [name, list] : spans) {
    std::sort(list.begin(), list.end());
    // After sorting, comparing neighbours is enough. The comparison is strict because a span still
    // holds its last frame, so the next one may start on the following frame at the earliest.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].second, list[i].first) << name;
  }
  for (const json& t : course["params"]["tests"]) {
    int f = t["frame"];
    for (const char* key : {"coin", "crash"}) {
      if (!t.contains(key)) continue;
      // A coin test names moneda1 to moneda4, but the coins are placed as moneda_mc, so the name
      // in the test is no use for the lookup. Crash tests carry the placed name itself.
      std::string name = std::string(key) == "coin" ? "moneda_mc" : t[key].get<std::string>();
      int on = 0;
      // A name with no placement gives an empty list here, so the sum stays 0 and the check fails.
      for (const auto& [from, to] : spans[name]) on += from <= f && f <= to;
      EXPECT_EQ(on, 1) << name << " at " << f;
    }
  }
}

// Two shifts apply: 34 for the game's steps and labels, 50 for the report and what follows it. The
// gates are compared without a shift because they are frames of the course, which both pages
// share.
TEST(RunnerPages, L5P10IsL4P10ShiftedBy34WithItsReportAndExitBy50) {
  json a = page("L4P10")["tables"], b = page("L5P10")["tables"];
  json ta = a["activityTable"], tb = b["activityTable"];
  EXPECT_EQ(tb["start"].get<int>(), ta["start"].get<int>() + 34);
  EXPECT_EQ(tb["end"].get<int>(), ta["end"].get<int>() + 34);
  EXPECT_EQ(tb["gates"], ta["gates"]);
  // The sizes are checked first because the loop indexes both lists with the same k.
  ASSERT_EQ(tb["questions"].size(), ta["questions"].size());
  for (std::size_t k = 0; k < ta["questions"].size(); ++k)
    for (const char* step : {"setup", "wait", "resume"})
      EXPECT_EQ(tb["questions"][k][step].get<int>(), ta["questions"][k][step].get<int>() + 34) << k << step;
  for (const char* f : {"report", "nextPage", "exit"}) EXPECT_EQ(b["page"][f].get<int>(), a["page"][f].get<int>() + 50) << f;
  json la = page("L4P10")["symbols"]["main"]["labels"], lb = page("L5P10")["symbols"]["main"]["labels"];
  for (auto it = la.begin(); it != la.end(); ++it)
    if (it.key() != "back10") {
      EXPECT_EQ(lb[it.key()].get<int>(), it.value().get<int>() + 34) << it.key();
    }
  // back10 stands on the exit frame, so it moves with the report: 677 + 50 = 727.
  EXPECT_EQ(lb["back10"].get<int>(), 727);
}

TEST(RunnerPages, TheFiveQuestionPagesStandOnTheirStatedFrames) {
  json t = page("L4P10")["tables"];
  EXPECT_EQ(t["page"]["report"], 675);
  EXPECT_EQ(t["page"]["nextPage"], 676);
  EXPECT_EQ(t["page"]["exit"], 677);
  json a = t["activityTable"];
  EXPECT_EQ(a["start"], 493);
  EXPECT_EQ(a["end"], 569);
  // Each row holds setup, wait and resume. A resume step is followed directly by the next setup,
  // as 513 by 514, and the last one, 568, by the end step 569.
  const std::vector<std::vector<int>> steps{{501, 507, 513}, {514, 520, 526}, {527, 533, 539}, {540, 547, 554}, {555, 561, 568}};
  ASSERT_EQ(a["questions"].size(), steps.size());
  for (std::size_t k = 0; k < steps.size(); ++k)
    EXPECT_EQ((std::vector<int>{a["questions"][k]["setup"], a["questions"][k]["wait"], a["questions"][k]["resume"]}), steps[k]);
  json labels = page("L4P10")["symbols"]["main"]["labels"];
  // The label after a wait is the start of its right-answer stretch: bien1 is 507 + 1. For the
  // fifth question that label is fin_plataforma, on 562.
  const std::map<std::string, int> stated{{"p1", 501}, {"bien1", 508}, {"p2", 514}, {"bien2", 521}, {"p3", 527},
                                          {"bien3", 534}, {"p4", 540}, {"bien4", 548}, {"p5", 555},
                                          {"fin_plataforma", 562}, {"p6", 569}, {"back10", 677}};
  for (const auto& [label, frame] : stated) EXPECT_EQ(labels[label], frame) << label;
}

// A table the page's timeline does not hold refuses the load, naming the field.
TEST(RunnerPages, ABadTableRefusesTheLoad) {
  // apply changes the page's tables in one place only, and field is the text the load error must
  // contain to show that this very fault was found.
  struct Fault {
    const char* what;
    std::function<void(json&)> apply;
    const char* field;
  };
  // Each change breaks one rule and leaves the others whole. Setup 515 misses label p2 on 514 and
  // is reported under the gate that names the label; wait 500 comes before setup 501; the added
  // gate uses p6, a label the page does have, so that only the number of gates is wrong.
  const std::vector<Fault> faults = {
      {"a setup step off its label", [](json& t) { t["activityTable"]["questions"][1]["setup"] = 515; }, "gates[1].label"},
      {"a gate label the page lacks", [](json& t) { t["activityTable"]["gates"][5]["label"] = "p7"; }, "gates[5].label"},
      {"a wait before its setup", [](json& t) { t["activityTable"]["questions"][0]["wait"] = 500; }, "questions[0].wait"},
      {"a gate too many", [](json& t) { t["activityTable"]["gates"].push_back({{"frame", 1810}, {"label", "p6"}}); },
       "activityTable.gates"},
      {"gates out of order", [](json& t) { t["activityTable"]["gates"][2]["frame"] = 500; }, "gates[2].frame"},
  };
  for (const Fault& f : faults) {
    // Declared before the world that reads from its directory, so it is destroyed after it.
    playertest::ChangedPackage changed(playertest::realContentDir(), "L4P10", f.apply);
    runnertest::World w(changed.dir());
    EXPECT_FALSE(w.open("U1/L4P10")) << f.what;
    EXPECT_NE(w.lastError.find(f.field), std::string::npos) << f.what << ": " << w.lastError;
  }
}

}  // namespace

namespace {

// What the four runner pages vary, read from the loaded packages.
struct Varies {
  // actAt and starAt need the same length, as the test takes the number of questions from actAt
  // and indexes both with it. The keys of promptRests count questions from 1. An endShift of 0
  // leaves out the checks of the start and report frames.
  const char* tag;
  std::vector<std::string> gateLabels;
  std::vector<int> actAt, starAt;          // per question: the right answer's act frame, its star frame
  std::map<int, int> promptRests;          // question -> the frame its prompt rests on again
  int shift, endShift;                     // the game's frames and the report's against L4P10
};

// Finds a clip of one question by the frame it is first placed on, which is the question's setup
// step, and by its behaviour. The name is only compared when given. The result points into the
// symbol's own list and is null when nothing fits, so callers check it before use.
const rt::Placement* segmentPlacement(const rt::Symbol& main, int setup, const std::string& behaviour,
                                      const std::string& name = {}) {
  for (const rt::Placement& p : main.placements)
    if (p.first == setup && p.symbol->behaviour == behaviour && (name.empty() || p.name == name)) return &p;
  return nullptr;
}

// GoogleTest finds this by the type's namespace and prints the tag for a row; without it the row
// would be printed as raw bytes.
void PrintTo(const Varies& v, std::ostream* os) { *os << v.tag; }

class RunnerVaries : public ::testing::TestWithParam<Varies> {};

TEST_P(RunnerVaries, ThePackageCarriesThePagesOwnValues) {
  const Varies& v = GetParam();
  runnertest::World w;
  // The package is loaded without opening the page, since only its data is read. The references
  // below are reached through r, which has to stay in scope for the whole test.
  rt::LoadResult r = w.loader.loadNow(std::string("U1/") + v.tag);
  ASSERT_TRUE(r) << r.error;
  const rt::Package& pkg = *rt::packageOf(*r.movie);
  const json& t = pkg.tables()["activityTable"];
  const json base = page("L4P10")["tables"];
  std::vector<std::string> labels;
  for (const json& g : t["gates"]) labels.push_back(g["label"]);
  EXPECT_EQ(labels, v.gateLabels);
  const std::size_t n = v.actAt.size();
  ASSERT_EQ(t["questions"].size(), n);
  for (std::size_t k = 0; k < n; ++k) {
    int setup = t["questions"][k]["setup"];
    const rt::Placement* right = segmentPlacement(*pkg.main, setup, "runner.rightAnswer");
    ASSERT_NE(right, nullptr) << k;
    const json& params = *right->symbol->params;
    EXPECT_EQ(params["actAt"], v.actAt[k]) << "question " << k + 1;
    EXPECT_EQ(params["starAt"], v.starAt[k]) << "question " << k + 1;
    // Questions 1 to 5 stand where L4P10's do, moved by the page's shift (L1P8 but for its sixth).
    if (k < 5 && v.gateLabels.back() == "p6") {
      // L1P8 doesn't get here, as its last gate label is p6P8 and not p6.
      EXPECT_EQ(setup, base["activityTable"]["questions"][k]["setup"].get<int>() + v.shift) << k;
    }
  }
  for (const auto& [question, rest] : v.promptRests) {
    int setup = t["questions"][question - 1]["setup"];
    const rt::Placement* prompt = segmentPlacement(*pkg.main, setup, "kit.prompt", "p" + std::to_string(question));
    ASSERT_NE(prompt, nullptr) << question;
    // The prompt's rest frame is stated twice in the package, as the parameter last and as the
    // label normal, and the two must agree.
    EXPECT_EQ((*prompt->symbol->params)["last"], rest) << "prompt " << question;
    EXPECT_EQ(*prompt->symbol->frameOfLabel("normal"), rest) << "prompt " << question;
  }
  if (v.endShift) {
    EXPECT_EQ(t["start"].get<int>(), base["activityTable"]["start"].get<int>() + v.shift);
    for (const char* f : {"report", "nextPage", "exit"})
      EXPECT_EQ(pkg.tables()["page"][f].get<int>(), base["page"][f].get<int>() + v.endShift) << f;
  }
}

const std::vector<std::string> kGates{"p1", "p2", "p3", "p4", "p5", "p6"};

// An act frame of 28 means that the page moves 26 steps after the touch, as the clip starts on
// frame 2. Star frame 2 therefore gives the star with the touch itself, while L1P8's 40 gives it
// only when the page moves.
INSTANTIATE_TEST_SUITE_P(
    Pages, RunnerVaries,
    ::testing::Values(Varies{"L4P10", kGates, {40, 40, 40, 40, 40}, {2, 2, 2, 2, 2}, {{1, 58}, {4, 61}}, 0, 0},
                      Varies{"L5P10", kGates, {40, 40, 40, 40, 40}, {2, 2, 2, 2, 2}, {{1, 58}, {4, 61}}, 34, 50},
                      Varies{"L4P4", kGates, {28, 33, 40, 40, 40}, {2, 2, 2, 2, 2}, {{1, 58}, {4, 33}}, 95, 112},
                      Varies{"L1P8", {"p1P8", "p2P8", "p3P8", "p4P8", "p5P8", "p6P8"}, {40, 40, 40, 40, 40, 40},
                             {40, 40, 40, 40, 40, 40}, {{1, 45}, {2, 60}, {6, 39}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.tag); });

// The extra test is taken out, and the rest must match the stated course exactly. The coin at 1769
// lies beyond the last crash, which lands on 1762, so a crash does not skip it.
TEST(RunnerCourse, L1P8sCourseIsTheSharedOnePlusTheCoinTestAt1769) {
  json own = page("L1P8")["symbols"]["fondo_juego_mc_115"];
  auto tests = testsOf(own);
  auto shared = statedCourse();
  ASSERT_EQ(tests.count(1769), 1u);
  EXPECT_EQ(tests[1769], "coin moneda4");
  tests.erase(1769);
  EXPECT_EQ(tests, shared);
  EXPECT_EQ(own["frames"], 1817);
  EXPECT_EQ(own["class"], "fondo_juego_mc_115");
}

}  // namespace
