// ZEFT-1: part 1 of the course, started by the launcher; it hands over to ZEFT-2.
#include <cstdio>

#include "part1/part1_program.h"
#include "platform/open_frontend.h"

int main() {
  try {
    const auto frontend = zeft::platform::open_frontend(".");
    return zeft::engine::run_part(*frontend, zeft::part1::program());
  } catch (const std::exception& error) {  // no terminal or window to run on
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}
