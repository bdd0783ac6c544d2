// One frame-loop tick over a large display tree, by the number of clips in it.
//
//   tick_bench [CLIPS ...] [benchmark options]
//
// Without counts, 500 to 32,000 clips with one in ten playing, their groups resting
// or playing, and 2,000 all playing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/driver.h"
#include "runtime/symbol.h"

namespace {

// `clips` clips in groups of 100, `playing` of each hundred playing with a
// script on every frame, the others resting; with `groups_play` the groups are
// timelines playing on too, as a page's scene holds its clips, so every group
// enters a frame on every tick. The cost per 1,000 clips should stay the same
// whatever the count.
void BM_Tick(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  const int playingPerHundred = static_cast<int>(state.range(1));
  const bool groupsPlay = state.range(2) != 0;
  rt::Driver d;
  auto idle = std::make_shared<rt::Symbol>();
  idle->id = "idle";
  idle->totalFrames = 10;
  auto busy = std::make_shared<rt::Symbol>();
  busy->id = "busy";
  busy->totalFrames = 48;
  int counter = 0;
  for (int made = 0; made < clips;) {
    auto group = groupsPlay ? std::static_pointer_cast<rt::Clip>(rt::instantiate(busy, nullptr))
                            : std::make_shared<rt::Clip>();
    d.stage().addChild(group);
    for (int i = 0; i < 100 && made < clips; ++i, ++made) {
      bool playing = i < playingPerHundred;
      auto c = std::static_pointer_cast<rt::Clip>(rt::instantiate(playing ? busy : idle, nullptr));
      if (playing) {
        for (int f = 1; f <= 48; ++f) c->addFrameScript(f, [&counter] { ++counter; });
      } else {
        c->stop();
      }
      group->addChild(c);
    }
  }
  d.step(1);
  for (auto _ : state) d.step(1);
  benchmark::DoNotOptimize(counter);
  // Seconds per clip and tick, shown as microseconds per 1,000 clips.
  state.counters["us_per_1000_clips"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * clips * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    char* end = nullptr;
    long n = i > 0 ? std::strtol(argv[i], &end, 10) : 0;
    if (i > 0 && end && *end == '\0' && n > 0)
      counts.push_back(n);
    else
      rest.push_back(argv[i]);
  }
  auto* b = benchmark::RegisterBenchmark("BM_Tick", BM_Tick)->ArgNames({"clips", "playing_per_100", "groups_play"});
  if (counts.empty()) {
    b->ArgsProduct({{500, 1000, 2000, 4000, 8000, 16000, 32000}, {10}, {0, 1}})->Args({2000, 100, 0});
  } else {
    for (long n : counts) b->Args({n, 10, 0})->Args({n, 10, 1});
  }
  b->Unit(benchmark::kMicrosecond);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
