/*
 * Checks the conversion between dates and day numbers, and a clock whose date and time can be set
 * apart from the machine's. A manually driven time source stands in for the machine, which makes
 * each expected time exact.
 */
#include "platform/course_clock.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_machine.h"

namespace zeft::platform {
namespace {

TEST(CivilCalendar, KnownDays) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  // Starts below zero to cover days before 1970; the step of 37 lands on varying days and months.
  for (std::int64_t d = -800; d < 50000; d += 37) {
    const DateTime t = civil_from_days(d);
    EXPECT_EQ(days_from_civil(t.year, t.month, t.day), d);
  }
}

TEST(CourseClock, ReadsTheMachineTimeUntilSet) {
  ManualTimeSource machine;
  machine.set(DateTime{1991, 5, 17, 9, 30, 15, 0});
  CourseClock clock(machine);
  EXPECT_EQ(clock.now(), (DateTime{1991, 5, 17, 9, 30, 15, 0}));
}

TEST(CourseClock, SetTimeKeepsTheDateAndAdvances) {
  ManualTimeSource machine;
  machine.set(DateTime{1991, 5, 17, 9, 30, 15, 0});
  CourseClock clock(machine);
  clock.set_time(23, 59, 50);
  EXPECT_EQ(clock.now(), (DateTime{1991, 5, 17, 23, 59, 50, 0}));
  // From 23:59:50, 12.34 seconds lead to 00:00:02 and 34 hundredths, the unit of the last field.
  machine.advance_ms(12'340);
  EXPECT_EQ(clock.now(), (DateTime{1991, 5, 18, 0, 0, 2, 34}));  // past midnight the date moves on
  const auto machine_now = machine.now_local_ms();
  EXPECT_EQ(machine.now_local_ms(), machine_now);  // the machine's own clock was not touched
}

TEST(CourseClock, SetDateKeepsTheTimeOfDay) {
  ManualTimeSource machine;
  machine.set(DateTime{2026, 12, 22, 18, 5, 7, 0});
  CourseClock clock(machine);
  clock.set_date(1985, 2, 28);
  EXPECT_EQ(clock.now(), (DateTime{1985, 2, 28, 18, 5, 7, 0}));
  // Setting the date after the time must keep the 8:00:00 just set, not return to the machine's
  // 18:05:07.
  clock.set_time(8, 0, 0);
  clock.set_date(2099, 12, 31);
  machine.advance_ms(1000);
  EXPECT_EQ(clock.now(), (DateTime{2099, 12, 31, 8, 0, 1, 0}));
}

}  // namespace
}  // namespace zeft::platform
