// The game pages headless, without rendering: each package's load (target:
// at most 20 ms), and scripted play-throughs to the report frame (target: at
// least 20,000 frames a second): the star quiz, every round won by its right
// picture at its stop frame; each runner page, every question answered right
// on its wait step. And a frame of a runner page drawn in mid-run (target: at
// most 8 ms).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "games/card_pick/register.h"
#include "games/runner/register.h"
#include "games/runner/runner_clips.h"
#include "games/sequence/register.h"
#include "games/star_quiz/register.h"
#include "platform/host.h"
#include "runtime/backends/cairo_renderer.h"
#include "player/page_player.h"
#include "player/register.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"
#include "runtime/symbol.h"

namespace {

struct GameWorld {
  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  platform::RecordingHost host;
  platform::RecordingMixer mixer;
  platform::Context ctx{&host, &http, &driver.clock(), &driver.calendar(), &mixer, &driver.stage()};
  rt::BehaviourRegistry registry;
  player::ActivityRegistry activities;
  rt::PackageLoader loader{driver.stage().events(), registry, COURSE_CONTENT_DIR};
  std::shared_ptr<rt::MovieContainer> container = std::make_shared<rt::MovieContainer>();

  GameWorld() {
    rt::setDebugSink([](const std::string&) {});
    host.state.urlIxoSoapApp = "http://127.0.0.1:8642/ws";
    player::registerPlayer(registry, ctx, &activities);
    star_quiz::registerKind(registry, activities, ctx);
    card_pick::registerKind(registry, activities, ctx);
    runner::registerKind(registry, activities, ctx);
    sequence::registerKind(registry, activities, ctx);
    driver.stage().addChild(container);
  }
  ~GameWorld() {
    container->unload();
    rt::flushGraveyard();
  }
  rt::Clip* classOnPage(const std::string& symbol) const {
    for (const auto& c : container->movie()->root()->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->id == symbol) return c->asClip();
    return nullptr;
  }
  // The current question's right answer, resting untouched; nullptr when none stands.
  rt::Clip* restingRightAnswer() const {
    for (const auto& c : container->movie()->root()->children())
      if (c && !c->destroyed() && c->symbol() && c->symbol()->behaviour == runner::kRightAnswerKind &&
          c->asClip()->currentFrame() == 1)
        return c->asClip();
    return nullptr;
  }
  // Loads the page and plays it to its report frame; false when it does not load.
  bool open(const std::string& tag, benchmark::State& state) {
    rt::LoadResult r = loader.loadNow("U1/" + tag);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      return false;
    }
    container->load(r.movie);
    return true;
  }
  // One frame of a runner page: a question waiting is answered right first.
  void runnerFrame() {
    rt::Clip* root = container->movie()->root();
    if (!root->isPlaying())
      if (rt::Clip* right = restingRightAnswer()) driver.click(right);
    driver.step();
  }
};

void loadPage(benchmark::State& state, const std::string& tag) {
  GameWorld w;
  for (auto _ : state) {
    rt::LoadResult r = w.loader.loadNow("U1/" + tag);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(r.movie);
  }
}

void playStarQuiz(benchmark::State& state) {
  const int stops[] = {638, 749, 868, 987, 1101, 1225, 1335, 1469, 1593, 1712};
  const char* right[] = {"c1a_mc_113", "c1b_mc_123", "c1c_mc_134", "c1d_mc_141", "c1e_mc_148",
                         "c1f_mc_157", "c1g_mc_164", "c1h_mc_172", "c1i_mc_179", "c1j_mc_186"};
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<GameWorld>();
    GameWorld& w = *world;
    rt::LoadResult r = w.loader.loadNow("U1/L3P4");
    if (!r) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    w.container->load(r.movie);
    rt::Clip* root = w.container->movie()->root();
    const int report = player::pagePlayerOf(*w.container->movie())->row().report;
    state.ResumeTiming();
    int round = 0;
    for (int f = 0; f < 100000 && root->currentFrame() != report; ++f) {
      if (round < 10 && root->currentFrame() == stops[round] && !root->isPlaying()) {
        if (rt::Clip* c = w.classOnPage(right[round])) w.driver.click(c);
        ++round;
      }
      w.driver.step();
      ++frames;
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void playRunner(benchmark::State& state, const std::string& tag) {
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<GameWorld>();
    GameWorld& w = *world;
    if (!w.open(tag, state)) return;
    rt::Clip* root = w.container->movie()->root();
    const int report = player::pagePlayerOf(*w.container->movie())->row().report;
    state.ResumeTiming();
    for (int f = 0; f < 100000 && root->currentFrame() != report; ++f) {
      w.runnerFrame();
      ++frames;
    }
    state.PauseTiming();
    if (root->currentFrame() != report) state.SkipWithError("the page did not reach its report frame");
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Each iteration: one frame of the run on, then drawn at the stage's size.
void renderRunner(benchmark::State& state, const std::string& tag) {
  GameWorld w;
  if (!w.open(tag, state)) return;
  rt::Clip* root = w.container->movie()->root();
  // Some frames into the run, which goes on from the game start step.
  const int start = rt::packageOf(*w.container->movie())->tables()["activityTable"].value("start", 0);
  for (int f = 0; f < 2000 && root->currentFrame() < start; ++f) w.driver.step();
  for (int f = 0; f < 100; ++f) w.runnerFrame();
  rt::CairoRenderer renderer(1024, 768);
  for (auto _ : state) {
    state.PauseTiming();
    w.runnerFrame();
    state.ResumeTiming();
    renderer.render(w.driver.stage());
    benchmark::DoNotOptimize(renderer.pixels());
  }
}

}  // namespace

BENCHMARK_CAPTURE(playRunner, L4P10, std::string("L4P10"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playRunner, L5P10, std::string("L5P10"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playRunner, L4P4, std::string("L4P4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playRunner, L1P8, std::string("L1P8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderRunner, L4P10, std::string("L4P10"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderRunner, L1P8, std::string("L1P8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPage, L4P10, std::string("L4P10"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPage, L3P4, std::string("L3P4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPage, L3P10, std::string("L3P10"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPage, L4P8, std::string("L4P8"))->Unit(benchmark::kMillisecond);
BENCHMARK(playStarQuiz)->Unit(benchmark::kMillisecond);
