/*
 * Makes the course's terminal modes from the shell's and carries the shell's through the
 * environment as hex text. pass_on_shell_modes() writes the setting; shell_modes_of() decodes it,
 * derives the course's modes from it again and compares them with what the terminal has now,
 * falling back to the current modes on any mismatch.
 */
#include "platform/posix/shell_modes.h"

#include <cstdlib>
#include <cstring>

namespace zeft::platform {

termios course_modes(const termios& shell) {
  termios modes = shell;
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // A line feed moves down only: the frames count on it when they move the cursor.
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // With 1 and 0 a read waits without a time limit and returns as soon as one byte is there.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

std::string encode_modes(const termios& modes) {
  static constexpr char digits[] = "0123456789abcdef";
  unsigned char bytes[sizeof(termios)];
  std::memcpy(bytes, &modes, sizeof bytes);
  std::string text;
  // High digit first: the byte 0x1b becomes "1b", and decode_modes() relies on that order.
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::optional<termios> decode_modes(std::string_view text) {
  if (text.size() != 2 * sizeof(termios)) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  unsigned char bytes[sizeof(termios)];
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    const int high = nibble(text[2 * i]);
    const int low = nibble(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }
  termios modes{};
  std::memcpy(&modes, bytes, sizeof bytes);
  return modes;
}

bool same_modes(const termios& a, const termios& b) {
  // Compared field by field, not as raw memory, so that padding in the structure cannot make equal
  // modes differ.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::optional<termios> shell_modes_of(int fd) {
  termios now{};
  if (::tcgetattr(fd, &now) != 0) return std::nullopt;
  const char* passed = std::getenv(shell_modes_setting);
  if (passed == nullptr) return now;
  const auto shell = decode_modes(passed);
  if (shell && same_modes(course_modes(*shell), now)) return shell;
  return now;
}

void pass_on_shell_modes(const termios& shell) { ::setenv(shell_modes_setting, encode_modes(shell).c_str(), 1); }

}  // namespace zeft::platform
