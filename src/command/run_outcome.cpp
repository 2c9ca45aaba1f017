#include "command/run_outcome.h"

#include <sys/wait.h>

#include "command/command_line.h"
#include "engine/part_exit_codes.h"
#include "platform/posix/posix_programs.h"

namespace zeft::command {

namespace {

// A program ended by a signal: the shells' way of saying so.
constexpr int exit_by_signal(int sig) { return 128 + sig; }

}  // namespace

int exit_code_of_run(const platform::StartResult& launcher, std::optional<int> part_status) {
  if (!launcher.started) return exit_cannot_start;
  if (launcher.signal != 0) return exit_by_signal(launcher.signal);
  // The launcher's contract is the PC's: anything but 0 is part 1 that did not start.
  if (launcher.exit_code != 0) return exit_cannot_start;
  if (!part_status) return exit_course_ran;
  const int status = *part_status;
  if (WIFSIGNALED(status)) return exit_by_signal(WTERMSIG(status));
  if (!WIFEXITED(status)) return exit_course_ran;
  const int code = WEXITSTATUS(status);
  if (code == engine::exit_ended) return exit_course_ran;
  // The next program of the course could not be loaded ("File not found").
  if (code == platform::exit_not_replaced) return exit_cannot_start;
  // Every other end said why in a sentence (no terminal, a damaged course file, the folder in use,
  // ...), whichever reason a part program gives.
  return exit_cannot_run;
}

}  // namespace zeft::command
