// What TIME, DATE and the stamps of new files need from the program: its clock and its rules for a
// typed time or date. The course has both already (the course clock, an offset over the machine's,
// and the rules of its TIME and DATE prompt); the program hands them in through this interface so
// that the machine keeps one set of rules with the rest of the course.
#pragma once

#include <string>
#include <string_view>

#include "platform/course_clock.h"

namespace zeft::dos {

class DosClock {
 public:
  virtual ~DosClock() = default;
  virtual platform::DateTime now() const = 0;
  // Checks a typed entry (no blanks around it, letters in capitals) and, when it is valid, sets
  // the clock from it. false: the entry is refused and the clock is as it was.
  virtual bool set_time(std::string_view entry) = 0;
  virtual bool set_date(std::string_view entry) = 0;
  // The three-letter weekday name of a date.
  virtual std::string weekday_name(const platform::DateTime& date) const = 0;
};

}  // namespace zeft::dos
