/*
 * Swaps the debug sink for one that collects lines, calls rt::debugLine, and puts the old sink
 * back before the collected text is compared. The first test covers the plain and the labelled
 * form, the second the length cap.
 */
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


// The sink holds a reference to the local vector, so the old sink must be back before this
// returns.
std::vector<std::string> written(const std::string& label, const std::string& value) {
  std::vector<std::string> lines;
  auto old = rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  rt::debugLine(label, value);
  rt::setDebugSink(old);
  return lines;
}

TEST(DebugLine, ALongLineKeepsItsFirstPartCutBetweenCharacters) {
  // Two-byte characters, so that a cut at the byte cap would fall inside one.
  for (const std::string& value : {std::string(5000, 'a'), [] {
         std::string s;
         for (int i = 0; i < 3000; ++i) s += "\xC3\xB1";
         return s;
       }()}) {
    auto lines = written("label", value);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& l = lines[0];
    EXPECT_LE(l.size(), rt::kDebugLineCap);
    EXPECT_GT(l.size(), rt::kDebugLineCap - 8);
    EXPECT_EQ(l.rfind("label-->", 0), 0u);
    EXPECT_EQ(l.substr(l.size() - 3), "\xE2\x80\xA6");
    // "label-->" takes 8 bytes and the ellipsis 3, so dropping 11 bytes leaves just the part kept
    // from the value.
    const std::string kept = l.substr(8, l.size() - 11);
    EXPECT_EQ(value.compare(0, kept.size(), kept), 0) << "the first part, unchanged";
    EXPECT_EQ(kept.size() % (value[0] == 'a' ? 1 : 2), 0u) << "no character cut in two";
  }
  // With the 8 bytes of label and arrow this value fills the cap exactly, so it must come through
  // whole, without an ellipsis.
  const std::string exact(rt::kDebugLineCap - 8, 'b');
  EXPECT_EQ(written("label", exact), std::vector<std::string>{"label-->" + exact});
}

}  // namespace
