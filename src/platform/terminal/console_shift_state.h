// The shift state (Ctrl and the two Shift keys held down) as the Linux virtual console reports
// it. Other terminals do not tell, and there nothing reads as held.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace zeft::platform {

// The console's shift-state byte (ioctl TIOCLINUX, subcode 6) as the PC's shift state. A keymap
// that does not tell the two Shift keys apart (the usual one) reports "Shift" alone; that counts
// as both held, so that a combination asking for both can still be made.
ShiftState shift_state_from_console(std::uint8_t console_byte);

// The console's shift-state byte when `fd` is a Linux virtual console; none elsewhere.
std::optional<std::uint8_t> read_console_shift_byte(int fd);

}  // namespace zeft::platform
