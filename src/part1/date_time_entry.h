// The rules of a typed time or date, as the DOS TIME and DATE commands take them, the weekday name
// shown beside the current date, and the month lengths. Pure: text in, values out.
//
// The rules keep the loose corners of the commands they imitate: an empty seconds field, a
// hundredths field that is not a number (ignored), a two-digit year that always means 19xx, and a
// leap year that is every fourth year (true for the whole accepted range 1980-2099).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zeft::part1 {

struct CheckedTime {
  int hours = 0;     // 0-23
  int minutes = 0;   // 0-59
  int seconds = 0;   // 0-59
  std::string text;  // hh:mm:ss
};

struct CheckedDate {
  int year = 0;   // 1980-2099
  int month = 0;  // 1-12
  int day = 0;    // 1 to the month's length
};

// The entry comes as the simulator hands it over: no leading or trailing blanks, letters in upper
// case. nullopt: the entry is refused.
std::optional<CheckedTime> check_time(std::string_view entry);
std::optional<CheckedDate> check_date(std::string_view entry);

// The three-letter weekday ("Sun" ... "Sat", Wednesday "Wed") of a date given as mm-dd-yyyy.
// True for the years 1901-2099; always one of the seven names.
std::string weekday_name(std::string_view date);

// Days of the months 1-12 (index 0-11); February has 29 days when the year is divisible by 4.
std::array<int, 12> month_days(int year);

// The smallest 1-based position at or after `start` that holds any character of `separators`;
// 0 when there is none, also when `start` lies beyond the end.
int next_separator(std::string_view entry, int start, std::string_view separators);

}  // namespace zeft::part1
