#pragma once
#include <string>
#include <vector>

#include "platform/session_state.h"

namespace rt {
class HttpClient;
class Clock;
class Calendar;
class Stage;
class SoundService;
class TimerService;
class TweenService;
class Storage;
class Random;
class BrowserOpener;
class Application;
}  // namespace rt

namespace platform {

// The global sound controls a movie and the shell use at hand-overs.
class Mixer {
 public:
  virtual ~Mixer() = default;
  virtual void stopAll() = 0;
  virtual void setVolume(double v) = 0;  // 0..1, applied at once to playing and later sounds
  virtual double volume() const = 0;
};

// What a loaded movie may use of the shell that hosts it, and nothing more.
class Host {
 public:
  virtual ~Host() = default;
  // Read by every movie at its setup frame; a lesson page writes back the step list.
  virtual SessionState& session() = 0;
  // The calling movie is unloaded before these return: each is the last thing it does.
  virtual void goMovie(const std::string& tag) = 0;
  virtual void exitMovie(const std::string& tag) = 0;
  virtual void avancePaginas(const std::string& tag) = 0;
};

// The application's services, handed to every engine a package binds.
struct Context {
  Host* host = nullptr;
  rt::HttpClient* http = nullptr;
  rt::Clock* clock = nullptr;
  rt::Calendar* calendar = nullptr;
  Mixer* mixer = nullptr;
  rt::Stage* stage = nullptr;
  // Services the activity and game pages use; null where a test does not need them.
  rt::SoundService* sound = nullptr;
  rt::TimerService* timers = nullptr;
  rt::TweenService* tweens = nullptr;
  rt::Storage* storage = nullptr;
  rt::Random* random = nullptr;
  rt::BrowserOpener* browser = nullptr;
  rt::Application* app = nullptr;
};

// A host for tests: records every call and keeps a session of its own.
class RecordingHost : public Host {
 public:
  SessionState state;
  std::vector<std::string> calls;  // "goMovie L1P2", "exitMovie eval1", "avancePaginas L1P1"
  SessionState& session() override { return state; }
  void goMovie(const std::string& tag) override { calls.push_back("goMovie " + tag); }
  void exitMovie(const std::string& tag) override { calls.push_back("exitMovie " + tag); }
  void avancePaginas(const std::string& tag) override { calls.push_back("avancePaginas " + tag); }
};

// A mixer for tests: keeps the volume and counts stop-alls.
class RecordingMixer : public Mixer {
 public:
  int stopAlls = 0;
  double vol = 1;
  std::vector<double> volumes;  // every volume set, in order
  void stopAll() override { ++stopAlls; }
  void setVolume(double v) override {
    vol = v;
    volumes.push_back(v);
  }
  double volume() const override { return vol; }
};

}  // namespace platform
