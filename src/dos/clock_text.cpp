/*
 * Joins fixed message text with clock fields formatted into a small local buffer, for the TIME and
 * DATE answers.
 */
#include "dos/clock_text.h"

#include <cstdio>

#include "dos/messages.h"

namespace zeft::dos {

std::string current_time_line(const platform::DateTime& now) {
  char text[32];
  // The remainders bound each field's width, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", now.hour % 100, now.minute % 100, now.second % 100,
                now.hundredths % 100);
  return std::string(message::current_time_is) + text;
}

std::string current_date_line(const platform::DateTime& now, std::string_view weekday) {
  char text[32];
  std::snprintf(text, sizeof text, " %2d-%02d-%04d", now.month % 100, now.day % 100, now.year % 10000);
  return std::string(message::current_date_is) + std::string(weekday) + text;
}

}  // namespace zeft::dos
