/*
 * Carries the course clock's offset between programs as text in the environment, tagged with the
 * parent's process id. store() writes the tag from getppid and load() compares it with getppid
 * again, so the value counts only under the same parent. Whatever is absent or fails to parse
 * loads as 0.
 */
#include "platform/posix/run_clock_setting.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace zeft::platform {

namespace {

// Four centuries either way: more than any machine clock and course date (1980-2099) are apart.
constexpr std::int64_t largest_offset_ms = 400LL * 366 * 86'400'000;

template <typename Number>
bool parse_whole(std::string_view text, Number& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that is no digit and still reports success, so "12x"
  // is refused only by the end check.
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string format_run_clock(pid_t parent, std::int64_t offset_ms) {
  return std::to_string(parent) + ":" + std::to_string(offset_ms);
}

std::optional<std::int64_t> parse_run_clock(std::string_view value, pid_t parent) {
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  pid_t named = 0;
  std::int64_t offset_ms = 0;
  if (!parse_whole(value.substr(0, colon), named) || named != parent) return std::nullopt;
  if (!parse_whole(value.substr(colon + 1), offset_ms)) return std::nullopt;
  if (offset_ms < -largest_offset_ms || offset_ms > largest_offset_ms) return std::nullopt;
  return offset_ms;
}

std::int64_t RunClockSetting::load() {
  const char* value = std::getenv(run_clock_variable);
  if (value == nullptr) return 0;
  return parse_run_clock(value, ::getppid()).value_or(0);
}

void RunClockSetting::store(std::int64_t offset_ms) {
  // An offset of 0 is kept as no variable at all, which load() reads back as 0.
  if (offset_ms == 0) {
    ::unsetenv(run_clock_variable);
  } else {
    ::setenv(run_clock_variable, format_run_clock(::getppid(), offset_ms).c_str(), 1);
  }
}

}  // namespace zeft::platform
