#pragma once
// The whole course on one stage, without a window: the runtime's services,
// every subsystem registered with one context, and the shell started. The
// window (main.cpp) and the flow tests build the same thing, with real or
// test backends.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host.h"
#include "player/activity.h"
#include "runtime/application.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "runtime/random.h"
#include "runtime/sound.h"
#include "runtime/storage.h"
#include "runtime/timers.h"
#include "runtime/tween.h"
#include "shell/shell.h"

namespace rt {
class BrowserOpener;
class Calendar;
class HttpClient;
class Stage;
}  // namespace rt

namespace app {

// The shell's and the pages' global sound controls, on the runtime's mixer.
class SoundMixer : public platform::Mixer {
 public:
  explicit SoundMixer(rt::SoundService& sound) : sound_(sound) {}
  void stopAll() override { sound_.stopAll(); }
  void setVolume(double v) override { sound_.setVolume(v); }
  double volume() const override { return sound_.volume(); }

 private:
  rt::SoundService& sound_;
};

struct Backends {
  rt::Calendar* calendar = nullptr;
  rt::HttpClient* http = nullptr;
  rt::AudioPort* audio = nullptr;
  rt::BrowserOpener* browser = nullptr;
  std::filesystem::path dataDir;  // where stored records live
  std::string contentDir;         // "" for the installed content folder
};

class Course {
 public:
  // The stage and the backends must outlive the course.
  Course(rt::Stage& stage, const Backends& backends);
  ~Course();
  Course(const Course&) = delete;
  Course& operator=(const Course&) = delete;

  // Loads the shell's package and starts its timeline at the bottom of the
  // stage. False, with the reason, when the package cannot be used.
  bool start(std::string* error = nullptr);

  rt::Stage& stage() { return stage_; }
  rt::Application& application() { return application_; }
  platform::Context& context() { return context_; }
  rt::SoundService& sound() { return sound_; }
  rt::BehaviourRegistry& registry() { return registry_; }
  player::ActivityRegistry& activities() { return activities_; }
  rt::PackageLoader& loader() { return loader_; }
  rt::Movie* shellMovie() const { return shellMovie_.get(); }
  shell::Shell* shell() const;

 private:
  rt::Stage& stage_;
  rt::SoundService sound_;
  rt::TimerService timers_;
  rt::TweenService tweens_;
  rt::Storage storage_;
  rt::Random random_;
  rt::Application application_;
  SoundMixer mixer_;
  platform::Context context_;
  rt::BehaviourRegistry registry_;
  player::ActivityRegistry activities_;
  rt::PackageLoader loader_;
  shell::ShellServices shellServices_;
  rt::MoviePtr shellMovie_;
};

}  // namespace app
