// The practice prompt's clock: the course clock, with the rules of a typed time or date that the
// TIME and DATE exercises use, so that both prompts take and refuse the same entries.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_clock.h"
#include "platform/course_clock.h"

namespace zeft::part1 {

class CourseDosClock : public dos::DosClock {
 public:
  explicit CourseDosClock(platform::CourseClock& clock) : clock_(clock) {}

  platform::DateTime now() const override { return clock_.now(); }
  bool set_time(std::string_view entry) override;
  bool set_date(std::string_view entry) override;
  std::string weekday_name(const platform::DateTime& date) const override;

 private:
  platform::CourseClock& clock_;
};

}  // namespace zeft::part1
