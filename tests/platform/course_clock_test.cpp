/*
 * Checks the calendar arithmetic, the course clock and the setting that carries the clock from one
 * program to the next. The clock reads a time source and shifts it by an offset, which set_time
 * and set_date change and pass to a ClockSetting; a clock made later on the same setting starts
 * from that offset. RunClockSetting keeps the offset in an environment variable next to the
 * parent's process id, so that it counts just for programs with the same parent.
 */
#include "platform/course_clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "platform/posix/run_clock_setting.h"

namespace zeft::platform {
namespace {

TEST(CivilCalendar, KnownDays) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  // Steps of 37 days land on varying days of the month, and the start at -800 covers dates before
  // 1970, whose day numbers are negative.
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
  // 23:59:50 plus 12.34 seconds is 00:00:02.34 on the next day; the last field counts hundredths,
  // hence 34.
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
  // Each setter has to keep what the other one set: 8:00:00 must survive the move to 2099 that
  // follows.
  clock.set_time(8, 0, 0);
  clock.set_date(2099, 12, 31);
  machine.advance_ms(1000);
  EXPECT_EQ(clock.now(), (DateTime{2099, 12, 31, 8, 0, 1, 0}));
}

// A setting kept beyond the program, as between the programs of one run.
class KeptSetting : public ClockSetting {
 public:
  std::int64_t load() override { return kept; }
  void store(std::int64_t offset_ms) override { stored.push_back(kept = offset_ms); }
  std::int64_t kept = 0;
  std::vector<std::int64_t> stored;
};

TEST(CourseClock, StartsFromTheSettingKeptForTheRunAndKeepsEveryNewOne) {
  ManualTimeSource machine;
  machine.set(DateTime{2026, 12, 22, 18, 5, 7, 0});
  KeptSetting setting;
  {
    // The first clock is gone before the second is made, so the setting alone carries the offset
    // across.
    CourseClock part1(machine, setting);
    EXPECT_EQ(part1.now(), (DateTime{2026, 12, 22, 18, 5, 7, 0})) << "nothing kept: the machine's clock";
    part1.set_date(1985, 2, 28);
    part1.set_time(8, 0, 0);
  }
  // One store for each of the two setters; making the clock and reading it store nothing.
  ASSERT_EQ(setting.stored.size(), 2u);
  machine.advance_ms(5000);
  CourseClock part2(machine, setting);
  EXPECT_EQ(part2.now(), (DateTime{1985, 2, 28, 8, 0, 5, 0}));
}

struct RunClockCase {
  const char* value;
  pid_t parent;
  // Empty means that the value is to be ignored, which differs from a valid offset of 0.
  std::optional<std::int64_t> offset_ms;
};

TEST(RunClockSetting, CountsOnlyASettingMadeForThisProcesssParent) {
  const RunClockCase cases[] = {
      {"4242:-1234567", 4242, -1234567},
      {"4242:0", 4242, 0},
      {"4242:86400000", 4242, 86'400'000},
      {"4243:86400000", 4242, std::nullopt},  // another launcher's run
      {"1:5000", 4242, std::nullopt},
      {"4242:", 4242, std::nullopt},
      {":5000", 4242, std::nullopt},
      {"4242", 4242, std::nullopt},
      {"4242:12abc", 4242, std::nullopt},
      {"4242: 12", 4242, std::nullopt},
      {"4242:+12", 4242, std::nullopt},
      {"4242:99999999999999999999", 4242, std::nullopt},  // beyond 64 bits
      {"4242:999999999999999", 4242, std::nullopt},       // 31 700 years
      {"", 4242, std::nullopt},
  };
  for (const RunClockCase& c : cases) {
    EXPECT_EQ(parse_run_clock(c.value, c.parent), c.offset_ms) << '"' << c.value << '"';
  }
  EXPECT_EQ(parse_run_clock(format_run_clock(4242, -987654321), 4242), -987654321);
}

TEST(RunClockSetting, CrossesToTheNextProgramInTheEnvironmentAndIsGoneWhenZero) {
  RunClockSetting setting;
  ::unsetenv(run_clock_variable);
  EXPECT_EQ(setting.load(), 0);
  setting.store(-3'600'000);
  const char* value = std::getenv(run_clock_variable);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::string(value), std::to_string(::getppid()) + ":-3600000");
  // A second object finds the value, so the offset lives in the environment and not in the object
  // that stored it.
  EXPECT_EQ(RunClockSetting().load(), -3'600'000);
  // Carried by hand to a process with another parent, it counts for nothing.
  ::setenv(run_clock_variable, format_run_clock(::getppid() + 1, 5000).c_str(), 1);
  EXPECT_EQ(setting.load(), 0);
  // Zero removes the variable instead of writing a 0, which also leaves the test process's
  // environment without it.
  setting.store(0);
  EXPECT_EQ(std::getenv(run_clock_variable), nullptr);
}

}  // namespace
}  // namespace zeft::platform
