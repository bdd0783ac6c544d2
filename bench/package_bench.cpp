// Load time of a large package: a 4000-frame main timeline with hundreds of
// placements, keys, labels, drawing spans and sounds, as the longest
// narrated pages have. Target: at most 20 ms per load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "runtime/clock.h"
#include "runtime/package.h"
#include "runtime/stage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Builds the package in memory as JSON. Every size and position comes from loop indices, so each
// run loads identical content.
json largePackage() {
  json p;
  p["kind"] = "bench";
  p["styles"]["face"] = {{"fill", "#ffcc99"}, {"line", "#000000"}, {"lineWidth", 2}};
  p["templates"]["card"] = json::parse(R"([
    { "rect": [0, 0, 120, 80], "style": "face" },
    { "ellipse": [20, 10, 30, 30], "fill": "#ffffff" },
    { "path": "M10 60 Q60 90 110 60 L110 70 Q60 100 10 70 Z", "fill": "#aa0000" },
    { "text": "${name} ${frame} ${label}", "box": [0, 0, 120, 80], "size": 12 }
  ])");
  const int frames = 4000;
  // This reference stays good while "sounds" and "tables" are added to p below, because a json
  // object keeps its members in a std::map, whose nodes do not move.
  json& syms = p["symbols"];
  for (int i = 0; i < 60; ++i) {
    json s;
    s["frames"] = 40;
    s["labels"] = {{"in", 1}, {"normal", 10}, {"fin", 40}};
    s["drawings"] = json::array();
    // Four spans begin at frames 1, 11, 21 and 31 of the 40, each drawing the card shifted by d in
    // x and y.
    for (int d = 0; d < 4; ++d)
      s["drawings"].push_back({{"from", 1 + d * 10}, {"ops", json::array({{{"use", "card"}, {"at", {d, d}}}})}});
    syms["clip" + std::to_string(i)] = s;
  }
  for (int i = 0; i < 300; ++i) p["sounds"]["s" + std::to_string(i)] = {{"ms", 1000 + i}};
  json main;
  main["frames"] = frames;
  for (int i = 0; i < 200; ++i) main["labels"]["back" + std::to_string(i)] = 1 + i * 19;
  main["placements"] = json::array();
  for (int i = 0; i < 400; ++i) {
    // The modulo wraps starts into 1 to 3800, so a placement ends by frame 3950, inside the
    // timeline: i = 102 starts at 3775, i = 103 wraps to 12.
    int from = 1 + (i * 37) % (frames - 200);
    json pl = {{"symbol", "clip" + std::to_string(i % 60)}, {"name", "mc" + std::to_string(i)},
               {"from", from}, {"to", from + 150}, {"x", i % 900}, {"y", (i * 7) % 700}};
    pl["keys"] = json::array();
    for (int k = 1; k <= 10; ++k) pl["keys"].push_back({{"frame", from + k * 10}, {"x", (i + k * 13) % 900}});
    main["placements"].push_back(pl);
  }
  main["drawings"] = json::array();
  // Spans run 1 to 40, 41 to 80 and on to 3961 to 4000, covering the timeline without gap or
  // overlap.
  for (int d = 0; d < 100; ++d)
    main["drawings"].push_back({{"from", 1 + d * 40}, {"to", 40 + d * 40},
                                {"ops", json::array({{{"rect", {0, 0, 1024, 768}}, {"fill", "#eeeeff"}}})}});
  main["sounds"] = json::array();
  // Ids match the 300 sounds defined above; the last cue falls on frame 3888.
  for (int i = 0; i < 300; ++i) main["sounds"].push_back({{"frame", 1 + i * 13}, {"id", "s" + std::to_string(i)}});
  syms["main"] = main;
  p["tables"]["cues"] = json::array();
  for (int i = 0; i < 1500; ++i) p["tables"]["cues"].push_back({{"frame", 1 + i * 2}, {"target", "mc1.boca"}, {"op", "open"}});
  return p;
}

void BM_LoadLargePackage(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "course-package-bench";
  fs::create_directories(dir / "U1");
  std::string text = largePackage().dump();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // loader reads it.
  std::ofstream(dir / "U1" / "big.json") << text;

  rt::BehaviourRegistry registry;
  // The name must match the package's "kind"; the factory returns a null engine, so no page logic
  // adds to the cost.
  registry.registerEngine("bench", [](rt::Movie&, const json&) { return rt::EnginePtr(); });
  rt::TestClock clock;
  rt::Stage stage(clock);
  rt::PackageLoader loader(stage.events(), registry, dir.string());
  for (auto _ : state) {
    auto r = loader.loadNow("U1/big");
    if (!r) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.movie);
    // Unloading sits inside the timed loop, so its cost counts too.
    r.movie->unload();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadLargePackage)->Unit(benchmark::kMillisecond);

}  // namespace
