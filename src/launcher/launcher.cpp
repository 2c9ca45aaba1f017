/*
 * Turns the outcome of one blocking start into one of two exit codes.
 */
#include "launcher/launcher.h"

namespace zeft::launcher {

int run_launcher(platform::Programs& programs) {
  const platform::StartResult result = programs.start_and_wait("ZEFT-1");
  return result.started ? exit_course_ran : exit_cannot_start;
}

}  // namespace zeft::launcher
