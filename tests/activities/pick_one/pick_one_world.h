#pragma once
// The page test host with the pick-one activity and the shared clip kinds
// registered, and ways to reach a page's unnamed options by their class.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    pick_one::registerKind(registry, activities, ctx);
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
  // Steps until the page stands stopped on the frame; false when it never does.
  bool waitsOn(int wait, int limit = 4000) {
    for (int i = 0; i < limit; ++i) {
      if (frame() == wait && !root()->isPlaying()) return true;
      step();
    }
    return false;
  }
};

// A page of the unit on the test host, the child's steps "1,2" before it.
template <class Page>
class PageTest : public ::testing::TestWithParam<const Page*> {
 protected:
  World w{playertest::realContentDir()};
  const Page& p = *this->GetParam();
  void SetUp() override {
    w.host.state.v_modulo_pasosLeccionesApp = "1,2";
    ASSERT_TRUE(w.open(std::string("U1/") + p.tag)) << w.lastError;
  }
};

// The page row's frames and the page it hands over to.
inline void expectRow(const World& w, int report, int nextPage, int exit, const std::string& next) {
  const auto& row = w.page()->row();
  EXPECT_EQ(row.report, report);
  EXPECT_EQ(row.nextPage, nextPage);
  EXPECT_EQ(row.exit, exit);
  EXPECT_EQ(row.nextTag(), next);
}

// From the report frame: the report names the step, the platform's answer
// plays the page on to its next-page frame, which hands over to `next`.
inline void expectReportAndHandOver(World& w, const std::string& tag, const std::string& nombrePaso,
                                    const std::string& next) {
  const int report = w.frame();
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">" + nombrePaso + "<"),
            std::string::npos);
  w.answer(0, playertest::timeAnswer("1,2,3"));
  w.driver.settle();
  w.step(w.page()->row().nextPage - report + 1);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,2,3");
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas " + tag);
  EXPECT_EQ(w.host.calls[1], "goMovie " + next);
}

// The frames of a package's cue sheet rows that carry a cue of the kind (on
// the target, when one is given).
inline std::vector<int> cueFrames(const nlohmann::json& cues, const std::string& kind, const std::string& target = "") {
  std::vector<int> out;
  for (const auto& row : cues)
    for (const auto& c : row["cues"])
      if (c[0] == kind && (target.empty() || (c.size() > 1 && c[1] == target))) out.push_back(row["frame"].get<int>());
  return out;
}

}  // namespace pickonetest
