// A page whose clips and activity table disagree on what they share (a
// pair-matching clip's pair, a click-all object's flag, beyond the pairs or
// objects the table counts; a listen-and-repeat word closing another mouth
// than the page's) is refused at load, naming the clip's param and the
// table's field together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "activities/click_all/register.h"
#include "activities/listen_repeat/register.h"
#include "activities/pair_match/register.h"
#include "tests/player/page_world.h"

namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A real page with one change to its package, in a content folder of its own.
class ChangedRealPage {
 public:
  ChangedRealPage(const std::string& tag, const std::function<void(nlohmann::json& doc)>& change)
      : dir_(fs::temp_directory_path() / ("course-agreement-" + std::to_string(std::random_device{}()))), tag_(tag) {
    fs::create_directories(dir_ / "U1");
    fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", dir_ / "shared");
    std::ifstream in(fs::path(PLAYER_CONTENT_DIR) / "U1" / (tag + ".json"));
    nlohmann::json doc = nlohmann::json::parse(in);
    change(doc);
    std::ofstream(file()) << doc.dump();
  }
  ~ChangedRealPage() { fs::remove_all(dir_); }
  std::string dir() const { return dir_.string(); }
  std::string file() const { return (dir_ / "U1" / (tag_ + ".json")).string(); }

 private:
  fs::path dir_;
  std::string tag_;
};

struct Disagreement {
  const char* name;
  const char* tag;
  std::function<void(nlohmann::json& doc)> change;
  const char* clipField;   // the clip's param
  const char* tableField;  // the table's field it disagrees with
};

class ClipAndTable : public ::testing::TestWithParam<Disagreement> {};

TEST_P(ClipAndTable, ARealPageWhoseClipAndTableDisagreeIsRefusedNamingBoth) {
  const Disagreement& d = GetParam();
  ChangedRealPage page(d.tag, d.change);
  playertest::World w(page.dir());
  pair_match::registerKind(w.registry, w.activities, w.ctx);
  click_all::registerKind(w.registry, w.activities, w.ctx);
  listen_repeat::registerKind(w.registry, w.activities, w.ctx);
  EXPECT_FALSE(w.open(std::string("U1/") + d.tag));
  EXPECT_THAT(w.lastError, HasSubstr(page.file() + ": " + d.clipField + ": "));
  EXPECT_THAT(w.lastError, HasSubstr(d.tableField));
}

TEST(ClipAndTable, TheRealPagesAgree) {
  playertest::World w(PLAYER_CONTENT_DIR);
  pair_match::registerKind(w.registry, w.activities, w.ctx);
  click_all::registerKind(w.registry, w.activities, w.ctx);
  listen_repeat::registerKind(w.registry, w.activities, w.ctx);
  for (const char* page : {"U1/L1P9", "U1/L3P9", "U1/L5P3", "U1/L6P1"}) EXPECT_TRUE(w.open(page)) << w.lastError;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ClipAndTable,
    testing::Values(
        // L1P9 has nine pairs; with five, the prompt of pair 6 names a pair the page lacks.
        Disagreement{"PairBeyondThePairs", "L1P9",
                     [](nlohmann::json& d) { d["tables"]["activityTable"]["pairs"] = 5; },
                     "symbols.pregunta6_mc_133.params.pair", "tables.activityTable.pairs"},
        // L3P9 has six objects; with four, the object of flag 5 is one too many.
        Disagreement{"FlagBeyondTheObjects", "L3P9",
                     [](nlohmann::json& d) { d["tables"]["activityTable"]["objects"] = 4; },
                     "symbols.lapiz_mc_18.params.flag",
                     "tables.activityTable.objects"},
        // L5P3's words close cabeza.boca, the mouth its table names.
        Disagreement{"WordClosingAnotherMouth", "L5P3",
                     [](nlohmann::json& d) { d["tables"]["activityTable"]["mouth"] = "casp.cara.boca"; },
                     "symbols.S_67.params.mouth", "tables.activityTable.mouth"}),
    [](const testing::TestParamInfo<Disagreement>& i) { return std::string(i.param.name); });

}  // namespace
