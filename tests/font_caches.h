#pragma once
// Fontconfig and Pango keep their font caches until the process ends; the
// leak checker of sanitizer builds is told so. Included once by each test
// program that draws text with the cairo renderer.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libpango\nleak:libpangoft2\nleak:libpangocairo\nleak:libharfbuzz\nleak:libglib\nleak:libgobject\nleak:libcairo\n";
}
