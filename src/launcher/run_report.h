// How the run ended, told to the `zeft` command that started the launcher. The launcher's own exit
// code is the PC's (0 once the course has run, 255 when part 1 cannot start) and does not say
// whether the part program ran as it should; `zeft`, which promises its caller more, hands the
// launcher the writing end of a pipe of its own and reads there how the last part program ended.
//
// The setting ZEFT_RUN_REPORT=FD,PID names the pipe's descriptor and the process that reads it,
// which must be the launcher's parent: one set by hand or inherited from elsewhere counts for
// nothing. The report is the part program's wait status (its exit code times 256, or the signal
// that ended it) as four bytes in the machine's order.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/programs.h"

namespace zeft::launcher {

inline constexpr const char* run_report_setting = "ZEFT_RUN_REPORT";

// The setting's value for a pipe end `fd` read by process `reader`.
inline std::string run_report_value(int fd, pid_t reader) { return std::to_string(fd) + "," + std::to_string(reader); }

// The wait status a report carries for `result` (a part program that started).
inline int reported_status(const platform::StartResult& result) {
  return result.signal != 0 ? result.signal : (result.exit_code & 0xff) << 8;
}

// The pipe the setting names when it is this launcher's to write (the parent reads it and it is a
// pipe open for writing), made close-on-exec so that the part programs never hold it; -1 otherwise.
// The setting is removed either way: the programs of the run have nothing to do with it.
int take_run_report();

// Writes the report of `result` to `fd` (nothing when `fd` is -1).
void report_run(int fd, const platform::StartResult& result);

}  // namespace zeft::launcher
