#pragma once
#include <cstdint>

namespace rt {

// Milliseconds since the application started.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t nowMs() const = 0;
};

struct DateTime {
  int year = 2000, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
};

// Local date and time of day.
class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual DateTime now() const = 0;
};

// A clock the tests set by hand.
class TestClock : public Clock {
 public:
  std::uint64_t nowMs() const override { return ms_; }
  void set(std::uint64_t ms) { ms_ = ms; }
  void advance(std::uint64_t ms) { ms_ += ms; }

 private:
  std::uint64_t ms_ = 0;
};

class TestCalendar : public Calendar {
 public:
  DateTime now() const override { return dt_; }
  void set(const DateTime& dt) { dt_ = dt; }

 private:
  DateTime dt_;
};

// The real ones, on the steady clock and the local time zone.
class SystemClock : public Clock {
 public:
  SystemClock();
  std::uint64_t nowMs() const override;

 private:
  std::int64_t startNs_;
};

class SystemCalendar : public Calendar {
 public:
  DateTime now() const override;
};

}  // namespace rt
