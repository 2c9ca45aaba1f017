/*
 * Checks how typed times and dates are judged, how weekdays and month lengths are worked out, and
 * how a separator is found in an entry. The entry checks are table-driven: a row pairs a typed
 * string with its expected value or with a marker for refusal, and one parameterized body branches
 * on that marker. The weekday sweep takes its day limits from month_days and its reference from
 * platform::days_from_civil, so it tests the two date helpers against each other's errors. The
 * tests work on plain strings and numbers and share no state, so they can run in any order.
 */
#include "part1/date_time_entry.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <string>

#include "platform/course_clock.h"

namespace zeft::part1 {
namespace {

struct TimeCase {
  const char* entry;
  const char* want;  // hh:mm:ss, or nullptr when refused
};

// GoogleTest prints a parameter through this operator. The quotes keep an empty or
// blank-containing entry visible in the report.
std::ostream& operator<<(std::ostream& os, const TimeCase& c) { return os << "«" << c.entry << "»"; }

class CheckTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(CheckTime, AcceptsOrRefuses) {
  const auto& c = GetParam();
  const auto got = check_time(c.entry);
  if (c.want == nullptr) {
    // The streamed message is evaluated only when the expectation fails, which is when got holds a
    // value, so the dereference never meets an empty optional.
    EXPECT_FALSE(got.has_value()) << "accepted as " << got->text;
  } else {
    // This has to be an ASSERT: a refused entry must leave the test here, before the next line
    // dereferences got.
    ASSERT_TRUE(got.has_value()) << "refused";
    EXPECT_EQ(got->text, c.want);
  }
}

// An empty last field counts as 0, so 12: is noon, but the hour is required and 12::30 is refused
// for its empty middle field. In the hundredths, .100 is a number above 99 and refuses the entry,
// while .12345 has too many digits to be a number and is ignored. With empty seconds the
// hundredths are not judged at all, so 12:30:.999 passes.
INSTANTIATE_TEST_SUITE_P(Entries, CheckTime,
                         ::testing::Values(
                             // hours alone
                             TimeCase{"0", "00:00:00"}, TimeCase{"7", "07:00:00"}, TimeCase{"23", "23:00:00"},
                             TimeCase{"24", nullptr}, TimeCase{"", nullptr}, TimeCase{"A", nullptr},
                             // the separators and empty fields
                             TimeCase{"12:", "12:00:00"}, TimeCase{"12:5", "12:05:00"}, TimeCase{"12:30:", "12:30:00"},
                             TimeCase{"1:2:3", "01:02:03"}, TimeCase{":30", nullptr}, TimeCase{":", nullptr},
                             TimeCase{"12::30", nullptr}, TimeCase{"12:60", nullptr}, TimeCase{"12:59", "12:59:00"},
                             TimeCase{"12:30:60", nullptr}, TimeCase{"23:59:59", "23:59:59"},
                             // hundredths: checked when a number, ignored when not
                             TimeCase{"12:30:15.99", "12:30:15"}, TimeCase{"12:30:15.100", nullptr},
                             TimeCase{"12:30:15.AB", "12:30:15"}, TimeCase{"12:30:15.", "12:30:15"},
                             TimeCase{"12:30:15.12345", "12:30:15"}, TimeCase{"12:30:15.1.2", "12:30:15"},
                             TimeCase{"12:30:.5", "12:30:00"}, TimeCase{"12:30:.999", "12:30:00"},
                             // four digits at most in a field
                             TimeCase{"0012:0030", "12:30:00"}, TimeCase{"00012", nullptr},
                             TimeCase{"12:00030", nullptr}, TimeCase{"12:30:00015", nullptr},
                             TimeCase{"0023:0059:0059", "23:59:59"},
                             // wrong separators and stray characters
                             TimeCase{"12.30", nullptr}, TimeCase{"12:30.15", nullptr},
                             TimeCase{"12:30:15:10", nullptr}, TimeCase{"12: 30", nullptr}, TimeCase{"12 :30", nullptr},
                             TimeCase{"12/30", nullptr}, TimeCase{"-1", nullptr}, TimeCase{"12:3A", nullptr}));

// Year 0 can serve as the refusal marker because no accepted year lies below 1980. The month and
// day of such a row are not read.
struct DateCase {
  const char* entry;
  int year, month, day;  // year 0: refused
};

std::ostream& operator<<(std::ostream& os, const DateCase& c) { return os << "«" << c.entry << "»"; }

class CheckDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(CheckDate, AcceptsOrRefuses) {
  const auto& c = GetParam();
  const auto got = check_date(c.entry);
  if (c.year == 0) {
    EXPECT_FALSE(got.has_value()) << "accepted as " << got->year << "-" << got->month << "-" << got->day;
  } else {
    ASSERT_TRUE(got.has_value()) << "refused";
    EXPECT_EQ(got->year, c.year);
    EXPECT_EQ(got->month, c.month);
    EXPECT_EQ(got->day, c.day);
  }
}

// The century is added by value, not by the number of digits typed: 85 and 0085 both become 1985,
// while 100 and 985 stay as they are and fall below 1980. The two separators may be mixed within
// one date. A leading separator leaves the month empty, which is why -1-85 is refused.
INSTANTIATE_TEST_SUITE_P(
    Entries, CheckDate,
    ::testing::Values(DateCase{"1-1-80", 1980, 1, 1}, DateCase{"12/31/99", 1999, 12, 31},
                      DateCase{"1/1/2000", 2000, 1, 1}, DateCase{"12-25/1985", 1985, 12, 25},
                      DateCase{"12/25-1985", 1985, 12, 25},
                      // the years: two digits mean 19xx, 0 stays 0
                      DateCase{"1/1/00", 0, 0, 0}, DateCase{"1/1/0", 0, 0, 0}, DateCase{"1/1/79", 0, 0, 0},
                      DateCase{"1/1/99", 1999, 1, 1}, DateCase{"1/1/100", 0, 0, 0}, DateCase{"1/1/985", 0, 0, 0},
                      DateCase{"1/1/1979", 0, 0, 0}, DateCase{"1/1/1980", 1980, 1, 1},
                      DateCase{"12/31/2099", 2099, 12, 31}, DateCase{"1/1/2100", 0, 0, 0},
                      DateCase{"1/1/19800", 0, 0, 0},
                      // February and the month lengths
                      DateCase{"2/29/84", 1984, 2, 29}, DateCase{"2/29/85", 0, 0, 0}, DateCase{"2/28/85", 1985, 2, 28},
                      DateCase{"2-29-2000", 2000, 2, 29}, DateCase{"2/30/2000", 0, 0, 0},
                      DateCase{"2/29/2096", 2096, 2, 29}, DateCase{"2/29/2099", 0, 0, 0}, DateCase{"4/31/85", 0, 0, 0},
                      DateCase{"4/30/85", 1985, 4, 30}, DateCase{"1/32/85", 0, 0, 0}, DateCase{"13/1/85", 0, 0, 0},
                      DateCase{"0/1/85", 0, 0, 0}, DateCase{"1/0/85", 0, 0, 0},
                      // missing and empty fields, separators at the ends
                      DateCase{"12/25", 0, 0, 0}, DateCase{"12/25/", 0, 0, 0}, DateCase{"/25/85", 0, 0, 0},
                      DateCase{"12//85", 0, 0, 0}, DateCase{"1/1/1985/", 0, 0, 0}, DateCase{"-1-85", 0, 0, 0},
                      DateCase{"", 0, 0, 0}, DateCase{"12251985", 0, 0, 0}, DateCase{"/", 0, 0, 0},
                      // four digits at most; leading zeros allowed
                      DateCase{"0012/0025/1985", 1985, 12, 25}, DateCase{"01/01/0085", 1985, 1, 1},
                      DateCase{"00012/25/1985", 0, 0, 0}, DateCase{"12/00025/1985", 0, 0, 0},
                      // stray characters make a field 0, which no range allows
                      DateCase{"1A/1/85", 0, 0, 0}, DateCase{"1/1/85A", 0, 0, 0}, DateCase{"1/ 1/85", 0, 0, 0},
                      DateCase{"1.1.85", 0, 0, 0}));

// These weekdays are literals, so they hold independently of the day-count arithmetic used by the
// sweep below. The argument is always a zero-padded mm-dd-yyyy string.
TEST(WeekdayName, NamedCases) {
  EXPECT_EQ(weekday_name("01-01-1980"), "Tue");
  EXPECT_EQ(weekday_name("01-01-2000"), "Sat");
  EXPECT_EQ(weekday_name("02-29-1984"), "Wed");
  EXPECT_EQ(weekday_name("12-31-2099"), "Thu");
  // A machine clock left before 1978 (as an unset clock at 1 January 1970 is).
  EXPECT_EQ(weekday_name("01-01-1970"), "Thu");
  EXPECT_EQ(weekday_name("12-31-1977"), "Sat");
}

// Every day of 1980-2099, the years the course can set, and back to 1901 for a machine clock
// that was never set, against the calendar computed another way.
TEST(WeekdayName, AgreesWithTheCalendarFrom1901To2099) {
  // Day 0 of the count is a Thursday, so the table starts there. For example, 1980-01-01 is day
  // 3652, 3652 % 7 is 5, and names[5] is Tue.
  constexpr const char* names[7] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01
  // A month that month_days made too short would skip days without any weekday mismatch, so the
  // total is compared at the end. The range holds 199 years with 49 leap days: 199 * 365 + 49 =
  // 72684.
  int checked = 0;
  // Within these years a plain four-year leap rule agrees with the Gregorian calendar. Widening
  // the range to 1900 or 2100 would break that, as neither is a leap year.
  for (int year = 1901; year <= 2099; ++year) {
    const auto lengths = month_days(year);
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= lengths[static_cast<std::size_t>(month - 1)]; ++day) {
        char date[32];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
        const auto days = platform::days_from_civil(year, month, day);
        // Days before 1970 are negative and % keeps the sign in C++, so 7 is added before the
        // second remainder. 1969-12-31 is day -1, which becomes index 6, Wed. ASSERT stops at the
        // first bad day instead of reporting thousands.
        ASSERT_EQ(weekday_name(date), names[((days % 7) + 7) % 7]) << date;
        ++checked;
      }
    }
  }
  // The leap rule of month_days matches the calendar over the range: every day was a real day.
  EXPECT_EQ(checked, static_cast<int>(platform::days_from_civil(2100, 1, 1) - platform::days_from_civil(1901, 1, 1)));
}

