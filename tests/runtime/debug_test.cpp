#include "runtime/debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DebugLine, OneArgumentIsWrittenAsGivenAndTwoAsLabelAndValue) {
  std::vector<std::string> lines;
  auto old = rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  rt::debugLine("unknown field 'sumaP5' read unset");
  rt::debugLine("already-->arrowed");
  rt::debugLine("");
  rt::debugLine("validar", "3");
  rt::setDebugSink(old);
  EXPECT_EQ(lines, (std::vector<std::string>{"unknown field 'sumaP5' read unset", "already-->arrowed", "", "validar-->3"}));
}

}  // namespace
