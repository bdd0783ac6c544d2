// Every package in content/ that carries a cue sheet keeps the form its page
// states; every page package loads with the player's engine and behaviours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "page_world.h"
#include "tests/player/cue_form.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::map<std::string, json> packagesWithSheets() {
  std::map<std::string, json> out;
  for (const auto& e : fs::recursive_directory_iterator(playertest::realContentDir())) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    if (e.path().parent_path().filename() == "shared") continue;
    std::ifstream in(e.path());
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("tables")) continue;
    const json& t = doc["tables"];
    if (t.is_object() && t.contains("cues")) out[fs::relative(e.path(), playertest::realContentDir()).string()] = t;
  }
  return out;
}

TEST(ContentCueSheets, EachKeepsTheFormItsPageStates) {
  auto sheets = packagesWithSheets();
  ASSERT_GE(sheets.size(), 5u);  // at least the sheets of lessons 1 and 2
  std::map<std::string, std::string> byKey;
  for (const auto& [file, tables] : sheets) {
    for (const auto& problem : playertest::checkCueForm(tables)) ADD_FAILURE() << file << ": " << problem;
    if (!tables.contains("cueForm") || !tables["cueForm"].value("unique", false)) continue;
    std::string key = playertest::shiftFreeKey(player::readCueSheet(tables["cues"]));
    auto [it, fresh] = byKey.emplace(key, file);
    EXPECT_TRUE(fresh) << file << " carries the same sheet as " << it->second << " (up to a shift)";
  }
}

TEST(ContentPages, EveryPagePackageLoads) {
  playertest::World w(playertest::realContentDir());
  int pages = 0;
  for (const auto& e : fs::directory_iterator(fs::path(playertest::realContentDir()) / "U1")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || doc.value("kind", "") != player::kPageEngine) continue;
    ++pages;
    rt::LoadResult r = w.loader.loadNow("U1/" + e.path().stem().string());
    EXPECT_TRUE(r) << r.error;
  }
  EXPECT_GE(pages, 12);
}

// The check itself catches faults of the kinds it is there for.
json l1p3() {
  std::ifstream in(fs::path(playertest::realContentDir()) / "U1" / "L1P3.json");
  return json::parse(in)["tables"];
}

TEST(CueFormCheck, FindsBrokenSheets) {
  ASSERT_TRUE(playertest::checkCueForm(l1p3()).empty());
  struct Fault {
    const char* what;
    std::function<void(json&)> apply;
  };
  std::vector<Fault> faults = {
      {"an ArmPlay one frame late", [](json& t) { t["cues"][8]["frame"] = 356; }},
      {"a cue dropped", [](json& t) { t["cues"].erase(t["cues"].begin() + 5); }},
      {"mouth and arm swapped", [](json& t) { std::swap(t["cues"][8]["cues"][0], t["cues"][8]["cues"][1]); }},
      {"a cue on the report frame", [](json& t) { t["cues"].push_back({{"frame", 2252}, {"cues", {{"MouthClose", "casp.cara.boca"}}}}); }},
      {"a Wait", [](json& t) { t["cues"][1]["cues"].push_back({"Wait"}); }},
      {"a turn too long", [](json& t) { t["cues"][2]["frame"] = 91; t["cues"][3]["frame"] = 95; }},
      {"the form stated differently", [](json& t) { t["cueForm"]["byKind"]["ArmPose"] = 7; }},
      {"no stated form", [](json& t) { t.erase("cueForm"); }},
  };
  for (auto& f : faults) {
    json t = l1p3();
    f.apply(t);
    EXPECT_FALSE(playertest::checkCueForm(t).empty()) << f.what;
  }
}

TEST(CueFormCheck, TeacherPairsAndAlternation) {
  json teacher = {{"page", {{"LEX", "L1"}, {"PACTUAL", "P2"}, {"PNEXT", "P3"}, {"number", 2}, {"report", 900},
                            {"withoutScript", 0}, {"nextPage", 901}, {"exit", 902}, {"backLabel", "back2"}}},
                  {"cues", json::parse(R"([{"frame": 10, "cues": [["BodyStop", "profe"], ["MouthClose", "profe.boca"]]},
                                           {"frame": 20, "cues": [["BodyPlay", "profe"], ["MouthOpen", "profe.boca"]]}])")},
                  {"cueForm", {{"teacherPairs", {{"body", "profe"}, {"mouth", "profe.boca"}}}, {"firstCueCloses", true}}}};
  EXPECT_TRUE(playertest::checkCueForm(teacher).empty());
  json bodyOnly = teacher;
  bodyOnly["cues"][1]["cues"].erase(1);
  EXPECT_FALSE(playertest::checkCueForm(bodyOnly).empty());
  json opensFirst = teacher;
  std::swap(opensFirst["cues"][0]["cues"], opensFirst["cues"][1]["cues"]);
  EXPECT_FALSE(playertest::checkCueForm(opensFirst).empty());

  json talker = teacher;
  talker["cues"] = json::parse(R"([{"frame": 3, "cues": [["MouthClose", "casp.cara.boca"]]},
                                   {"frame": 20, "cues": [["MouthOpen", "casp.cara.boca"]]},
                                   {"frame": 40, "cues": [["MouthClose", "casp.cara.boca"]]}])");
  talker["cueForm"] = {{"alternate", {{"mouth", "casp.cara.boca"}}}, {"gaps", {{"mouth", "casp.cara.boca"}, {"min", 12}, {"max", 27}}}};
  EXPECT_TRUE(playertest::checkCueForm(talker).empty());
  json twoOpens = talker;
  twoOpens["cues"][2]["cues"][0][0] = "MouthOpen";
  EXPECT_FALSE(playertest::checkCueForm(twoOpens).empty());
  json longGap = talker;
  longGap["cues"][1]["frame"] = 35;
  EXPECT_FALSE(playertest::checkCueForm(longGap).empty());
}

}  // namespace
