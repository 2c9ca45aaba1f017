/*
 * Turns the system clock into milliseconds of local time: the calendar fields pass through
 * to_local_ms, and the part of the second below a millisecond is cut off.
 */
#include "platform/posix/system_time_source.h"

#include <sys/time.h>

#include <ctime>

namespace zeft::platform {

std::int64_t SystemTimeSource::now_local_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  DateTime t;
  // tm_year counts from 1900 and tm_mon from 0.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return to_local_ms(t) + now.tv_nsec / 1'000'000;
}

}  // namespace zeft::platform
