// Load time of the largest real packages of the unit, bound by their engines
// as the course binds them.
#include <benchmark/benchmark.h>

#include <string>

#include "activities/listen_repeat/register.h"
#include "activities/pair_match/register.h"
#include "activities/pick_one/register.h"
#include "platform/host.h"
#include "player/register.h"
#include "quiz/quiz.h"
#include "runtime/clock.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"
#include "runtime/stage.h"
#include "kit/retry_button.h"

namespace {

void loadReal(benchmark::State& state, const std::string& path) {
  rt::TestClock clock;
  rt::Stage stage(clock);
  rt::FakeHttpClient http(stage.events());
  platform::Context ctx;
  ctx.http = &http;
  ctx.clock = &clock;
  ctx.stage = &stage;
  rt::BehaviourRegistry registry;
  kit::registerRetryButton(registry);
  player::ActivityRegistry activities;
  pair_match::registerKind(registry, activities, ctx);
  pick_one::registerKind(registry, activities, ctx);
  listen_repeat::registerKind(registry, activities, ctx);
  player::registerPlayer(registry, ctx, &activities);
  quiz::registerQuiz(registry, ctx);
  for (auto _ : state) {
    rt::PackageLoader loader(stage.events(), registry, COURSE_CONTENT_DIR);  // no shared-file cache carried over
    rt::LoadResult r = loader.loadNow(path);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    r.movie->unload();
    rt::flushGraveyard();
  }
}

void BM_LoadPretest(benchmark::State& state) { loadReal(state, "PRETEST/first_evaluation_1"); }
void BM_LoadQuiz2(benchmark::State& state) { loadReal(state, "U1/evaluacion2"); }
void BM_LoadClosingPage(benchmark::State& state) { loadReal(state, "U1/L1P12"); }
// The teacher's narration and a pair activity (goal: at most 20 ms).
void BM_LoadNarratedPairPage(benchmark::State& state) { loadReal(state, "U1/L5P1"); }
// The longest pick-one page, 3314 frames (goal: at most 20 ms).
void BM_LoadPickOnePageL2P1(benchmark::State& state) { loadReal(state, "U1/L2P1"); }
// The listen-and-repeat page of 2799 frames (goal: at most 20 ms).
void BM_LoadListenRepeatPageL6P1(benchmark::State& state) { loadReal(state, "U1/L6P1"); }
BENCHMARK(BM_LoadPretest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadQuiz2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadClosingPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNarratedPairPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPickOnePageL2P1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadListenRepeatPageL6P1)->Unit(benchmark::kMillisecond);

}  // namespace
