#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "runtime/package.h"

namespace fs = std::filesystem;

namespace {

std::string contentDir() {
#ifdef COURSE_CONTENT_DIR
  return COURSE_CONTENT_DIR;
#else
  std::string here = __FILE__;  // tests/runtime/ -> content/
  return here.substr(0, here.find_last_of('/')) + "/../../content";
#endif
}

// Every movie package in the content folder has the form the loader accepts
// (engine kinds and behaviours are checked where the subsystems are linked).
// Shared definition files are checked through the packages that use them.
TEST(ContentPackages, EveryPackageValidates) {
  fs::path root = contentDir();
  if (!fs::exists(root)) GTEST_SKIP() << "no content folder at " << root;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != rt::kPackageExtension) continue;
    fs::path rel = fs::relative(entry.path(), root);
    if (*rel.begin() == "shared") continue;
    std::string movie = rel.replace_extension().generic_string();
    EXPECT_TRUE(rt::isValidMoviePath(movie)) << movie << ": a movie path the loader would refuse";
    try {
      rt::validatePackage(entry.path().string(), root.string());
    } catch (const rt::PackageError& e) {
      ADD_FAILURE() << e.what();
    }
    ++checked;
  }
  RecordProperty("packages", checked);
}

// The course speaks: every sound of every package (and of the shared files
// they use) says what it speaks, so the audio step can make it.
TEST(ContentPackages, EverySoundSaysWhatItSpeaks) {
  fs::path root = contentDir();
  if (!fs::exists(root)) GTEST_SKIP() << "no content folder at " << root;
  auto read = [](const fs::path& f) {
    std::ifstream in(f);
    return nlohmann::json::parse(in, nullptr, false);
  };
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != rt::kPackageExtension) continue;
    nlohmann::json doc = read(entry.path());
    ASSERT_TRUE(doc.is_object()) << entry.path();
    auto sounds = doc.find("sounds");
    if (sounds == doc.end()) continue;
    for (auto s = sounds->begin(); s != sounds->end(); ++s) {
      std::string where = fs::relative(entry.path(), root).generic_string() + ": sounds." + s.key();
      ASSERT_TRUE(s->is_object() && s->contains("says")) << where << " says nothing";
      const nlohmann::json& says = (*s)["says"];
      EXPECT_TRUE(says.is_string() || (says.is_array() && !says.empty())) << where;
    }
  }
}

}  // namespace
