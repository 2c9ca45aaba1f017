#include "part1/date_time_entry.h"

#include <cstdio>

namespace zeft::part1 {
namespace {

// Characters `from` to `to` of the entry, positions 1-based and inclusive; empty when to < from.
std::string_view field(std::string_view entry, int from, int to) {
  if (to < from) return {};
  return entry.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// A numeric field is at most four digits; an empty one counts as 0.
std::optional<int> numeric_value(std::string_view text) {
  if (text.size() > 4) return std::nullopt;
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  return value;
}

// The separator position, or one past the end of the entry when there is none.
int separator_or_end(std::string_view entry, int start, std::string_view separators) {
  const int p = next_separator(entry, start, separators);
  return p == 0 ? static_cast<int>(entry.size()) + 1 : p;
}

int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int floor_mod(int a, int b) { return ((a % b) + b) % b; }

std::string two_digits(int value) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

}  // namespace

int next_separator(std::string_view entry, int start, std::string_view separators) {
  if (start < 1) start = 1;
  for (int p = start; p <= static_cast<int>(entry.size()); ++p) {
    if (separators.find(entry[static_cast<std::size_t>(p - 1)]) != std::string_view::npos) return p;
  }
  return 0;
}

std::array<int, 12> month_days(int year) {
  std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year % 4 == 0) days[1] = 29;
  return days;
}

std::optional<CheckedTime> check_time(std::string_view entry) {
  const int length = static_cast<int>(entry.size());
  CheckedTime t;

  int p = separator_or_end(entry, 1, ":");
  if (p == 1) return std::nullopt;
  const auto hours = numeric_value(field(entry, 1, p - 1));
  if (!hours || *hours > 23) return std::nullopt;
  t.hours = *hours;

  int start = p + 1;
  if (start <= length) {
    p = separator_or_end(entry, start, ":");
    if (p == start) return std::nullopt;  // an empty minutes field, as in 12::30
    const auto minutes = numeric_value(field(entry, start, p - 1));
    if (!minutes || *minutes > 59) return std::nullopt;
    t.minutes = *minutes;

    // From here only "." separates: seconds, then hundredths.
    start = p + 1;
    p = separator_or_end(entry, start, ".");
    // p <= start: nothing after the minutes, or a "." at once; the seconds stay 0 and whatever
    // follows that "." is ignored.
    if (p > start) {
      const auto seconds = numeric_value(field(entry, start, p - 1));
      if (!seconds || *seconds > 59) return std::nullopt;
      t.seconds = *seconds;
      if (p != length + 1) {
        // Hundredths are checked when they are a number and ignored when they are not; they are
        // never part of the result.
        const auto hundredths = numeric_value(field(entry, p + 1, length));
        if (hundredths && *hundredths > 99) return std::nullopt;
      }
    }
  }

  t.text = two_digits(t.hours) + ":" + two_digits(t.minutes) + ":" + two_digits(t.seconds);
  return t;
}

std::optional<CheckedDate> check_date(std::string_view entry) {
  const int length = static_cast<int>(entry.size());
  constexpr std::string_view separators = "/-";

  int p = next_separator(entry, 1, separators);
  if (p == 0 || p == 1) return std::nullopt;
  // A field that is not a number counts as 0 here, which the range checks below refuse.
  const int month = numeric_value(field(entry, 1, p - 1)).value_or(0);

  int start = p + 1;
  p = next_separator(entry, start, separators);
  if (p == 0 || p == start) return std::nullopt;
  const int day = numeric_value(field(entry, start, p - 1)).value_or(0);

  start = p + 1;
  if (start > length) return std::nullopt;
  // A third separator makes the year not a number.
  int year = numeric_value(field(entry, start, length)).value_or(0);
  if (year > 0 && year < 100) year += 1900;

  if (year < 1980 || year > 2099 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > month_days(year)[static_cast<std::size_t>(month - 1)]) return std::nullopt;
  return CheckedDate{year, month, day};
}

std::string weekday_name(std::string_view date) {
  constexpr std::string_view weekdays = "SunMonTueWedThuFriSat";
  static_assert(weekdays.size() == 21);

  const int month = numeric_value(field(date, 1, 2)).value_or(1);
  const int day = numeric_value(field(date, 4, 5)).value_or(1);
  const int year = numeric_value(field(date, 7, 10)).value_or(1980);

  const auto lengths = month_days(year);
  int day_of_year = day;
  for (int m = 1; m < month && m <= 12; ++m) day_of_year += lengths[static_cast<std::size_t>(m - 1)];

  // 1 January 1978 was a Sunday; (year - 1977) / 4 counts the leap days since then. Rounding
  // down and a remainder kept in 0-6 extend the rule back to 1901, so a machine clock set before
  // 1978 still shows a true weekday instead of reaching outside the table.
  const int leap_days = floor_div(year - 1977, 4);
  const int w = floor_mod((year - 1978) + leap_days + day_of_year - 1, 7);
  return std::string(weekdays.substr(static_cast<std::size_t>(3 * w), 3));
}

}  // namespace zeft::part1
