/*
 * Prints the broken promise to stderr, then aborts, which libFuzzer records as a crash.
 */
#include <cstdio>
#include <cstdlib>

#include "harnesses.h"

namespace zeft::fuzz {

void broken(std::string_view promise) {
  std::fprintf(stderr, "fuzz finding: %.*s\n", static_cast<int>(promise.size()), promise.data());
  std::abort();
}

}  // namespace zeft::fuzz
