// The launcher: starts part 1 of the course and waits until the course has ended.
#pragma once

#include "platform/programs.h"

namespace zeft::launcher {

inline constexpr int exit_course_ran = 0;
inline constexpr int exit_cannot_start = 255;

// Starts ZEFT-1 and waits; the exit code of the launcher (the part program's own is not passed on).
int run_launcher(platform::Programs& programs);

}  // namespace zeft::launcher
