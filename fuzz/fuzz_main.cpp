// The libFuzzer entry of one harness, chosen when the program is built (ZEFT_FUZZ_HARNESS).
#include <cstddef>
#include <cstdint>

#include "harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zeft::fuzz::ZEFT_FUZZ_HARNESS(zeft::fuzz::Input(data, size));
  return 0;
}
