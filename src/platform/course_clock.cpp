/*
 * Converts between calendar dates and milliseconds since 1970, and builds on that a clock that can
 * be set apart from the machine's. A reading adds the offset to the source's time and splits the
 * sum into fields; the setters work backwards, from the wanted time to the offset that yields it.
 * Both setters end in set_offset, which also stores the value in the ClockSetting if there is one.
 */
#include "platform/course_clock.h"

namespace zeft::platform {

namespace {
constexpr std::int64_t ms_per_day = 86'400'000;

// C++ division truncates towards zero; this rounds down, so that times before 1970 fall in the
// right day: -1 ms gives day -1, not day 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

// Civil-calendar arithmetic on 400-year eras (146097 days each), March-based years so that the leap
// day is the last day of a year.
std::int64_t days_from_civil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t m = month > 2 ? month - 3 : month + 9;
  // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 31
  // for April, 61 for May.
  const std::int64_t day_of_year = (153 * m + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

DateTime civil_from_days(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t day_of_era = z - era * 146097;
  // The corrections take out the leap days before the division by 365; the last one keeps day
  // 146096, the end of an era, in year 399 instead of 400.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

std::int64_t to_local_ms(const DateTime& t) {
  return days_from_civil(t.year, t.month, t.day) * ms_per_day +
         ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
}

DateTime from_local_ms(std::int64_t ms) {
  const std::int64_t days = floor_div(ms, ms_per_day);
  std::int64_t rest = ms - days * ms_per_day;
  DateTime t = civil_from_days(days);
  t.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  t.minute = static_cast<int>(rest / 60'000);
  rest %= 60'000;
  t.second = static_cast<int>(rest / 1000);
  t.hundredths = static_cast<int>((rest % 1000) / 10);
  return t;
}

DateTime CourseClock::now() const { return from_local_ms(source_.now_local_ms() + offset_ms_); }

void CourseClock::set_time(int hour, int minute, int second) {
  DateTime wanted = now();
  wanted.hour = hour;
  wanted.minute = minute;
  wanted.second = second;
  wanted.hundredths = 0;
  set_offset(to_local_ms(wanted) - source_.now_local_ms());
}

void CourseClock::set_date(int year, int month, int day) {
  // One reading serves both the time of day and the offset, so no time can slip in between the
  // two.
  const std::int64_t machine = source_.now_local_ms();
  const std::int64_t shown = machine + offset_ms_;
  const std::int64_t time_of_day = shown - floor_div(shown, ms_per_day) * ms_per_day;
  set_offset(days_from_civil(year, month, day) * ms_per_day + time_of_day - machine);
}

void CourseClock::set_offset(std::int64_t offset_ms) {
  offset_ms_ = offset_ms;
  if (setting_ != nullptr) setting_->store(offset_ms);
}

}  // namespace zeft::platform
