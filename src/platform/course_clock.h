// The clock that the TIME and DATE exercises read and set: the machine's local time plus an offset
// kept by the course. Setting the time of day or the date moves the offset only; later readings
// show the value set, advancing from the moment of setting. The machine's clock is never set.
// A setting holds for the whole run of the course, across the programs that hand over to each
// other (a ClockSetting keeps it between them); a new run starts from the machine's clock.
#pragma once

#include <cstdint>

namespace zeft::platform {

struct DateTime {
  int year = 1980;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(int year, int month, int day);
DateTime civil_from_days(std::int64_t days);
// Milliseconds since 1970-01-01 00:00 of a local date and time, and back.
std::int64_t to_local_ms(const DateTime& t);
DateTime from_local_ms(std::int64_t ms);

// Where the machine's local time comes from.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Local wall-clock time in milliseconds since 1970-01-01 00:00 local time.
  virtual std::int64_t now_local_ms() = 0;
};

// Where the course clock keeps its setting beyond the running program.
class ClockSetting {
 public:
  virtual ~ClockSetting() = default;
  // The offset kept for this run; 0 when there is none.
  virtual std::int64_t load() = 0;
  virtual void store(std::int64_t offset_ms) = 0;
};

class CourseClock {
 public:
  explicit CourseClock(TimeSource& source) : source_(source) {}
  // Starts from the setting kept for this run, and keeps every new one there.
  CourseClock(TimeSource& source, ClockSetting& setting)
      : source_(source), setting_(&setting), offset_ms_(setting.load()) {}

  DateTime now() const;
  // The time of day becomes hh:mm:ss.00; the date stays.
  void set_time(int hour, int minute, int second);
  // The date becomes year-month-day; the time of day stays.
  void set_date(int year, int month, int day);
  std::int64_t offset_ms() const { return offset_ms_; }

 private:
  void set_offset(std::int64_t offset_ms);

  TimeSource& source_;
  ClockSetting* setting_ = nullptr;
  std::int64_t offset_ms_ = 0;
};

}  // namespace zeft::platform
