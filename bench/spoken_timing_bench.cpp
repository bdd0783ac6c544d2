// The voices as a child hears them: the real course plays L1P2 and L3P4 in
// real time through SDL2_mixer on SDL's disk audio driver, the child waiting
// ten seconds at L3P4's first stop, and the audio the driver wrote is read
// back. Each narration line's voice must start within 100 ms of its frame's
// time, and no line may start while the page waits. It runs on the wall clock
// (about three minutes), so it is a benchmark run by hand, not a test.
// It needs the pages' voices: cmake --build --preset default --target audio
// (or tools/voices/voices.py make ... U1/L1P2 U1/L3P4).
// Counters: lines heard, the largest onset error in ms, lines that started
// during the wait.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/backends/sdl_audio.h"
#include "runtime/content_path.h"
#include "runtime/debug.h"
#include "tests/app/course_world.h"
#include "tests/app/unit_run.h"

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

constexpr int kRate = 44100;      // the mixer's rate and the disk driver's
constexpr double kFrameMs = 1000.0 / 24;
constexpr int kVoiceLevel = 300;  // as the voice tool counts voice (16-bit)

// The course's mixer, with the frame each narration line started on.
class CountingPort : public rt::AudioPort {
 public:
  CountingPort(rt::SdlAudio& sdl, const std::int64_t& frame) : sdl_(sdl), frame_(frame) {}
  struct Start {
    std::string id;
    std::int64_t frame;
    bool sounds;  // it has an audio file, so the device plays it
  };
  std::vector<Start> starts;
  void play(int channel, const rt::SoundInfo& sound, int plays, const std::string& movie) override {
    starts.push_back({sound.id, frame_, !sound.file.empty() && fs::exists(sound.file)});
    sdl_.play(channel, sound, plays, movie);
  }
  void release(const std::string& movie) override { sdl_.release(movie); }
  void stop(int channel) override { sdl_.stop(channel); }
  void stopAll() override { sdl_.stopAll(); }
  void setVolume(double v) override { sdl_.setVolume(v); }
  double volume() const override { return sdl_.volume(); }

 private:
  rt::SdlAudio& sdl_;
  const std::int64_t& frame_;
};

// Where voice begins after at least quietMs of quiet, in ms from the file's
// start (the mixer's output: 44.1 kHz mono, 16-bit).
std::vector<double> onsets(const std::vector<std::int16_t>& samples, int quietMs) {
  std::vector<double> out;
  const std::size_t window = kRate / 100;  // 10 ms
  const int quietNeeded = quietMs / 10;
  bool loud = false;
  int quietWindows = quietNeeded;
  for (std::size_t i = 0; i + window <= samples.size(); i += window) {
    int peak = 0;
    for (std::size_t j = i; j < i + window; ++j) peak = std::max(peak, std::abs(static_cast<int>(samples[j])));
    if (peak > kVoiceLevel) {
      if (!loud && quietWindows >= quietNeeded) {
        std::size_t first = i;
        while (std::abs(static_cast<int>(samples[first])) <= kVoiceLevel) ++first;
        out.push_back(static_cast<double>(first) * 1000.0 / kRate);
      }
      loud = true;
      quietWindows = 0;
    } else {
      loud = false;
      ++quietWindows;
    }
  }
  return out;
}

