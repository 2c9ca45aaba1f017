// ZEFT-2: part 2 of the course, started by ZEFT-1; it hands back to the launcher ZEFT.
#include <cstdio>

#include "engine/run_part.h"
#include "part2/part2_program.h"
#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/folder_hold.h"

int main() {
  // Before any screen: a second run in the same folder is refused in a sentence where the shell is.
  if (zeft::platform::hold_folder(".") == zeft::platform::FolderHold::in_use) {
    std::fprintf(stderr, "%s\n", zeft::platform::folder_in_use_sentence);
    return zeft::engine::exit_course_error;
  }
  int code = 0;
  try {
    const auto frontend = zeft::platform::open_frontend(".");
    zeft::part2::Part2Program program;
    code = zeft::engine::run_part(*frontend, program);
  } catch (const std::exception& error) {  // no terminal or window to run on
    std::fprintf(stderr, "%s\n", error.what());
    return zeft::engine::exit_no_frontend;
  }
  // A crash signal sent from outside ended the run: the place is kept, and the program ends by it.
  zeft::platform::end_by_kept_signal();
  return code;
}
