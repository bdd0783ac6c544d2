// The window's work per second of the course: on still screens (the login,
// the unit menu) and on playing pages (the narrated page L1P1, a run of the
// dodge-and-collect game L8P10), ten seconds of frames are looked at and drawn at 1024x768 by the
// cairo renderer, once drawing whole frames whenever anything changed (as the
// window did before it drew damaged parts only) and once drawing only the
// damaged part. Counters, per second of the course: frames drawn, megapixels
// drawn, and the milliseconds spent looking at the screen and drawing it (the
// screen as it stood when reached is drawn before the count).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/debug.h"
#include "runtime/screen_watch.h"
#include "tests/app/course_world.h"

namespace {

constexpr int kSeconds = 10;
constexpr int kFramesPerSecond = 24;

enum class Screen { Login, UnitMenu, NarratedPage, Game };

bool reach(flowtest::CourseWorld& w, Screen s) {
  w.openModules({w.lessonCode(8)});
  std::string error;
  if (!w.startCourse(&error)) return false;
  if (s == Screen::Login) return w.stepUntil([&] { return w.frame() == shell::kFrameLogin; });
  if (!w.logIn() || !w.openUnitMenu()) return false;
  if (s == Screen::UnitMenu) return true;
  const std::string lesson = s == Screen::NarratedPage ? "1" : "8";
  if (!w.driver.click("shell.btn_leccion" + lesson) ||
      !w.stepUntil([&] { return w.shownPath() == "U1/L" + lesson + "P1"; }, 200))
    return false;
  w.driver.step(24);
  if (s == Screen::NarratedPage) return true;
  // The game's run, from its start panel, the hero following the pointer.
  auto find = [&](const std::string& path) { return w.shownMovie() ? w.shownMovie()->root()->find(path) : nullptr; };
  if (!w.driver.click(find("btn_p10")) || !w.stepUntil([&] { return w.shownPath() == "U1/L8P10"; }, 200)) return false;
  if (!w.stepUntil([&] { return w.shownMovie()->root()->currentFrame() == 482; }, 1000)) return false;
  w.driver.stage().pointerMove(400, 280);
  return w.driver.click(find("mess_mc.btn_start"));
}

struct Tally {
  rt::ScreenWatch watch;
  rt::CairoRenderer renderer{1024, 768};
  long frames = 0;
  long long pixels = 0;
  double seconds = 0;

  void look(const rt::Stage& stage) {
    auto t0 = std::chrono::steady_clock::now();
    bool drew = watch.draw(stage, renderer);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!drew) return;
    ++frames;
    pixels += watch.damage().area();
  }
  void report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "frames_per_s"] = static_cast<double>(frames) / kSeconds;
    state.counters[prefix + "Mpixels_per_s"] = static_cast<double>(pixels) / 1e6 / kSeconds;
    state.counters[prefix + "draw_ms_per_s"] = seconds * 1000 / kSeconds;
  }
};

void windowWork(benchmark::State& state, Screen screen) {
  rt::setDebugSink([](const std::string&) {});
  for (auto _ : state) {
    state.PauseTiming();
    flowtest::CourseWorld world("window-bench");
    if (!reach(world, screen)) {
      state.SkipWithError("the screen was not reached");
      return;
    }
    Tally whole, damaged;
    whole.watch.setWholeFrames(true);
    // The screen as it stands is drawn first, outside the count: the window
    // draws it once when it comes.
    whole.watch.draw(world.driver.stage(), whole.renderer);
    damaged.watch.draw(world.driver.stage(), damaged.renderer);
    state.ResumeTiming();
    const rt::Stage& stage = world.driver.stage();
    for (int i = 0; i < kSeconds * kFramesPerSecond; ++i) {
      world.driver.step();
      whole.look(stage);
      damaged.look(stage);
    }
    state.PauseTiming();
    whole.report(state, "whole_");
    damaged.report(state, "damaged_");
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(windowWork, login, Screen::Login)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(windowWork, unit_menu, Screen::UnitMenu)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(windowWork, page_L1P1, Screen::NarratedPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(windowWork, game_L8P10, Screen::Game)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
