#pragma once
// The whole course on a headless stage with a silent platform, for checks
// that load its packages through its own registry.
#include <filesystem>
#include <memory>

#include "app/course.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/sound.h"

namespace flowtest {

struct HeadlessCourse {
  explicit HeadlessCourse(const std::filesystem::path& contentDir) {
    app::Backends b;
    b.calendar = &driver.calendar();
    b.http = &http;
    b.audio = &audio;
    b.dataDir = std::filesystem::temp_directory_path();
    b.contentDir = contentDir.string();
    course = std::make_unique<app::Course>(driver.stage(), b);
  }
  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  rt::RecordingAudio audio{driver.clock()};
  std::unique_ptr<app::Course> course;
};

}  // namespace flowtest
