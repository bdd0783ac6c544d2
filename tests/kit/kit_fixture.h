#pragma once
// A small movie of the kit's clip kinds, written into a folder of its own and
// loaded on a headless stage. Its engine "kittest" counts each entry into the
// labels the clips send its main timeline to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/clip_kinds.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/package.h"

namespace kittest {

// A symbol of the kind (none for ""), drawn as a box.
inline nlohmann::json symbol(const std::string& behaviour, int frames, const nlohmann::json& params = nlohmann::json::object(),
                             const nlohmann::json& labels = nlohmann::json::object()) {
  nlohmann::json s = {{"frames", frames},
                      {"draw", nlohmann::json::array({{{"rect", nlohmann::json::array({0, 0, 100, 100})}, {"fill", "#88aaff"}}})}};
  if (!behaviour.empty()) s["behaviour"] = behaviour;
  if (!params.empty()) s["params"] = params;
  if (!labels.empty()) s["labels"] = labels;
  return s;
}

inline nlohmann::json placed(const std::string& sym, const std::string& name, double x = 0, double y = 0) {
  return {{"symbol", sym}, {"name", name}, {"x", x}, {"y", y}};
}

class KitFixture : public ::testing::Test {
 protected:
  // The main timeline: 30 frames, resting on 1, "p1" on 20 and "p2" on 25 (each rests).
  static nlohmann::json mainWith(const nlohmann::json& placements) {
    // One placement in braces reads as the placement itself, not a list of one.
    nlohmann::json list = placements.is_array() ? placements : nlohmann::json::array({placements});
    return {{"frames", 30}, {"labels", {{"p1", 20}, {"p2", 25}}}, {"placements", list}};
  }

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("course-kit-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "T");
    kit::registerKit(registry_);
    registry_.registerEngine("kittest", [this](rt::Movie& movie, const nlohmann::json&) {
      rt::Clip* main = movie.root();
      main->addFrameScript(1, [main] { main->stop(); });
      for (int f : {20, 25})
        main->addFrameScript(f, [this, main, f] {
          main->stop();
          ++entries_[f];
        });
      return rt::EnginePtr();
    });
    oldSink_ = rt::setDebugSink([this](const std::string& l) { debug_.push_back(l); });
  }

  void TearDown() override {
    rt::setDebugSink(oldSink_);
    container_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes the package and returns the load's error ("" when it loaded).
  std::string write(const std::string& name, const nlohmann::json& symbols) {
    nlohmann::json pkg = {{"kind", "kittest"}, {"symbols", symbols}};
    std::ofstream(dir_ / "T" / (name + ".json")) << pkg.dump(1);
    loader_ = std::make_unique<rt::PackageLoader>(driver_.stage().events(), registry_, dir_.string());
    rt::LoadResult r = loader_->loadNow("T/" + name);
    if (!r) return r.error;
    movie_ = r.movie;
    container_ = std::make_shared<rt::MovieContainer>();
    container_->name = "movie";
    driver_.stage().addChild(container_);
    r.movie->root()->name = "root";
    container_->load(r.movie);
    driver_.step();
    return {};
  }
  void load(const nlohmann::json& symbols) { ASSERT_EQ(write("kinds", symbols), ""); }

  static std::string at(const std::string& name) { return "movie.root." + name; }
  rt::Clip& main() { return *movie_->root(); }
  rt::FieldStore& fields() { return movie_->fields(); }
  int mainFrame() { return main().currentFrame(); }
  bool debugSaid(const std::string& text) const {
    for (const auto& l : debug_)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  rt::Driver driver_;
  rt::BehaviourRegistry registry_;
  std::map<int, int> entries_;  // main timeline frame -> how often it was entered
  std::vector<std::string> debug_;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<rt::PackageLoader> loader_;
  rt::MoviePtr movie_;
  std::shared_ptr<rt::MovieContainer> container_;
  rt::DebugSink oldSink_;
};

}  // namespace kittest
