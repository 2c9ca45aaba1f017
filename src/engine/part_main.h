// What the main of a part program (ZEFT-1, ZEFT-2) does, written once: refuse a second run in the
// same folder before any screen, open the front-end the learner asked for, run the part, and end
// by a crash signal sent from outside once the place is kept.
#pragma once

#include <cstdio>
#include <exception>

#include "engine/run_part.h"
#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/folder_hold.h"

namespace zeft::engine {

template <typename Program>
int part_main() {
  // A second run in the same folder is refused in a sentence where the shell is.
  if (platform::hold_folder(".") == platform::FolderHold::in_use) {
    std::fprintf(stderr, "%s\n", platform::folder_in_use_sentence);
    return exit_course_error;
  }
  int code = 0;
  try {
    const auto frontend = platform::open_frontend(".");
    Program program;
    code = run_part(*frontend, program);
  } catch (const std::exception& error) {  // no terminal or window to run on
    std::fprintf(stderr, "%s\n", error.what());
    return exit_no_frontend;
  }
  platform::end_by_kept_signal();
  return code;
}

}  // namespace zeft::engine
