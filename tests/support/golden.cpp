/*
 * Compares a text, or a screen dumped to text, with a stored file byte for byte. The result is a
 * message for the test to show, empty on success. In update mode the file is overwritten and
 * nothing is compared.
 */
#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/headless/screen_dump.h"

namespace zeft::testing {

namespace {

// Only the exact value "1" turns updating on.
bool updating() {
  const char* value = std::getenv("ZEFT_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

std::string compare_with_golden(const platform::TextScreen& screen, const std::filesystem::path& file) {
  return compare_text_with_golden(platform::screen_dump(screen), file);
}

std::string compare_text_with_golden(const std::string& actual, const std::filesystem::path& file) {
  if (updating()) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << actual;
    return out ? "" : "cannot write " + file.string();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + " is missing; run the tests with ZEFT_UPDATE_GOLDEN=1 to write it";
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (expected == actual) return "";

  // Name the first line that differs, so a failure reads without a diff tool.
  std::istringstream want(expected);
  std::istringstream got(actual);
  std::string a;
  std::string b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(want, a));
    const bool more_b = static_cast<bool>(std::getline(got, b));
    if (!more_a && !more_b) break;
    // The end flags count too: an extra blank line in one text would otherwise equal the empty
    // string left by the other.
    if (a != b || more_a != more_b) {
      return file.filename().string() + " line " + std::to_string(line) + ":\n  expected: " + a + "\n  actual:   " + b;
    }
  }
  // Reached when only the final newline differs, as getline gives the same lines for both.
  return file.filename().string() + " differs";
}

}  // namespace zeft::testing
