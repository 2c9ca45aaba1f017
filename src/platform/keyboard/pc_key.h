// The physical keys of the PC keyboard, each by the scan code the keyboard sends when it is
// pressed: the PC/AT's keys by their own code, and the keys the 101-key keyboard added (the grey
// cursor block, keypad Enter and /, the right Ctrl and Alt, Print Screen) by the code with the
// 0xE0 prefix the keyboard sends before it. Pause, which sends E1 1D 45, is 0xE145.
//
// Every source of key presses ends here: the window's and the page's maps from the host's names
// of keys, and the on-screen keyboard. Pure C++.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zeft::platform {

enum class PcKey : std::uint16_t {
  none = 0,
  esc = 0x01,
  digit1 = 0x02,
  digit2 = 0x03,
  digit3 = 0x04,
  digit4 = 0x05,
  digit5 = 0x06,
  digit6 = 0x07,
  digit7 = 0x08,
  digit8 = 0x09,
  digit9 = 0x0A,
  digit0 = 0x0B,
  minus = 0x0C,
  equals = 0x0D,
  backspace = 0x0E,
  tab = 0x0F,
  q = 0x10,
  w = 0x11,
  e = 0x12,
  r = 0x13,
  t = 0x14,
  y = 0x15,
  u = 0x16,
  i = 0x17,
  o = 0x18,
  p = 0x19,
  left_bracket = 0x1A,
  right_bracket = 0x1B,
  enter = 0x1C,
  left_ctrl = 0x1D,
  a = 0x1E,
  s = 0x1F,
  d = 0x20,
  f = 0x21,
  g = 0x22,
  h = 0x23,
  j = 0x24,
  k = 0x25,
  l = 0x26,
  semicolon = 0x27,
  quote = 0x28,
  backquote = 0x29,
  left_shift = 0x2A,
  backslash = 0x2B,
  z = 0x2C,
  x = 0x2D,
  c = 0x2E,
  v = 0x2F,
  b = 0x30,
  n = 0x31,
  m = 0x32,
  comma = 0x33,
  period = 0x34,
  slash = 0x35,
  right_shift = 0x36,
  keypad_star = 0x37,  // "* PrtSc" on the PC/AT
  left_alt = 0x38,
  space = 0x39,
  caps_lock = 0x3A,
  f1 = 0x3B,
  f2 = 0x3C,
  f3 = 0x3D,
  f4 = 0x3E,
  f5 = 0x3F,
  f6 = 0x40,
  f7 = 0x41,
  f8 = 0x42,
  f9 = 0x43,
  f10 = 0x44,
  num_lock = 0x45,
  scroll_lock = 0x46,  // Break under Ctrl
  keypad7 = 0x47,
  keypad8 = 0x48,
  keypad9 = 0x49,
  keypad_minus = 0x4A,
  keypad4 = 0x4B,
  keypad5 = 0x4C,
  keypad6 = 0x4D,
  keypad_plus = 0x4E,
  keypad1 = 0x4F,
  keypad2 = 0x50,
  keypad3 = 0x51,
  keypad0 = 0x52,
  keypad_period = 0x53,
  intl_backslash = 0x56,  // the 102-key keyboard's key beside the left Shift
  f11 = 0x57,
  f12 = 0x58,
  keypad_enter = 0xE01C,
  right_ctrl = 0xE01D,
  keypad_slash = 0xE035,
  print_screen = 0xE037,
  right_alt = 0xE038,
  home = 0xE047,
  up = 0xE048,
  page_up = 0xE049,
  left = 0xE04B,
  right = 0xE04D,
  end = 0xE04F,
  down = 0xE050,
  page_down = 0xE051,
  insert = 0xE052,
  del = 0xE053,
  pause = 0xE145,
};

// The scan code the key sends, without its prefix: the grey Up is 0x48, as keypad 8 is.
constexpr std::uint8_t scan_code(PcKey key) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(key) & 0xFF);
}

// The key's name on the key cap, for tests and logs: "F1", "Keypad 7", "Right Alt".
std::string_view pc_key_name(PcKey key);

// Every key of the keyboard, in the order of its scan codes.
std::span<const PcKey> all_pc_keys();

}  // namespace zeft::platform
