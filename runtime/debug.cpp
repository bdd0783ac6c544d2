/*
 * Caps the length of each line and hands it to the installed sink, or to stderr without one.
 */
#include "runtime/debug.h"

#include <cstdio>

namespace rt {

namespace {
DebugSink& sink() {
  // Built on first use, so static initialisers elsewhere can write lines too.
  static DebugSink s;
  return s;
}
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

std::string capped(std::string_view text) {
  if (text.size() <= kDebugLineCap) return std::string(text);
  // The ellipsis takes three bytes, so the cut starts at 2045 and moves back while the first byte
  // left out continues a character.
  std::size_t cut = kDebugLineCap - kEllipsis.size();
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  std::string line(text.substr(0, cut));
  line += kEllipsis;
  return line;
}

}  // namespace

void debugLine(std::string_view text) {
  std::string line = capped(text);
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