void spokenTiming(benchmark::State& state) {
  rt::setDebugSink([](const std::string&) {});
  const char* dir = std::getenv("COURSE_AUDIO_DIR");
  const fs::path audioDir = dir && *dir ? fs::path(dir) : fs::path(COURSE_SOURCE_DIR) / "build" / "audio";
  for (const char* page : {"L1P2", "L3P4"})
    if (!fs::exists(audioDir / "U1" / page / "narracion_1.ogg")) {
      state.SkipWithError(("no voices in " + audioDir.string() + ": make them first (the audio target)").c_str());
      return;
    }
  const fs::path raw = fs::temp_directory_path() / ("course-spoken-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  rt::setDefaultAudioDir(audioDir.string());

  double worstMs = 0, driftPercent = 0, latencyMs = 0;
  int lines = 0, duringWait = 0, late = 0;
  for (auto _ : state) {
    std::int64_t frame = 0;
    std::int64_t waitFrom = 0, waitTo = 0;
    std::vector<CountingPort::Start> starts;
    {
      rt::SdlAudio sdl;
      if (!sdl.deviceOpen()) {
        state.SkipWithError("SDL's disk audio driver does not open");
        return;
      }
      CountingPort port(sdl, frame);
      flowtest::CourseWorld world("spoken");
      world.openModules({world.lessonCode(1), world.lessonCode(3)});
      world.mixer = &port;
      std::string error;
      if (!world.startCourse(&error) || !world.logIn() || !world.openUnitMenu()) {
        state.SkipWithError(("the course does not start: " + error).c_str());
        return;
      }
      flowtest::UnitRun run(world);
      // Frames come on the wall clock, as in the window, from the first one on.
      const auto t0 = WallClock::now();
      auto step = [&] {
        run.kid.act(world.shownMovie());
        world.driver.step();
        ++frame;
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(static_cast<std::int64_t>(frame * kFrameMs * 1000)));
      };
      auto playPage = [&](const std::string& tag, bool waitAtFirstStop) {
        world.shell().goMovie(tag);
        for (int i = 0; i < 400 && world.shownPath() != "U1/" + tag; ++i) step();
        rt::Movie* page = world.shownMovie();
        run.kid.waitAtStops(waitAtFirstStop ? 240 : 0);
        int stoodAt = 0;
        for (int i = 0; i < 20000 && world.shownMovie() == page; ++i) {
          rt::Clip* root = page->root();
          if (waitAtFirstStop && !waitTo) {
            if (!root->isPlaying() && !waitFrom) {
              waitFrom = frame;
              stoodAt = root->currentFrame();
            } else if (waitFrom && root->currentFrame() != stoodAt) {
              waitTo = frame;
              run.kid.waitAtStops(0);
            }
          }
          step();
        }
      };
      if (!world.driver.click("shell.btn_leccion1")) return state.SkipWithError("no lesson button");
      for (int i = 0; i < 400 && !world.shownMovie(); ++i) step();
      playPage("L1P2", false);
      playPage("L3P4", true);
      starts = port.starts;
    }  // the mixer closes: the driver's file is complete

    std::vector<std::int16_t> samples;
    {
      std::ifstream in(raw, std::ios::binary | std::ios::ate);
      const std::streamsize bytes = in.tellg();
      in.seekg(0);
      samples.resize(static_cast<std::size_t>(std::max<std::streamsize>(bytes, 0)) / 2);
      in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    fs::remove(raw);
    auto sounding = std::find_if(starts.begin(), starts.end(), [](const auto& s) { return s.sounds; });
    if (sounding == starts.end()) return state.SkipWithError("nothing was played");
    // The device wakes, and the driver starts writing, with the first sound that
    // has a file; every time is counted from it. A line starts after at least a
    // frame of quiet (the one before it ends a frame early).
    const std::int64_t first = sounding->frame;
    const std::vector<double> heard = onsets(samples, 30);
    // The disk driver sleeps whole milliseconds a buffer, so its file runs a
    // little apart from the wall clock, and it starts a buffer or so late:
    // its times are mapped onto the frames' by the straight line that fits
    // the lines' onsets best, and each line must lie within 100 ms of it.
    std::vector<std::pair<double, double>> pairs;  // (due, heard)
    for (const auto& s : starts) {
      if (s.id.rfind("narracion_", 0) != 0) continue;
      const double due = static_cast<double>(s.frame - first) * kFrameMs;
      double nearest = 1e12;
      for (double h : heard)
        if (std::abs(h - due) < std::abs(nearest - due) && h > due - 2000) nearest = h;
      pairs.push_back({due, nearest});
    }
    double n = static_cast<double>(pairs.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : pairs) sx += x, sy += y, sxx += x * x, sxy += x * y;
    const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 1;
    const double offset = (sy - slope * sx) / std::max(n, 1.0);
    driftPercent = (slope - 1) * 100;
    latencyMs = offset;
    std::size_t k = 0;
    for (const auto& s : starts) {
      if (s.id.rfind("narracion_", 0) != 0) continue;
      auto [due, got] = pairs[k++];
      const double error = got - (offset + slope * due);
      ++lines;
      worstMs = std::max(worstMs, std::abs(error));
      if (std::abs(error) > 100) ++late;
      std::fprintf(stderr, "%-14s frame %6lld  due %9.0f ms  heard %9.0f ms  off the line %+5.0f ms\n", s.id.c_str(),
                   static_cast<long long>(s.frame - first), due, got, error);
    }
    // A driver this far off its clock, or this late, says nothing about the course.
    if (std::abs(driftPercent) > 3 || std::abs(latencyMs) > 500) return state.SkipWithError("the disk driver's clock is off");
    if (waitFrom && waitTo) {
      // The line speaking when the page stopped may go on, pausing between its
      // words; nothing may begin after a longer quiet until the child acts.
      const double from = latencyMs + slope * static_cast<double>(waitFrom - first) * kFrameMs + 100;
      const double to = latencyMs + slope * static_cast<double>(waitTo - first) * kFrameMs - 100;
      for (double h : onsets(samples, 600))
        if (h > from && h < to) {
          ++duringWait;
          std::fprintf(stderr, "voice at %.0f ms during the wait (%.0f-%.0f ms)\n", h, from, to);
        }
      for (const auto& s : starts)
        duringWait += s.id.rfind("narracion_", 0) == 0 && s.frame > waitFrom && s.frame < waitTo;
    }
  }
  state.counters["lines"] = lines;
  state.counters["worst_onset_ms"] = worstMs;
  state.counters["late_lines"] = late;
  state.counters["started_during_wait"] = duringWait;
  state.counters["driver_drift_percent"] = driftPercent;
  state.counters["driver_latency_ms"] = latencyMs;
  if (late || duringWait) state.SkipWithError("a line was heard off its frame, or during the wait");
}

}  // namespace

BENCHMARK(spokenTiming)->Unit(benchmark::kSecond)->Iterations(1);
