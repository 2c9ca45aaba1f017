// ZEFT-1: part 1 of the course, started by the launcher; it hands over to ZEFT-2.
#include <cstdio>

#include "part1/part1_program.h"
#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"

int main() {
  int code = 0;
  try {
    const auto frontend = zeft::platform::open_frontend(".");
    code = zeft::engine::run_part(*frontend, zeft::part1::program());
  } catch (const std::exception& error) {  // no terminal or window to run on
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  // A crash signal sent from outside ended the run: the place is kept, and the program ends by it.
  zeft::platform::end_by_kept_signal();
  return code;
}
