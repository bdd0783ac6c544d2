// The whole unit played by the scripted child, headless and without
// rendering: login, pretest, each lesson from its menu button to the unit
// menu and its quiz. Counters: simulated frames a second over the run
// (target: at least 20,000, so the unit's roughly 215,000 frames play in under
// 11 s) and the process's peak resident memory (target: under 80 MB).
// Lessons whose pages are not all built yet are left out of the run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "runtime/debug.h"
#include "runtime/package.h"
#include "tests/app/course_world.h"
#include "tests/app/unit_run.h"

namespace {

namespace fs = std::filesystem;

bool lessonBuilt(int lesson) {
  for (int m = 1; m <= flowtest::UnitRun::pagesOfLesson(lesson); ++m)
    if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" /
                    ("L" + std::to_string(lesson) + "P" + std::to_string(m) + rt::kPackageExtension)))
      return false;
  return true;
}

void wholeUnit(benchmark::State& state) {
  rt::setDebugSink([](const std::string&) {});
  std::int64_t frames = 0;
  int lessons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    flowtest::CourseWorld world("bench");
    // Every lesson and quiz open, so the lessons built so far can be played in turn.
    for (int n = 1; n <= 8; ++n) world.openModules({world.lessonCode(n), world.quizCode(n)});
    std::string error;
    if (!world.startCourse(&error) || !world.logIn()) {
      state.SkipWithError(("the course does not start: " + error).c_str());
      return;
    }
    flowtest::UnitRun run(world);
    state.ResumeTiming();
    bool ok = run.pretest();
    ok = ok && world.openUnitMenu();
    lessons = 0;
    for (int n = 1; ok && n <= 8; ++n) {
      if (!lessonBuilt(n)) continue;
      ok = run.lesson(n) && run.quiz(n);
      ++lessons;
    }
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError(("the child is stuck on " + run.where()).c_str());
      return;
    }
    frames += run.frames;
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["lessons"] = lessons;
}

}  // namespace

BENCHMARK(wholeUnit)->Unit(benchmark::kMillisecond)->Iterations(1);
