/*
 * Measures elapsed time on the steady clock from the object's construction, and splits the wall
 * clock's local time into date fields.
 */
#include "runtime/clock.h"

#include <chrono>
#include <ctime>

namespace rt {

namespace {
std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

std::uint64_t SystemClock::nowMs() const { return static_cast<std::uint64_t>((steadyNs() - startNs_) / 1000000); }

DateTime SystemCalendar::now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  DateTime d;
  // A tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  return d;
}

}  // namespace rt
