// The star quiz's table and package: what L3P4 carries against the page's
// stated frames, and tables that break their form refused naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "games/star_quiz/star_quiz_table.h"
#include "runtime/package.h"
#include "tests/games/star_quiz/star_quiz_world.h"

namespace {

using namespace starquiztest;
using nlohmann::json;

// Collects, in table order, the frame of each row holding a cue of this kind aimed at
// "cabeza.boca". The size test comes before c[1] is read, because a cue may carry no target; a row
// with two matching cues would give its frame twice.
std::vector<int> cueFrames(const json& cues, const std::string& kind) {
  std::vector<int> out;
  for (const auto& row : cues)
    for (const auto& c : row["cues"])
      if (c[0] == kind && c.size() > 1 && c[1] == "cabeza.boca") out.push_back(row["frame"].get<int>());
  return out;
}

TEST(StarQuizPackage, L3P4CarriesTheStatedSheetRowAndLabelsWithinTheirRanges) {
  World w;
  ASSERT_TRUE(w.openQuiz()) << w.lastError;
  const json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "MouthOpen"),
            (std::vector<int>{271, 552, 677, 788, 907, 1026, 1140, 1265, 1374, 1508, 1632, 1777}));
  // There is one more close than opens: 1740 falls between the close at 1662 and the open at 1777,
  // so the two lists can't be compared pair by pair.
  EXPECT_EQ(cueFrames(t["cues"], "MouthClose"),
            (std::vector<int>{292, 587, 699, 818, 937, 1051, 1175, 1285, 1419, 1543, 1662, 1740, 1796}));
  const auto& row = w.page()->row();
  EXPECT_EQ(row.tag() + " " + row.nextTag(), "L3P4 L3P5");
  EXPECT_EQ(row.report, kReport);
  EXPECT_EQ(row.nextPage, 1872);
  EXPECT_EQ(row.exit, 1873);
  EXPECT_EQ(w.root()->frameOfLabel("back4"), 1873);
  EXPECT_EQ(w.game()->table().start, 538);
  EXPECT_EQ(w.game()->table().stops, kStops);
  // Each round's label lies after the previous stop and no later than its question's MouthOpen.
  const std::vector<int> opens{677, 788, 907, 1026, 1140, 1265, 1374, 1508, 1632};
  // kStops counts from zero, so kStops[k - 2] is the stop of round k - 1. For k = 2 the label must
  // lie after 638 and no later than 677.
  for (int k = 2; k <= 10; ++k) {
    // A missing label becomes 0, which fails the check against the previous stop instead of
    // throwing.
    int at = w.root()->frameOfLabel("go" + std::to_string(k)).value_or(0);
    EXPECT_GT(at, kStops[k - 2]) << k;
    EXPECT_LE(at, opens[k - 2]) << k;
  }
  EXPECT_EQ(w.root()->frameOfLabel("final"), kFinal);
  for (const char* name : {"cabeza", "premio_estrella_mc", "casp"}) EXPECT_NE(w.clip(name), nullptr) << name;
  EXPECT_EQ(w.clip("premio_estrella_mc")->totalFrames(), 11);
}

