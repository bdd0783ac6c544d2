// The developer console stays quiet during the tests; a test that reads it installs its own sink.
#include <gtest/gtest.h>

#include "runtime/debug.h"

namespace {
class QuietConsole : public ::testing::Environment {
 public:
  void SetUp() override {
    rt::setDebugSink([](const std::string&) {});
  }
};
const auto* kQuiet = ::testing::AddGlobalTestEnvironment(new QuietConsole);
}  // namespace
