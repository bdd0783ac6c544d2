// The dodge-and-collect page L8P10: a whole 180 s run headless, the child's
// pointer sweeping up and down so the hero takes bonuses and crashes (target:
// at least 10,000 frames a second, and at most 300 trail marks on the page at
// any time), and one rendered frame of a run under way with its trail
// (target: at most 8 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "games/dodge/dodge_game.h"
#include "games/dodge/register.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "player/register.h"
#include "runtime/backends/cairo_renderer.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"
#include "runtime/sound.h"
#include "runtime/storage.h"
#include "runtime/timers.h"
#include "runtime/tween.h"

namespace {

std::filesystem::path benchDataDir() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("course-dodge-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

struct DodgeWorld {
  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  rt::TimerService timers{driver.stage()};
  rt::TweenService tweens{driver.stage()};
  rt::RecordingAudio audio{driver.clock()};
  rt::SoundService sound{driver.stage(), audio};
  rt::Storage storage{benchDataDir()};
  platform::RecordingHost host;
  platform::RecordingMixer mixer;
  platform::Context ctx{&host, &http, &driver.clock(), &driver.calendar(), &mixer, &driver.stage()};
  rt::BehaviourRegistry registry;
  player::ActivityRegistry activities;
  rt::PackageLoader loader{driver.stage().events(), registry, COURSE_CONTENT_DIR};
  std::shared_ptr<rt::MovieContainer> container = std::make_shared<rt::MovieContainer>();

  DodgeWorld() {
    rt::setDebugSink([](const std::string&) {});
    ctx.timers = &timers;
    ctx.tweens = &tweens;
    ctx.sound = &sound;
    ctx.storage = &storage;
    host.state.urlIxoSoapApp = "http://127.0.0.1:8642/ws";
    player::registerPlayer(registry, ctx, &activities);
    dodge::registerKind(registry, activities, ctx);
    driver.stage().addChild(container);
  }
  ~DodgeWorld() {
    container->unload();
    rt::flushGraveyard();
  }
  // Loads the page and plays it to its start screen; the run's game, or nullptr.
  dodge::DodgeCollectGame* toStartScreen(std::string& error) {
    rt::LoadResult r = loader.loadNow("U1/L8P10");
    if (!r) {
      error = r.error;
      return nullptr;
    }
    container->load(r.movie);
    rt::Clip* root = container->movie()->root();
    for (int i = 0; i < 1000 && root->currentFrame() != 482; ++i) driver.step();
    auto* page = player::pagePlayerOf(*container->movie());
    return page ? dynamic_cast<dodge::DodgeCollectGame*>(page->activity()) : nullptr;
  }
  // The child's pointer, up and down in the band between the obstacles'
  // heights, so the run lasts its whole time and takes bonuses on the way.
  void sweep(std::int64_t frame) {
    driver.stage().pointerMove(400, 390 + 12 * std::sin(static_cast<double>(frame) / 20));
  }
};

void BM_DodgeWholeRun(benchmark::State& state) {
  std::int64_t frames = 0;
  std::size_t most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<DodgeWorld>();
    std::string error;
    dodge::DodgeCollectGame* game = world->toStartScreen(error);
    if (!game) {
      state.SkipWithError(error.empty() ? "no game on the page" : error.c_str());
      return;
    }
    game->START();
    state.ResumeTiming();
    for (std::int64_t f = 0; f < 200 * 24 && !game->gamePaused(); ++f) {
      world->sweep(f);
      world->driver.step();
      ++frames;
      most = std::max(most, game->trailCount());
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["most_trail_marks"] = static_cast<double>(most);
  state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DodgeWholeRun)->Unit(benchmark::kMillisecond);

void BM_DodgeRenderedRunFrame(benchmark::State& state) {
  DodgeWorld world;
  std::string error;
  dodge::DodgeCollectGame* game = world.toStartScreen(error);
  if (!game) {
    state.SkipWithError(error.empty() ? "no game on the page" : error.c_str());
    return;
  }
  game->START();
  std::int64_t f = 0;
  for (; f < 240; ++f) {
    world.sweep(f);
    world.driver.step();
  }
  rt::CairoRenderer renderer(1024, 768);
  for (auto _ : state) {
    state.PauseTiming();
    world.sweep(f++);
    world.driver.step();
    state.ResumeTiming();
    renderer.render(world.driver.stage());
    benchmark::DoNotOptimize(renderer.pixels());
  }
  state.counters["trail_marks"] = static_cast<double>(game->trailCount());
  state.counters["seconds_left"] = game->secondsLeft();
}
BENCHMARK(BM_DodgeRenderedRunFrame)->Unit(benchmark::kMillisecond);

}  // namespace