TEST(StarQuizPackage, EachRoundsPicturesStandOnlyInItsStretchAndTheReplaysEndWhereStated) {
  World w;
  ASSERT_TRUE(w.openQuiz()) << w.lastError;
  for (int k = 1; k <= 10; ++k) {
    // A round's stretch opens one frame after the previous stop, so round 2 runs from 639. Round 1
    // has no previous stop and opens one frame after the table's start, 538.
    int from = k == 1 ? 539 : kStops[k - 2] + 1;
    w.root()->gotoAndStop(kStops[k - 1]);
    for (int r = 1; r <= 10; ++r) {
      EXPECT_EQ(w.ofClass(kRight[r - 1]).size(), r == k ? 1u : 0u) << "round " << k << " right " << r;
      EXPECT_EQ(w.ofClass(kWrong[r - 1]).size(), r == k ? 1u : 0u) << "round " << k << " wrong " << r;
    }
    // Checks the edge from both sides: the picture is absent on the frame before the stretch and
    // stands exactly once on its first frame.
    w.root()->gotoAndStop(from - 1);
    EXPECT_TRUE(w.ofClass(kRight[k - 1]).empty()) << k;
    w.root()->gotoAndStop(from);
    EXPECT_EQ(w.ofClass(kRight[k - 1]).size(), 1u) << k;
  }
  // The loop above leaves the page on 1594, and the replay clips are looked up there. Each pair is
  // a round and the frame at which its replay goes back to rest.
  for (auto [k, end] : std::vector<std::pair<int, int>>{{2, 25}, {8, 46}, {10, 40}}) {
    rt::Clip* replay = w.clip("audioP" + std::to_string(k));
    ASSERT_NE(replay, nullptr) << k;
    replay->gotoAndPlay(2);
    // From frame 2, end - 3 steps reach end - 1: for end 25, 22 steps lead to 24. The next step
    // must show frame 1, stopped, not frame 25.
    w.step(end - 3);
    EXPECT_EQ(replay->currentFrame(), end - 1) << k;
    w.step();
    EXPECT_EQ(replay->currentFrame(), 1) << k;
    EXPECT_FALSE(replay->isPlaying()) << k;
  }
}

// One way to spoil the table: edit changes the activityTable in place, and field is the path
// expected after "tables.activityTable" in the error. The text in what also becomes the test's
// name, so it must differ between cases.
struct Broken {
  const char* what;
  std::function<void(json&)> edit;
  const char* field;
};

class StarQuizRefusal : public ::testing::TestWithParam<Broken> {};

// Copies the real page into a content folder of its own with one edit made, so a refusal can be
// put down to that edit.
TEST_P(StarQuizRefusal, ATableBreakingItsFormRefusesTheLoadNamingTheField) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("course-star-quiz-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "U1");
  fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", dir / "shared");
  json pkg = json::parse(std::ifstream(fs::path(PLAYER_CONTENT_DIR) / "U1" / "L3P4.json"));
  GetParam().edit(pkg["tables"]["activityTable"]);
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // world reads it.
  std::ofstream(dir / "U1" / "L3P4.json") << pkg.dump();
  {
    // The inner scope ends the world before its content folder is removed.
    World w{dir.string()};
    EXPECT_FALSE(w.open("U1/L3P4")) << GetParam().what;
    EXPECT_NE(w.lastError.find(std::string("tables.activityTable") + GetParam().field), std::string::npos)
        << GetParam().what << ": " << w.lastError;
  }
  // remove_all deletes the "shared" link itself and does not follow it into the real content.
  fs::remove_all(dir);
}

// The values are picked against the real page: 500 lies before the start at 538, 900 before the
// preceding stop at 987, and "go6" is a real label but lies past 1101, too late for entry 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarQuizRefusal,
    ::testing::Values(
        Broken{"no start", [](json& t) { t.erase("start"); }, ".start"},
        Broken{"a stop before the start", [](json& t) { t["stops"][0] = 500; }, ".stops[0]"},
        Broken{"stops out of order", [](json& t) { t["stops"][4] = 900; }, ".stops[4]"},
        Broken{"a label short", [](json& t) { t["arrayLabels"].erase(3); }, ".arrayLabels"},
        Broken{"a label the page lacks", [](json& t) { t["arrayLabels"][3] = "go33"; }, ".arrayLabels[3]"},
        Broken{"a label outside its round", [](json& t) { t["arrayLabels"][3] = "go6"; }, ".arrayLabels[3]"},
        Broken{"a meter the page lacks", [](json& t) { t["meter"] = "estrellas"; }, ".meter"},
        Broken{"an unknown field", [](json& t) { t["round"] = 1; }, ".round"}),
    [](const auto& info) {
      // gtest takes only letters, digits and underscores in these names, so "no start" becomes
      // "no_start".
      std::string n = info.param.what;
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

}  // namespace
