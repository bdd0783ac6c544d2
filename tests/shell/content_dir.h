#pragma once
// A content folder for one test: the real shell package and shared
// definitions from content/, and the small test movies of tests/shell/packages.
#include <filesystem>
#include <random>
#include <string>

namespace shelltest {

class ContentDir {
 public:
  ContentDir() {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("course-shell-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    fs::create_directory_symlink(fs::path(SHELL_CONTENT_DIR) / "shared", dir_ / "shared");
    if (fs::exists(fs::path(SHELL_CONTENT_DIR) / "shell.json"))
      fs::create_symlink(fs::path(SHELL_CONTENT_DIR) / "shell.json", dir_ / "shell.json");
    fs::create_directory_symlink(fs::path(SHELL_TEST_PACKAGES) / "T", dir_ / "T");
    fs::create_directories(dir_ / "U1");
    fs::create_directories(dir_ / "PRETEST");
  }
  ~ContentDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ContentDir(const ContentDir&) = delete;
  ContentDir& operator=(const ContentDir&) = delete;

  std::string path() const { return dir_.string(); }
  // Puts a test movie of tests/shell/packages under a movie path ("U1/L1P1").
  void provide(const std::string& moviePath, const std::string& testPackage) {
    namespace fs = std::filesystem;
    fs::path target = dir_ / (moviePath + ".json");
    fs::create_directories(target.parent_path());
    fs::create_symlink(fs::path(SHELL_TEST_PACKAGES) / (testPackage + ".json"), target);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace shelltest
