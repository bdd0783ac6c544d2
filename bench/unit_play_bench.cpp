// The whole unit played by the scripted child, headless and without
// rendering: login, pretest, each lesson from its menu button to the unit
// menu and its quiz. Lessons whose pages are not all built yet are left out of
// the run.
//
// wholeUnit, into the recording port: simulated frames a second over the run
// (target: at least 20,000, so the unit's roughly 215,000 frames play in under
// 11 s) and the process's peak resident memory (target: under 80 MB).
//
// wholeUnitWithVoices, through the SDL mixer on its dummy driver (or the one
// SDL_AUDIODRIVER names) with the spoken audio the course finds in the audio
// folder (COURSE_AUDIO_DIR, else the build's; `cmake --build --preset default
// --target audio` makes it): peak resident memory after lesson 1 and at the
// end (target: at most 80 MB, and no higher at the end than after lesson 1),
// after each lesson between, the resident memory after lesson 1 and at the end,
// and what the mixer holds decoded at the end. Without voices the mixer has
// nothing to decode; stand-ins of the right lengths do as well for memory
// (sox -n -r 16000 -c 1 <movie>/<id>.ogg trim 0 <seconds>, one for each sound
// that says something).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "runtime/backends/sdl_audio.h"
#include "runtime/content_path.h"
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

// Peak resident memory of the process so far, in MB (VmHWM), or current (VmRSS).
double statusMb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
  return 0;
}

// Plays the unit once in a fresh world whose course plays into `mixer` (the
// world's recording port when null); `afterLesson` runs after each lesson's quiz.
// Returns the frames stepped, or -1 with the state skipped.
std::int64_t playUnit(benchmark::State& state, rt::AudioPort* mixer, int& lessons,
                      const std::function<void(int)>& afterLesson = {}) {
  state.PauseTiming();
  flowtest::CourseWorld world("bench");
  world.mixer = mixer;
  // Every lesson and quiz open, so the lessons built so far can be played in turn.
  for (int n = 1; n <= 8; ++n) world.openModules({world.lessonCode(n), world.quizCode(n)});
  std::string error;
  if (!world.startCourse(&error) || !world.logIn()) {
    state.SkipWithError(("the course does not start: " + error).c_str());
    return -1;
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
    if (ok && afterLesson) afterLesson(n);
  }
  if (!ok) {
    state.SkipWithError(("the child is stuck on " + run.where()).c_str());
    return -1;
  }
  return run.frames;
}

void wholeUnit(benchmark::State& state) {
  rt::setDebugSink([](const std::string&) {});
  std::int64_t frames = 0;
  int lessons = 0;
  for (auto _ : state) {
    std::int64_t f = playUnit(state, nullptr, lessons);
    if (f < 0) return;
    frames += f;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["lessons"] = lessons;
}

void wholeUnitWithVoices(benchmark::State& state) {
  rt::setDebugSink([](const std::string&) {});
  const char* dir = std::getenv("COURSE_AUDIO_DIR");
  std::string audioDir = dir && *dir ? dir : COURSE_AUDIO_DIR;
  std::size_t voices = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(audioDir, ec), end; !ec && it != end; it.increment(ec))
    voices += it->path().extension() == ".ogg";
  if (voices == 0) {
    state.SkipWithError(("no voices in " + audioDir + ": cmake --build --preset default --target audio").c_str());
    return;
  }
  rt::setDefaultAudioDir(audioDir);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The process's peak so far belongs to what ran before: start it again from here.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  int lessons = 0;
  std::map<int, double> peakAfter;
  double rssAfterLesson1 = 0;
  std::size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt::SdlAudio mixer;
    state.ResumeTiming();
    if (!mixer.deviceOpen()) {
      state.SkipWithError("the mixer opens no device");
      return;
    }
    std::int64_t f = playUnit(state, &mixer, lessons, [&](int n) {
      peakAfter[n] = statusMb("VmHWM");
      if (n == 1) rssAfterLesson1 = statusMb("VmRSS");
    });
    if (f < 0) return;
    held = mixer.held();
  }
  rt::setDefaultAudioDir({});
  state.counters["voices"] = static_cast<double>(voices);
  state.counters["lessons"] = lessons;
  // After each lesson, to show where the peak was reached.
  for (const auto& [n, mb] : peakAfter) state.counters["peak_rss_mb_lesson" + std::to_string(n)] = mb;
  state.counters["peak_rss_mb_end"] = statusMb("VmHWM");
  state.counters["rss_mb_lesson1"] = rssAfterLesson1;
  state.counters["rss_mb_end"] = statusMb("VmRSS");
  state.counters["sounds_held_end"] = static_cast<double>(held);
}

}  // namespace

BENCHMARK(wholeUnit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(wholeUnitWithVoices)->Unit(benchmark::kMillisecond)->Iterations(1);
