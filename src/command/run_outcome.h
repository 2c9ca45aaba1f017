// The exit code of `zeft` from how its run ended: the launcher's own exit code (0 once the course
// has run, 255 when part 1 could not start) and the launcher's report of how the part program
// that ran last ended (launcher/run_report.h). Pure: no I/O.
#pragma once

#include <optional>

#include "platform/programs.h"

namespace zeft::command {

// `launcher`: how the launcher ended; `part_status`: the wait status it reported, none when it
// reported nothing.
int exit_code_of_run(const platform::StartResult& launcher, std::optional<int> part_status);

}  // namespace zeft::command
