// The launcher: starts part 1 of the course and waits until the course has ended.
#pragma once

#include <functional>

#include "platform/programs.h"

namespace zeft::launcher {

inline constexpr int exit_course_ran = 0;
inline constexpr int exit_cannot_start = 255;

// Starts ZEFT-1 and waits; the exit code of the launcher (the part program's own is not passed on).
// When `launcher_above` (a launcher already waits for this process), replaces itself with ZEFT-1
// instead and returns only when that fails. `after_killed` runs when a signal ended the program
// (the terminal is put right there); `after_ended` is told how the program that ran ended.
int run_launcher(platform::Programs& programs, bool launcher_above = false,
                 const std::function<void()>& after_killed = {},
                 const std::function<void(const platform::StartResult&)>& after_ended = {});

}  // namespace zeft::launcher
