// ZEFT-2: part 2 of the course, started by ZEFT-1; it hands back to the launcher ZEFT.
#include <cstdio>

#include "part2/part2_program.h"
#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"

int main() {
  int code = 0;
  try {
    const auto frontend = zeft::platform::open_frontend(".");
    code = zeft::engine::run_part(*frontend, zeft::part2::program());
  } catch (const std::exception& error) {  // no terminal or window to run on
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  // A crash signal sent from outside ended the run: the place is kept, and the program ends by it.
  zeft::platform::end_by_kept_signal();
  return code;
}
