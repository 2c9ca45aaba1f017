// The terminal modes of the shell, kept across the hand-overs between the course's programs. A
// program that hands over leaves the terminal in the course's raw mode, so that no key typed
// meanwhile is taken by the shell's line discipline (a Ctrl+C there would end the whole run), and
// passes the shell's modes on in a setting; the next program gives them back at its end. The
// setting counts only while the terminal is in exactly the course's modes made from it, so one
// inherited from elsewhere or left over changes nothing.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

namespace zeft::platform {

inline constexpr const char* shell_modes_setting = "ZEFT_SHELL_MODES";

// The course's modes made from the shell's: raw input without echo (Ctrl+C, Ctrl+Z, Ctrl+S and
// Ctrl+Q are keys, not signals or flow control), line feeds that only move down.
termios course_modes(const termios& shell);

std::string encode_modes(const termios& modes);
std::optional<termios> decode_modes(std::string_view text);

// Whether two sets of modes are the same for everything the course sets.
bool same_modes(const termios& a, const termios& b);

// The modes to give back at the end on the terminal `fd`: those passed on by the program that
// handed over, when the terminal is in the course's modes made from them; otherwise the terminal's
// modes now. Empty when `fd` is no terminal.
std::optional<termios> shell_modes_of(int fd);

// Passes `shell` on to the next program of the course.
void pass_on_shell_modes(const termios& shell);

}  // namespace zeft::platform
