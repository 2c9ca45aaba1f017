// ZEFT-2: part 2 of the course, started by ZEFT-1; it hands back to the launcher ZEFT.
#include <cstdio>

#include "part2/part2_program.h"
#include "platform/open_frontend.h"

int main() {
  try {
    const auto frontend = zeft::platform::open_frontend(".");
    return zeft::engine::run_part(*frontend, zeft::part2::program());
  } catch (const std::exception& error) {  // no terminal or window to run on
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}
