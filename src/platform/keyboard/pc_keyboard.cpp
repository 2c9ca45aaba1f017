#include "platform/keyboard/pc_keyboard.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace zeft::platform {

namespace {

// The BIOS's table. Each code is the BIOS's word for the key: its scan code in the high byte and
// its character in the low byte, 0 for an extended key; 0 alone where the combination gives no
// key. The keypad's rows give the cursor key plain and the digit under Shift; Num Lock swaps them.
struct BiosRow {
  PcKey key;
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr BiosRow bios_table[] = {
    {PcKey::esc, 0x011B, 0x011B, 0x011B, 0},
    {PcKey::digit1, 0x0231, 0x0221, 0, 0x7800},
    {PcKey::digit2, 0x0332, 0x0340, 0x0300, 0x7900},
    {PcKey::digit3, 0x0433, 0x0423, 0, 0x7A00},
    {PcKey::digit4, 0x0534, 0x0524, 0, 0x7B00},
    {PcKey::digit5, 0x0635, 0x0625, 0, 0x7C00},
    {PcKey::digit6, 0x0736, 0x075E, 0x071E, 0x7D00},
    {PcKey::digit7, 0x0837, 0x0826, 0, 0x7E00},
    {PcKey::digit8, 0x0938, 0x092A, 0, 0x7F00},
    {PcKey::digit9, 0x0A39, 0x0A28, 0, 0x8000},
    {PcKey::digit0, 0x0B30, 0x0B29, 0, 0x8100},
    {PcKey::minus, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {PcKey::equals, 0x0D3D, 0x0D2B, 0, 0x8300},
    {PcKey::backspace, 0x0E08, 0x0E08, 0x0E7F, 0},
    {PcKey::tab, 0x0F09, 0x0F00, 0, 0},
    {PcKey::q, 0x1071, 0x1051, 0x1011, 0x1000},
    {PcKey::w, 0x1177, 0x1157, 0x1117, 0x1100},
    {PcKey::e, 0x1265, 0x1245, 0x1205, 0x1200},
    {PcKey::r, 0x1372, 0x1352, 0x1312, 0x1300},
    {PcKey::t, 0x1474, 0x1454, 0x1414, 0x1400},
    {PcKey::y, 0x1579, 0x1559, 0x1519, 0x1500},
    {PcKey::u, 0x1675, 0x1655, 0x1615, 0x1600},
    {PcKey::i, 0x1769, 0x1749, 0x1709, 0x1700},
    {PcKey::o, 0x186F, 0x184F, 0x180F, 0x1800},
    {PcKey::p, 0x1970, 0x1950, 0x1910, 0x1900},
    {PcKey::left_bracket, 0x1A5B, 0x1A7B, 0x1A1B, 0},
    {PcKey::right_bracket, 0x1B5D, 0x1B7D, 0x1B1D, 0},
    {PcKey::enter, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {PcKey::a, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
    {PcKey::s, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
    {PcKey::d, 0x2064, 0x2044, 0x2004, 0x2000},
    {PcKey::f, 0x2166, 0x2146, 0x2106, 0x2100},
    {PcKey::g, 0x2267, 0x2247, 0x2207, 0x2200},
    {PcKey::h, 0x2368, 0x2348, 0x2308, 0x2300},
    {PcKey::j, 0x246A, 0x244A, 0x240A, 0x2400},
    {PcKey::k, 0x256B, 0x254B, 0x250B, 0x2500},
    {PcKey::l, 0x266C, 0x264C, 0x260C, 0x2600},
    {PcKey::semicolon, 0x273B, 0x273A, 0, 0},
    {PcKey::quote, 0x2827, 0x2822, 0, 0},
    {PcKey::backquote, 0x2960, 0x297E, 0, 0},
    {PcKey::backslash, 0x2B5C, 0x2B7C, 0x2B1C, 0},
    {PcKey::z, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    {PcKey::x, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    {PcKey::c, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
    {PcKey::v, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    {PcKey::b, 0x3062, 0x3042, 0x3002, 0x3000},
    {PcKey::n, 0x316E, 0x314E, 0x310E, 0x3100},
    {PcKey::m, 0x326D, 0x324D, 0x320D, 0x3200},
    {PcKey::comma, 0x332C, 0x333C, 0, 0},
    {PcKey::period, 0x342E, 0x343E, 0, 0},
    {PcKey::slash, 0x352F, 0x353F, 0, 0},
    {PcKey::keypad_star, 0x372A, 0x372A, 0, 0},
    {PcKey::space, 0x3920, 0x3920, 0x3920, 0x3920},
    {PcKey::f1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {PcKey::f2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {PcKey::f3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {PcKey::f4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {PcKey::f5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {PcKey::f6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {PcKey::f7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {PcKey::f8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {PcKey::f9, 0x4300, 0x5C00, 0x6600, 0x7000},
    {PcKey::f10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {PcKey::keypad7, 0x4700, 0x4737, 0x7700, 0},
    {PcKey::keypad8, 0x4800, 0x4838, 0, 0},
    {PcKey::keypad9, 0x4900, 0x4939, 0x8400, 0},
    {PcKey::keypad_minus, 0x4A2D, 0x4A2D, 0, 0},
    {PcKey::keypad4, 0x4B00, 0x4B34, 0x7300, 0},
    {PcKey::keypad5, 0, 0x4C35, 0, 0},
    {PcKey::keypad6, 0x4D00, 0x4D36, 0x7400, 0},
    {PcKey::keypad_plus, 0x4E2B, 0x4E2B, 0, 0},
    {PcKey::keypad1, 0x4F00, 0x4F31, 0x7500, 0},
    {PcKey::keypad2, 0x5000, 0x5032, 0, 0},
    {PcKey::keypad3, 0x5100, 0x5133, 0x7600, 0},
    {PcKey::keypad0, 0x5200, 0x5230, 0, 0},
    {PcKey::keypad_period, 0x5300, 0x532E, 0, 0},
    {PcKey::intl_backslash, 0x565C, 0x567C, 0, 0},
    // The 101-key keyboard's own keys, as function 0 returns them.
    {PcKey::keypad_enter, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {PcKey::keypad_slash, 0x352F, 0x352F, 0, 0},
    {PcKey::print_screen, 0, 0, 0x7200, 0},  // alone it prints the screen, under Alt it is SysReq
    // Break, Pause and the locks give their codes by the rules below; F11 and F12 give theirs
    // only through the 101-key keyboard's own function.
    {PcKey::scroll_lock, 0, 0, 0, 0},
    {PcKey::num_lock, 0, 0, 0, 0},
    {PcKey::pause, 0, 0, 0, 0},
    {PcKey::f11, 0, 0, 0, 0},
    {PcKey::f12, 0, 0, 0, 0},
};

// The grey cursor keys, and the keypad key each copies with Num Lock off.
struct GreyKey {
  PcKey grey, keypad;
};
constexpr std::array<GreyKey, 10> grey_keys = {{
    {PcKey::home, PcKey::keypad7},
    {PcKey::up, PcKey::keypad8},
    {PcKey::page_up, PcKey::keypad9},
    {PcKey::left, PcKey::keypad4},
    {PcKey::right, PcKey::keypad6},
    {PcKey::end, PcKey::keypad1},
    {PcKey::down, PcKey::keypad2},
    {PcKey::page_down, PcKey::keypad3},
    {PcKey::insert, PcKey::keypad0},
    {PcKey::del, PcKey::keypad_period},
}};

constexpr const BiosRow* row_of(PcKey key) {
  for (const auto& row : bios_table) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

constexpr bool every_key_once() {
  for (std::size_t i = 0; i < std::size(bios_table); ++i) {
    for (std::size_t j = i + 1; j < std::size(bios_table); ++j) {
      if (bios_table[i].key == bios_table[j].key) return false;
    }
  }
  return true;
}
static_assert(every_key_once(), "one row a key");

// A key alone gives its own scan code (key_code.h names them so), and Ctrl+PrtSc the code named.
constexpr bool plain_codes_are_scan_codes() {
  for (const auto& row : bios_table) {
    if (row.plain != 0 && row.plain >> 8 != scan_code(row.key)) return false;
  }
  return row_of(PcKey::print_screen)->ctrl >> 8 == scan::ctrl_prtsc;
}
static_assert(plain_codes_are_scan_codes());

constexpr bool is_keypad_digit(PcKey key) {
  switch (key) {
    case PcKey::keypad7:
    case PcKey::keypad8:
    case PcKey::keypad9:
    case PcKey::keypad4:
    case PcKey::keypad5:
    case PcKey::keypad6:
    case PcKey::keypad1:
    case PcKey::keypad2:
    case PcKey::keypad3:
    case PcKey::keypad0:
    case PcKey::keypad_period:
      return true;
    default:
      return false;
  }
}

constexpr bool is_letter(PcKey key) {
  const std::uint16_t word = row_of(key) ? row_of(key)->plain : 0;
  const auto ch = static_cast<char>(word & 0xFF);
  return ch >= 'a' && ch <= 'z';
}

KeyCode code_of(std::uint16_t word) {
  if (word == 0) return {};
  const auto ch = static_cast<char>(word & 0xFF);
  if (ch != 0) return ordinary_key(ch);
  return extended_key(static_cast<std::uint8_t>(word >> 8));
}

KeyStroke stroke(std::uint16_t word, bool typed = false) { return KeyStroke{code_of(word), typed && word != 0, false}; }

}  // namespace

bool is_typing_key(PcKey key) {
  const std::uint8_t scan = scan_code(key);
  if (static_cast<std::uint16_t>(key) > 0xFF) return false;
  return (scan >= scan_code(PcKey::digit1) && scan <= scan_code(PcKey::equals)) ||
         (scan >= scan_code(PcKey::q) && scan <= scan_code(PcKey::right_bracket)) ||
         (scan >= scan_code(PcKey::a) && scan <= scan_code(PcKey::backquote)) ||
         (scan >= scan_code(PcKey::backslash) && scan <= scan_code(PcKey::slash)) || key == PcKey::space ||
         key == PcKey::intl_backslash;
}

KeyStroke bios_keystroke(PcKey key, const KeyboardState& state, char layout_letter) {
  const bool shift = state.shift();
  const bool ctrl = state.ctrl();
  const bool alt = state.alt();

  // The course's own: the end of the run.
  if (key == PcKey::f10 || (alt && key == PcKey::digit0)) return KeyStroke{{}, false, true};

  switch (key) {
    case PcKey::pause:
    case PcKey::scroll_lock:
      // Ctrl+Break; Pause alone halts the PC as Ctrl+Num Lock does.
      if (ctrl) return KeyStroke{keys::ctrl_c};
      if (key == PcKey::pause && !alt) return KeyStroke{keys::pause};
      return {};
    case PcKey::num_lock:
      // Num Lock alone switches the keypad.
      if (ctrl && !alt) return KeyStroke{keys::pause};
      return {};
    default:
      break;
  }

  PcKey looked_up = key;
  for (const auto& grey : grey_keys) {
    if (grey.grey == key) looked_up = grey.keypad;
  }
  const BiosRow* row = row_of(looked_up);
  if (!row) return {};

  if (looked_up != key) {
    // A grey key is the keypad's cursor key whatever Num Lock and Shift say.
    if (alt) return {};
    return stroke(ctrl ? row->ctrl : row->plain);
  }
  if (is_keypad_digit(key)) {
    if (alt) return {};  // a digit of a code composed under Alt
    if (ctrl) return stroke(row->ctrl);
    return stroke(shift != state.num_lock ? row->shift : row->plain);
  }
  if (alt) {
    // Alt+1 ... Alt+9 stand for F1 ... F9 here, as the course's hints say.
    if (key >= PcKey::digit1 && key <= PcKey::digit9) {
      return KeyStroke{extended_key(static_cast<std::uint8_t>(scan::f1 + (scan_code(key) - scan_code(PcKey::digit1))))};
    }
    return stroke(row->alt);
  }
  if (ctrl) {
    if (layout_letter >= 'a' && layout_letter <= 'z' && is_typing_key(key)) {
      return KeyStroke{ordinary_key(static_cast<char>(layout_letter - 'a' + 1))};
    }
    return stroke(row->ctrl);
  }
  // Caps Lock turns the letters alone, and Shift turns them back.
  const bool upper = is_letter(key) && state.caps_lock ? !shift : shift;
  return stroke(upper ? row->shift : row->plain, is_typing_key(key));
}

TypingKey typing_key_of(char ch) {
  if (ch == 0) return {};
  for (const auto& row : bios_table) {
    if (!is_typing_key(row.key)) continue;
    if (static_cast<char>(row.plain & 0xFF) == ch) return {row.key, false};
    if (static_cast<char>(row.shift & 0xFF) == ch) return {row.key, true};
  }
  return {};
}

void PcKeyboard::set_num_lock(bool on) { state_.num_lock = on; }

void PcKeyboard::set_caps_lock(bool on) { state_.caps_lock = on; }

void PcKeyboard::release_all() {
  state_.left_shift = state_.right_shift = false;
  state_.left_ctrl = state_.right_ctrl = false;
  state_.left_alt = state_.right_alt = false;
  composed_ = -1;
}

bool PcKeyboard::track(const KeyEvent& event, const KeyboardState& held) {
  const bool down = event.pressed;
  switch (event.key) {
    case PcKey::left_shift:
      state_.left_shift = down;
      return true;
    case PcKey::right_shift:
      state_.right_shift = down;
      return true;
    case PcKey::left_ctrl:
      state_.left_ctrl = down;
      return true;
    case PcKey::right_ctrl:
      state_.right_ctrl = down;
      return true;
    case PcKey::left_alt:
      state_.left_alt = down;
      return true;
    case PcKey::right_alt:
      state_.right_alt = down;
      return true;
    case PcKey::caps_lock:
      if (down) state_.caps_lock = !state_.caps_lock;
      return true;
    case PcKey::num_lock:
      // Under Ctrl it is the pause, and the lock stays.
      if (down && !held.ctrl()) state_.num_lock = !state_.num_lock;
      return false;
    case PcKey::scroll_lock:
      // Under Ctrl it is Break.
      if (down && !held.ctrl()) state_.scroll_lock = !state_.scroll_lock;
      return false;
    default:
      return false;
  }
}

KeyStroke PcKeyboard::key_event(const KeyEvent& event) {
  KeyboardState held = state_;
  if (event.host_shift && !held.shift()) held.left_shift = true;
  if (event.host_ctrl && !held.ctrl()) held.left_ctrl = true;
  if (event.host_alt && !held.alt()) held.left_alt = true;
  if (event.alt_graph) held.left_ctrl = held.right_ctrl = held.left_alt = held.right_alt = false;

  const bool was_alt = held.alt();
  if (track(event, held)) {
    // Letting go of the last Alt gives the code composed under it.
    if (!event.pressed && was_alt && !state_.alt() && composed_ >= 0) {
      const int code = std::exchange(composed_, -1);
      if (code != 0) return KeyStroke{ordinary_key(static_cast<char>(code))};
    }
    return {};
  }
  if (!event.pressed) return {};

  if (held.alt() && is_keypad_digit(event.key) && event.key != PcKey::keypad_period) {
    const int digit = (row_of(event.key)->shift & 0xFF) - '0';
    composed_ = ((composed_ < 0 ? 0 : composed_) * 10 + digit) % 256;
    return {};
  }
  composed_ = -1;
  KeyStroke given = bios_keystroke(event.key, held, event.layout_letter);
  if (given.code == keys::ins) state_.insert = !state_.insert;
  return given;
}

}  // namespace zeft::platform
