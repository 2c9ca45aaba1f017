#include "launcher/launcher.h"

#include "platform/course_files.h"

namespace zeft::launcher {

int run_launcher(platform::Programs& programs, bool launcher_above, const std::function<void()>& after_killed,
                 const std::function<void(const platform::StartResult&)>& after_ended) {
  if (launcher_above) programs.replace(platform::part1_program);
  const platform::StartResult result = programs.start_and_wait(platform::part1_program);
  // A part program ended by a signal it could not catch had no chance to give the terminal back.
  if (result.started && result.signal != 0 && after_killed) after_killed();
  if (result.started && after_ended) after_ended(result);
  return result.started ? exit_course_ran : exit_cannot_start;
}

}  // namespace zeft::launcher
