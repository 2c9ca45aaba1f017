/*
 * Dumps a screen to text and compares it byte for byte with a stored file, or rewrites that file
 * on request.
 */
#include "golden_screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/screen_dump.h"

namespace zeft::part1::testing {

::testing::AssertionResult matches_golden(const platform::TextScreen& screen, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(ZEFT_PART1_GOLDEN_DIR) / (name + ".txt");
  const std::string got = platform::screen_dump(screen);
  const char* update = std::getenv("ZEFT_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites; with any other value the comparison runs as usual.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << got;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  // Binary mode, here and when writing, keeps line ends untranslated, so both sides compare equal
  // on every platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden file " << path << " (ZEFT_UPDATE_GOLDEN=1 writes it)";
  std::stringstream want;
  want << in.rdbuf();
  if (want.str() == got) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from " << path << "\n--- want\n"
                                       << want.str() << "--- got\n" << got;
}

}  // namespace zeft::part1::testing
