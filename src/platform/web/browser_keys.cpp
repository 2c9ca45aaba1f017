#include "platform/web/browser_keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/code_page.h"

namespace zeft::platform {

namespace {

// The extended keys and the scan codes the BIOS gives for them alone and with Shift, Ctrl or Alt;
// 0 where that combination gives no key.
struct ExtendedRow {
  std::string_view code;
  std::uint8_t plain, shifted, ctrl, alt;
};

constexpr std::array<ExtendedRow, 19> extended_rows = {{
    {"F1", 59, 84, 94, 104},       {"F2", 60, 85, 95, 105},        {"F3", 61, 86, 96, 106},
    {"F4", 62, 87, 97, 107},       {"F5", 63, 88, 98, 108},        {"F6", 64, 89, 99, 109},
    {"F7", 65, 90, 100, 110},      {"F8", 66, 91, 101, 111},       {"F9", 67, 92, 102, 112},
    {"Home", 71, 71, 119, 0},      {"ArrowUp", 72, 72, 141, 0},    {"PageUp", 73, 73, 132, 0},
    {"ArrowLeft", 75, 75, 115, 0}, {"ArrowRight", 77, 77, 116, 0}, {"End", 79, 79, 117, 0},
    {"ArrowDown", 80, 80, 145, 0}, {"PageDown", 81, 81, 118, 0},   {"Insert", 82, 82, 146, 0},
    {"Delete", 83, 83, 147, 0},
}};

// The keypad keys: the character they type as digits, and the extended key they stand for as
// cursor keys (empty: none; keypad 5 is no cursor key).
struct KeypadRow {
  std::string_view code;
  char digit;
  std::string_view cursor_key;
};

constexpr std::array<KeypadRow, 11> keypad_rows = {{
    {"Numpad7", '7', "Home"},
    {"Numpad8", '8', "ArrowUp"},
    {"Numpad9", '9', "PageUp"},
    {"Numpad4", '4', "ArrowLeft"},
    {"Numpad5", '5', ""},
    {"Numpad6", '6', "ArrowRight"},
    {"Numpad1", '1', "End"},
    {"Numpad2", '2', "ArrowDown"},
    {"Numpad3", '3', "PageDown"},
    {"Numpad0", '0', "Insert"},
    {"NumpadDecimal", '.', "Delete"},
}};

// The PC scan codes of the letter keys A-Z, which Alt+letter gives as extended keys.
constexpr std::array<std::uint8_t, 26> letter_scan_codes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};

// Ctrl with the punctuation keys that have control codes on the PC.
struct CtrlRow {
  std::string_view code;
  char value;
};
constexpr std::array<CtrlRow, 5> ctrl_punctuation = {{
    {"BracketLeft", 27},
    {"Backslash", 28},
    {"BracketRight", 29},
    {"Digit6", 30},
    {"Minus", 31},
}};

const ExtendedRow* extended_row(std::string_view code) {
  for (const auto& row : extended_rows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const KeypadRow* keypad_row(std::string_view code) {
  for (const auto& row : keypad_rows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// The letter of a "KeyA" ... "KeyZ" code, 0-25: the key's place on the PC keyboard, whatever the
// layout, as the BIOS reads it.
std::optional<int> letter_of(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return code[3] - 'A';
  }
  return std::nullopt;
}

// The digit of a "Digit0" ... "Digit9" code.
std::optional<int> digit_of(std::string_view code) {
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5] - '0';
  }
  return std::nullopt;
}

// The one character of `key` when the layout typed one ("a", "ф", "1"); named keys ("Enter",
// "Shift", "Dead") are longer.
std::optional<char32_t> typed_character(std::string_view key) {
  std::size_t pos = 0;
  if (key.empty()) return std::nullopt;
  const char32_t ch = next_utf8(key, pos);
  if (pos != key.size()) return std::nullopt;
  return ch;
}

// Typed text: anything code page 866 lacks is ignored, as are the control characters.
void type_text(std::string_view key, BrowserKeyActions& out) {
  if (const auto typed = typed_character(key); typed && *typed >= 32 && *typed != 127) {
    if (const auto byte = cp866_from_unicode(*typed)) {
      out.keys.push_back(ordinary_key(static_cast<char>(*byte)));
    }
  }
}

}  // namespace

ShiftState BrowserKeyTranslator::shift_state() const {
  return ShiftState{right_shift_, left_shift_, left_ctrl_ || right_ctrl_};
}

void BrowserKeyTranslator::track_modifier(const std::string& code, bool down) {
  if (code == "ShiftLeft") left_shift_ = down;
  if (code == "ShiftRight") right_shift_ = down;
  if (code == "ControlLeft") left_ctrl_ = down;
  if (code == "ControlRight") right_ctrl_ = down;
}

void BrowserKeyTranslator::key_up(const BrowserKeyEvent& event) { track_modifier(event.code, false); }

void BrowserKeyTranslator::focus_lost() { left_shift_ = right_shift_ = left_ctrl_ = right_ctrl_ = false; }

void BrowserKeyTranslator::key_down(const BrowserKeyEvent& event, BrowserKeyActions& out) {
  track_modifier(event.code, true);
  const std::string_view code = event.code;
  const bool shift = event.shift;
  const bool ctrl = event.ctrl;
  const bool alt = event.alt;

  if (code == "F10" || (alt && code == "Digit0")) {
    out.end_request = true;
    return;
  }

  std::string_view extended = code;
  if (const KeypadRow* pad = keypad_row(code)) {
    // Shift turns the keypad the other way for as long as it is held, as on the PC.
    if (event.num_lock != shift) {
      if (!ctrl && !alt) out.keys.push_back(ordinary_key(pad->digit));
      return;
    }
    extended = pad->cursor_key;
    if (extended.empty()) return;
  }
  if (const ExtendedRow* row = extended_row(extended)) {
    if (ctrl && alt) return;
    const std::uint8_t scan = alt ? row->alt : ctrl ? row->ctrl : shift ? row->shifted : row->plain;
    if (scan != 0) out.keys.push_back(extended_key(scan));
    return;
  }

  if (code == "Enter" || code == "NumpadEnter") {
    if (!alt) out.keys.push_back(ordinary_key(ctrl ? '\n' : chr::enter));
    return;
  }
  if (code == "Backspace") {
    if (!alt) out.keys.push_back(ordinary_key(ctrl ? '\x7f' : chr::backspace));
    return;
  }
  if (code == "Tab") {
    if (!ctrl && !alt) out.keys.push_back(shift ? extended_key(15) : keys::tab);
    return;
  }
  if (code == "Escape") {
    if (!alt) out.keys.push_back(keys::esc);
    return;
  }
  if (code == "Pause" || code == "ScrollLock") {
    // Ctrl+Break: Break shares the Pause key, and the Scroll Lock key on the first PC keyboards.
    // A browser reports Ctrl+Pause as "Cancel" on some systems, under the same code. Pause alone
    // halts the PC as Ctrl+Num Lock does.
    if (ctrl) {
      out.keys.push_back(keys::ctrl_c);
    } else if (code == "Pause" && !alt) {
      out.keys.push_back(keys::pause);
    }
    return;
  }
  if (code == "NumLock") {
    // Num Lock alone only switches the keypad, which every event's flags already say.
    if (ctrl && !alt) out.keys.push_back(keys::pause);
    return;
  }
  if (code == "PrintScreen") {
    if (ctrl && !alt) out.keys.push_back(keys::ctrl_prtsc);
    return;
  }

  if (ctrl && alt) {
    // AltGr, which some systems report as Ctrl+Alt, types the layout's third-level characters.
    type_text(event.key, out);
    return;
  }
  if (alt) {
    if (const auto letter = letter_of(code)) {
      out.keys.push_back(extended_key(letter_scan_codes[static_cast<std::size_t>(*letter)]));
    } else if (const auto digit = digit_of(code); digit && *digit >= 1) {
      out.keys.push_back(extended_key(static_cast<std::uint8_t>(scan::f1 + (*digit - 1))));
    }
    return;
  }
  if (ctrl && code == "KeyP") {
    // Ctrl+P stands in for Ctrl+PrtSc, which many systems keep for themselves: on the PC both
    // switch the printer echo, and the terminal front-end takes it so too.
    out.keys.push_back(keys::ctrl_prtsc);
    return;
  }
  if (ctrl) {
    // The layout's letter when it is a Latin one, else the key's place on the keyboard.
    const auto typed = typed_character(event.key);
    if (typed && *typed >= 'a' && *typed <= 'z') {
      out.keys.push_back(ordinary_key(static_cast<char>(1 + (*typed - 'a'))));
    } else if (typed && *typed >= 'A' && *typed <= 'Z') {
      out.keys.push_back(ordinary_key(static_cast<char>(1 + (*typed - 'A'))));
    } else if (const auto letter = letter_of(code)) {
      out.keys.push_back(ordinary_key(static_cast<char>(1 + *letter)));
    } else {
      for (const auto& row : ctrl_punctuation) {
        if (row.code == code) out.keys.push_back(ordinary_key(row.value));
      }
    }
    return;
  }

  type_text(event.key, out);
}

}  // namespace zeft::platform