// The array is indexed from 0, so [1] is February. 2000 is a leap year under the full Gregorian
// rule too, being divisible by 400.
TEST(MonthDays, FebruaryFollowsTheFourYearRule) {
  EXPECT_EQ(month_days(1984)[1], 29);
  EXPECT_EQ(month_days(1985)[1], 28);
  EXPECT_EQ(month_days(2000)[1], 29);
  const std::array<int, 12> common{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  EXPECT_EQ(month_days(1987), common);
}

// Positions count from 1, for start as well as want, which leaves 0 free to mean that no separator
// was found.
struct SeparatorCase {
  const char* entry;
  int start;
  const char* set;
  int want;
};

std::ostream& operator<<(std::ostream& os, const SeparatorCase& c) {
  return os << "«" << c.entry << "» from " << c.start;
}

class NextSeparator : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(NextSeparator, FindsTheFirstAtOrAfterStart) {
  const auto& c = GetParam();
  EXPECT_EQ(next_separator(c.entry, c.start, c.set), c.want) << c.entry << " from " << c.start;
}

// The search includes the start position itself: from 3 the colon of 12:30 is found at 3, from 4
// it is missed. A start beyond the end, such as 6 or 60 in five characters, must give 0. The set
// is a list of single characters, not a sequence, so /- finds the hyphen at 2 and then the slash
// at 4.
INSTANTIATE_TEST_SUITE_P(Entries, NextSeparator,
                         ::testing::Values(SeparatorCase{"12:30", 1, ":", 3}, SeparatorCase{"12:30", 3, ":", 3},
                                           SeparatorCase{"12:30", 4, ":", 0}, SeparatorCase{"12:30", 6, ":", 0},
                                           SeparatorCase{"12:30", 60, ":", 0}, SeparatorCase{"", 1, ":", 0},
                                           SeparatorCase{"1-2/3", 1, "/-", 2}, SeparatorCase{"1-2/3", 3, "/-", 4},
                                           SeparatorCase{"1.2:3", 1, ":", 4}));

}  // namespace
}  // namespace zeft::part1
