// Render cost of one frame of a busy page at 1024x768: a full-stage
// background, 200 placed clips (each a card of four shapes and a caption
// showing its frame), half of them moving, some half transparent, a skewed
// row, text fields and a mask. Target: at most 8 ms per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/clock.h"
#include "runtime/package.h"
#include "runtime/recording_renderer.h"
#include "runtime/stage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json busyPackage() {
  json p;
  p["kind"] = "bench";
  p["templates"]["card"] = json::parse(R"([
    { "rect": [0, 0, 60, 44], "fill": "#ffcc99", "line": "#333333", "lineWidth": 1 },
    { "ellipse": [6, 6, 16, 16], "fill": "#ffffff", "line": "#000000" },
    { "path": "M5 30 Q30 44 55 30 L55 34 Q30 48 5 34 Z", "fill": "#aa0000" },
    { "text": "${name} ${frame}", "box": [0, 22, 60, 20], "size": 10 }
  ])");
  json& syms = p["symbols"];
  syms["card"] = {{"frames", 24}, {"labels", {{"in", 1}, {"out", 12}}}, {"drawings", json::array({
      {{"from", 1}, {"to", 11}, {"ops", json::array({{{"use", "card"}}})}},
      {{"from", 12}, {"ops", json::array({{{"use", "card"}, {"fill", "#99ccff"}}})}}})}};
  syms["field"] = {{"kind", "text"}, {"field", {{"width", 300}, {"height", 60}, {"wordWrap", true}, {"multiline", true},
                                                {"html", true}, {"size", 16}, {"text", "<b>Hola</b> <font color=\"#ff0000\">Ana</font>, well done!"}}}};
  syms["main"]["frames"] = 240;
  syms["main"]["draw"] = json::array({{{"rect", {0, 0, 1024, 768}}, {"fill", "#dde8ff"}}});
  json& pl = syms["main"]["placements"];
  pl = json::array();
  for (int i = 0; i < 200; ++i) {
    json c = {{"symbol", "card"}, {"name", "c" + std::to_string(i)}, {"x", (i % 16) * 64}, {"y", (i / 16) * 58}};
    if (i % 2) c["keys"] = json::array({{{"frame", 120}, {"x", (i % 16) * 64 + 10}, {"rotation", 10}}});
    if (i % 7 == 0) c["alpha"] = 0.6;
    if (i / 16 == 5) c["skewX"] = 20;
    pl.push_back(c);
  }
  for (int i = 0; i < 4; ++i) pl.push_back({{"symbol", "field"}, {"name", "t" + std::to_string(i)}, {"x", 20 + i * 250}, {"y", 700}});
  return p;
}

struct Scene {
  fs::path dir = fs::temp_directory_path() / "course-render-bench";
  rt::BehaviourRegistry registry;
  rt::TestClock clock;
  rt::Stage stage{clock};
  rt::MoviePtr movie;
  Scene() {
    fs::create_directories(dir);
    std::ofstream(dir / "busy.json") << busyPackage().dump();
    registry.registerEngine("bench", [](rt::Movie&, const json&) { return rt::EnginePtr(); });
    rt::PackageLoader loader(stage.events(), registry, dir.string());
    auto r = loader.loadNow("busy");
    movie = r.movie;
    if (!movie) return;
    stage.addChild(movie->rootPtr());
    rt::runPendingScripts(*movie->root());
    // One card masked by another's drawing.
    auto* masked = movie->root()->getChildByName("c17");
    auto* mask = movie->root()->getChildByName("c18");
    mask->isMask = true;
    masked->mask = mask->weak_from_this();
  }
  ~Scene() {
    if (movie) movie->unload();
    fs::remove_all(dir);
  }
};

// Each iteration: the stage ticks (captions change, cards move), then one frame is drawn.
void BM_RenderBusyFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.movie) {
    state.SkipWithError("the busy package did not load");
    return;
  }
  rt::CairoRenderer renderer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    scene.clock.advance(42);
    scene.stage.tick();
    state.ResumeTiming();
    renderer.render(scene.stage);
    benchmark::DoNotOptimize(renderer.pixels());
  }
}
// At the stage's size and at a full-HD window's (the stage fitted to its height).
BENCHMARK(BM_RenderBusyFrame)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The same frame drawn again with nothing changed (cached text layouts).
void BM_RenderStillFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.movie) {
    state.SkipWithError("the busy package did not load");
    return;
  }
  rt::CairoRenderer renderer(1024, 768);
  for (auto _ : state) {
    renderer.render(scene.stage);
    benchmark::DoNotOptimize(renderer.pixels());
  }
}
BENCHMARK(BM_RenderStillFrame)->Unit(benchmark::kMillisecond);

// The trace the tests read, for comparison.
void BM_RecordBusyFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.movie) {
    state.SkipWithError("the busy package did not load");
    return;
  }
  rt::RecordingRenderer rec;
  for (auto _ : state) {
    rec.render(scene.stage);
    benchmark::DoNotOptimize(rec.ops().data());
  }
}
BENCHMARK(BM_RecordBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
