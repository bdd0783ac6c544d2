#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// The developer console: "label --> value" lines, never shown to the child.
// Tests install a sink to read what was written. A line holds at most
// kDebugLineCap bytes: a longer one (a request or answer body) keeps its
// first part, cut at a character boundary, and ends with an ellipsis.
constexpr std::size_t kDebugLineCap = 2048;
void debugLine(std::string_view label, std::string_view value);
void debugLine(std::string_view text);
using DebugSink = std::function<void(const std::string&)>;
// Returns the previous sink. An empty sink writes to stderr.
DebugSink setDebugSink(DebugSink sink);

}  // namespace rt
