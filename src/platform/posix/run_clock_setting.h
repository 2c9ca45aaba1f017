// The course clock's setting for one run of the course, kept in the environment, which every
// program of the run inherits from the one it replaces. The programs of a run all live in the one
// process that the launcher started and waits for, so the setting names its parent, the
// launcher: a setting that reached a program any other way (copied into a shell by hand, left from
// a run long over) counts for nothing, and a new start of the course begins at the machine's clock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/course_clock.h"

namespace zeft::platform {

inline constexpr const char* run_clock_variable = "ZEFT_COURSE_CLOCK";

// "<parent pid>:<offset in ms>".
std::string format_run_clock(pid_t parent, std::int64_t offset_ms);
// The offset, when `value` is one that format_run_clock made for `parent` and within any offset a
// course clock can have.
std::optional<std::int64_t> parse_run_clock(std::string_view value, pid_t parent);

class RunClockSetting : public ClockSetting {
 public:
  std::int64_t load() override;
  void store(std::int64_t offset_ms) override;
};

}  // namespace zeft::platform
