// Plays each narrated page headless from frame 1 to its
// report frame, without rendering: the frames a second the player and its
// cue sheets sustain.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/host.h"
#include "player/page_player.h"
#include "player/register.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"

namespace {

void playToReport(benchmark::State& state, const std::string& tag) {
  rt::setDebugSink([](const std::string&) {});
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt::Driver driver;
    rt::FakeHttpClient http(driver.stage().events());
    platform::RecordingHost host;
    host.state.urlIxoSoapApp = "http://127.0.0.1:8642/ws";
    platform::RecordingMixer mixer;
    platform::Context ctx{&host, &http, &driver.clock(), &driver.calendar(), &mixer, &driver.stage()};
    rt::BehaviourRegistry registry;
    player::registerPlayer(registry, ctx);
    rt::PackageLoader loader(driver.stage().events(), registry, COURSE_CONTENT_DIR);
    auto container = std::make_shared<rt::MovieContainer>();
    driver.stage().addChild(container);
    rt::LoadResult r = loader.loadNow("U1/" + tag);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    container->load(r.movie);
    rt::Clip* root = container->movie()->root();
    int report = player::pagePlayerOf(*container->movie())->row().report;
    state.ResumeTiming();
    while (root->currentFrame() != report) {
      driver.step();
      ++frames;
    }
    state.PauseTiming();
    container->unload();
    rt::flushGraveyard();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

#define PAGE(tag) BENCHMARK_CAPTURE(playToReport, tag, std::string(#tag))->Unit(benchmark::kMillisecond)
PAGE(L1P1);
PAGE(L1P2);
PAGE(L1P3);
PAGE(L1P6);
PAGE(L1P7);
PAGE(L1P11);
PAGE(L1P12);
PAGE(L2P2);
PAGE(L2P3);
PAGE(L2P7);
PAGE(L2P11);
PAGE(L2P12);
PAGE(L3P2);
PAGE(L3P6);
PAGE(L3P7);
PAGE(L3P12);
PAGE(L4P2);
PAGE(L4P3);
PAGE(L4P7);
PAGE(L4P11);
PAGE(L4P12);
PAGE(L5P2);
PAGE(L5P5);
PAGE(L5P7);
PAGE(L5P11);
PAGE(L5P12);
PAGE(L6P2);
PAGE(L6P7);
PAGE(L6P12);
PAGE(L7P2);
PAGE(L7P6);
PAGE(L7P7);
PAGE(L7P11);
PAGE(L7P12);
PAGE(L8P1);
PAGE(L8P2);
PAGE(L8P3);
PAGE(L8P6);
PAGE(L8P7);
PAGE(L8P11);
