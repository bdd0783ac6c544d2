// One frame-loop tick over a large display tree.
#include <benchmark/benchmark.h>

#include "runtime/driver.h"
#include "runtime/symbol.h"

namespace {

void BM_TickOf2000Clips(benchmark::State& state) {
  rt::Driver d;
  auto idle = std::make_shared<rt::Symbol>();
  idle->id = "idle";
  idle->totalFrames = 10;
  auto busy = std::make_shared<rt::Symbol>();
  busy->id = "busy";
  busy->totalFrames = 48;
  int counter = 0;
  // 20 groups of 100 clips; 10 of each group play, each with a script on every frame.
  for (int g = 0; g < 20; ++g) {
    auto group = std::make_shared<rt::Clip>();
    d.stage().addChild(group);
    for (int i = 0; i < 100; ++i) {
      bool playing = i < 10;
      auto c = std::static_pointer_cast<rt::Clip>(rt::instantiate(playing ? busy : idle, nullptr));
      if (playing) {
        for (int f = 1; f <= 48; ++f) c->addFrameScript(f, [&counter] { ++counter; });
      } else {
        c->stop();
      }
      group->addChild(c);
    }
  }
  for (auto _ : state) {
    d.step(1);
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_TickOf2000Clips)->Unit(benchmark::kMicrosecond);

}  // namespace
