#pragma once
// The page test host with the pick-one activity and the shared clip kinds
// registered, and ways to reach a page's unnamed options by their class.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "activities/pick_one/register.h"
#include "runtime/clip.h"
#include "runtime/symbol.h"
#include "tests/player/page_world.h"

namespace pickonetest {

// The small test packages beside the real shared definitions.
inline const std::string& smallContentDir() {
  static std::string dir = [] {
    namespace fs = std::filesystem;
    fs::path d = fs::temp_directory_path() / ("course-pick-one-" + std::to_string(std::random_device{}()));
    fs::create_directories(d);
    fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", d / "shared");
    fs::create_directory_symlink(fs::path(PICK_ONE_TEST_PACKAGES) / "U1", d / "U1");
    return d.string();
  }();
  return dir;
}

class World : public playertest::World {
 public:
  explicit World(std::string contentDir) : playertest::World(std::move(contentDir)) {
    pickone::registerKind(registry, activities, ctx);
  }
  // The instances of a class on the main timeline now, in depth order.
  std::vector<rt::DisplayObject*> ofClass(const std::string& symbol) const {
    std::vector<rt::DisplayObject*> out;
    if (!root()) return out;
    for (const auto& c : root()->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->id == symbol) out.push_back(c.get());
    return out;
  }
  rt::DisplayObject* one(const std::string& symbol) const {
    auto all = ofClass(symbol);
    return all.empty() ? nullptr : all.front();
  }
  bool clickClass(const std::string& symbol) {
    rt::DisplayObject* o = one(symbol);
    return o && driver.click(o);
  }
  std::string field(const std::string& name) { return movie() ? movie()->fields().text(name) : std::string(); }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  int labelFrame(const std::string& label) const { return root() ? root()->frameOfLabel(label).value_or(0) : 0; }
};

}  // namespace pickonetest
