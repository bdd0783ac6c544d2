#include "runtime/debug.h"

#include <cstdio>

namespace rt {

namespace {
DebugSink& sink() {
  static DebugSink s;
  return s;
}
}  // namespace

void debugLine(std::string_view text) {
  std::string line(text);
  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void debugLine(std::string_view label, std::string_view value) {
  std::string line(label);
  line += "-->";
  line += value;
  debugLine(line);
}

DebugSink setDebugSink(DebugSink s) {
  DebugSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

}  // namespace rt
