// The one list of kinds the build writes from the kind folders: every page's
// `activity` is a kind the course registers and the scripted child can play,
// and every kind on the list is registered under the name it declares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_all.h"
#include "runtime/content_path.h"
#include "tests/app/headless_course.h"
#include "tests/child/scripted_child.h"

namespace {

namespace fs = std::filesystem;

// The `activity` every package under the content folder names, by package file.
std::map<std::string, std::string> activitiesOfPackages() {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(COURSE_CONTENT_DIR)) {
    if (e.path().extension() != rt::kPackageExtension) continue;
    std::ifstream in(e.path());
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) continue;
    auto tables = doc.find("tables");
    if (tables == doc.end() || !tables->is_object()) continue;
    auto activity = tables->find("activity");
    if (activity != tables->end() && activity->is_string())
      out[fs::relative(e.path(), COURSE_CONTENT_DIR).string()] = activity->get<std::string>();
  }
  return out;
}

TEST(CourseKinds, EveryActivityAPackageNamesIsAKindOnTheListWithItsRegistrationAndChildPlay) {
  flowtest::HeadlessCourse headless(COURSE_CONTENT_DIR);
  std::set<std::string> listed;
  for (const app::CourseKind& kind : app::courseKinds()) listed.insert(kind.activity);
  auto packages = activitiesOfPackages();
  ASSERT_FALSE(packages.empty());
  for (const auto& [file, activity] : packages) {
    EXPECT_TRUE(listed.count(activity)) << file << ": activity " << activity << " is no kind's course_kind(ACTIVITY)";
    EXPECT_TRUE(headless.course->activities().find(activity)) << file << ": activity " << activity << " is not registered";
    EXPECT_TRUE(child::ScriptedChild::hasPlay(activity)) << file << ": activity " << activity << " has no child play";
  }
}

TEST(CourseKinds, EveryKindOnTheListRegistersTheActivityItDeclares) {
  flowtest::HeadlessCourse headless(COURSE_CONTENT_DIR);
  std::set<std::string> folders;
  for (const app::CourseKind& kind : app::courseKinds()) {
    EXPECT_TRUE(folders.insert(kind.folder).second) << kind.folder << " is listed twice";
    EXPECT_TRUE(fs::exists(fs::path(COURSE_SOURCE_DIR) / kind.folder / "register.h")) << kind.folder;
    if (kind.activity.empty()) continue;
    EXPECT_TRUE(headless.course->activities().find(kind.activity)) << kind.folder << ": " << kind.activity;
    EXPECT_TRUE(child::ScriptedChild::hasPlay(kind.activity)) << kind.folder << ": " << kind.activity;
  }
  // Every kind folder of the source tree is on the list (the build stops
  // before this on a folder that does not call course_kind()).
  for (const char* family : {"activities", "games"}) {
    for (const auto& e : fs::directory_iterator(fs::path(COURSE_SOURCE_DIR) / family)) {
      if (!e.is_directory() || !fs::exists(e.path() / "register.h")) continue;
      EXPECT_TRUE(folders.count(std::string(family) + "/" + e.path().filename().string())) << e.path().filename();
    }
  }
}

}  // namespace
