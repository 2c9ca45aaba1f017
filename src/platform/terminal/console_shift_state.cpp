/*
 * Reads the Linux console's modifier byte and maps its bits to the course's shift state.
 */
#include "platform/terminal/console_shift_state.h"

#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

namespace zeft::platform {

ShiftState shift_state_from_console(std::uint8_t console_byte) {
  const auto held = [console_byte](int bit) { return (console_byte >> bit) & 1; };
  ShiftState state;
  state.ctrl = held(KG_CTRL) || held(KG_CTRLL) || held(KG_CTRLR);
  state.left_shift = held(KG_SHIFTL);
  state.right_shift = held(KG_SHIFTR);
  // A byte with the KG_SHIFT bit alone sets both flags; with KG_SHIFTL also set, just the left
  // one.
  if (held(KG_SHIFT) && !state.left_shift && !state.right_shift) {
    state.left_shift = true;
    state.right_shift = true;
  }
  return state;
}

std::optional<std::uint8_t> read_console_shift_byte(int fd) {
  // The ioctl uses this one byte both ways: the subcode goes in and the state comes back.
  char arg = TIOCL_GETSHIFTSTATE;
  if (::ioctl(fd, TIOCLINUX, &arg) != 0) return std::nullopt;
  return static_cast<std::uint8_t>(arg);
}

}  // namespace zeft::platform
