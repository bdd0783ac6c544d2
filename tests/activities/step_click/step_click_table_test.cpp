// Step-click tables the kind refuses, naming the field.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "tests/activities/step_click/step_click_world.h"

namespace {

using nlohmann::json;

// Each row damages the JSON of one real page in a single way, then opens that page in a world with
// the step-click and click-all kinds registered. The open must fail, and the error it leaves must
// contain the path of the offending field. The loop builds a new package and a new world for each
// row.
struct Refusal {
  const char* what;
  const char* tag;
  std::function<void(json&)> change;
  const char* field;
};

TEST(StepClickTable, ATableBreakingItsFormRefusesTheLoadNamingTheField) {
  const std::vector<Refusal> cases = {
      {"no run", "L7P5", [](json& t) { t["activityTable"].erase("run"); }, "activityTable.run"},
      {"a run reaching the report", "L7P5", [](json& t) { t["activityTable"]["run"]["to"] = 374; }, "activityTable.run.to"},
      {"a run ending before it begins", "L7P5", [](json& t) { t["activityTable"]["run"]["to"] = 200; }, "activityTable.run.to"},
      {"a run frame that plays on", "L7P5", [](json& t) { t["activityTable"]["playOn"][0] = 283; }, "activityTable.playOn[0]"},
      {"a companion the page does not place", "L7P4", [](json& t) { t["activityTable"]["companion"] = "rosa"; },
       "activityTable.companion"},
      {"a companion of another kind", "L7P4", [](json& t) { t["activityTable"]["companion"] = "boton"; },
       "activityTable.companion"},
      {"a companion without its follower", "L7P4", [](json& t) { t["activityTable"].erase("follower"); },
       "activityTable.follower"},
      {"an unknown key", "L7P4", [](json& t) { t["activityTable"]["speed"] = 2; }, "activityTable"},
  };
  for (const auto& c : cases) {
    // Declared before the world so that it is destroyed after it, as the world is given this
    // package's directory.
    playertest::ChangedPackage changed(playertest::realContentDir(), c.tag, c.change);
    stepclicktest::World w(changed.dir());
    EXPECT_FALSE(w.open(std::string("U1/") + c.tag)) << c.what;
    // The field is looked for as a substring, so the unknown-key row, which expects just
    // activityTable, also accepts a longer path such as activityTable.run.
    EXPECT_NE(w.lastError.find(c.field), std::string::npos) << c.what << ": " << w.lastError;
  }
}

}  // namespace
