/*
 * Checks a typed entry in full before touching the course clock, so a refused one returns false
 * and changes nothing.
 */
#include "part1/course_dos_clock.h"

#include <cstdio>

#include "part1/date_time_entry.h"

namespace zeft::part1 {

bool CourseDosClock::set_time(std::string_view entry) {
  const auto t = check_time(entry);
  if (!t) return false;
  clock_.set_time(t->hours, t->minutes, t->seconds);
  return true;
}

bool CourseDosClock::set_date(std::string_view entry) {
  const auto d = check_date(entry);
  if (!d) return false;
  clock_.set_date(d->year, d->month, d->day);
  return true;
}

std::string CourseDosClock::weekday_name(const platform::DateTime& date) const {
  char text[16];
  // The weekday lookup reads fixed positions, so 5 March 1990 must become 03-05-1990; the
  // remainders keep a long number from shifting the fields.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
  return part1::weekday_name(text);
}

}  // namespace zeft::part1
