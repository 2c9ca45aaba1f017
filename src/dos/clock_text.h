// What DOS 3.30's TIME and DATE say of the clock, word for word: the current value and the
// questions. Both the practice prompt and the TIME and DATE exercise show them.
#pragma once

#include <string>
#include <string_view>

#include "platform/course_clock.h"

namespace zeft::dos {

// "Current time is  9:41:07.47": the hours as DOS writes them, without a leading zero.
std::string current_time_line(const platform::DateTime& now);
// "Current date is Tue  1-01-1980": the month as DOS writes it, without a leading zero.
std::string current_date_line(const platform::DateTime& now, std::string_view weekday);

}  // namespace zeft::dos
