#include "platform/window/key_translator.h"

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
  SDL_Scancode key;
  std::uint8_t plain, shifted, ctrl, alt;
};

constexpr std::array<ExtendedRow, 19> extended_rows = {{
    {SDL_SCANCODE_F1, 59, 84, 94, 104},
    {SDL_SCANCODE_F2, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, 86, 96, 106},
    {SDL_SCANCODE_F4, 62, 87, 97, 107},  // Alt+F4 ends the run before this row is read
    {SDL_SCANCODE_F5, 63, 88, 98, 108},
    {SDL_SCANCODE_F6, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, 90, 100, 110},
    {SDL_SCANCODE_F8, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, 92, 102, 112},
    {SDL_SCANCODE_HOME, 71, 71, 119, 0},
    {SDL_SCANCODE_UP, 72, 72, 141, 0},
    {SDL_SCANCODE_PAGEUP, 73, 73, 132, 0},
    {SDL_SCANCODE_LEFT, 75, 75, 115, 0},
    {SDL_SCANCODE_RIGHT, 77, 77, 116, 0},
    {SDL_SCANCODE_END, 79, 79, 117, 0},
    {SDL_SCANCODE_DOWN, 80, 80, 145, 0},
    {SDL_SCANCODE_PAGEDOWN, 81, 81, 118, 0},
    {SDL_SCANCODE_INSERT, 82, 82, 146, 0},
    {SDL_SCANCODE_DELETE, 83, 83, 147, 0},
}};

// The keypad keys: the character they type as digits, and the extended key they stand for as
// cursor keys (0: none; keypad 5 is no cursor key).
struct KeypadRow {
  SDL_Scancode key;
  char digit;
  SDL_Scancode cursor_key;
};

constexpr std::array<KeypadRow, 11> keypad_rows = {{
    {SDL_SCANCODE_KP_7, '7', SDL_SCANCODE_HOME},
    {SDL_SCANCODE_KP_8, '8', SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, '9', SDL_SCANCODE_PAGEUP},
    {SDL_SCANCODE_KP_4, '4', SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_5, '5', SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_KP_6, '6', SDL_SCANCODE_RIGHT},
    {SDL_SCANCODE_KP_1, '1', SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, '2', SDL_SCANCODE_DOWN},
    {SDL_SCANCODE_KP_3, '3', SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_0, '0', SDL_SCANCODE_INSERT},
    {SDL_SCANCODE_KP_PERIOD, '.', SDL_SCANCODE_DELETE},
}};

// The PC scan codes of the letter keys A-Z, which Alt+letter gives as extended keys.
constexpr std::array<std::uint8_t, 26> letter_scan_codes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};
static_assert(SDL_SCANCODE_Z - SDL_SCANCODE_A == 25);
// Alt+1 ... Alt+9 stand for F1 ... F9 and Alt+0 for F10, as in the terminal, whose stand-ins the
// course's hints name (on the PC they gave 120 ... 129, which the course never asks for).
static_assert(SDL_SCANCODE_0 - SDL_SCANCODE_1 == 9);

// Ctrl with the punctuation keys that have control codes on the PC.
struct CtrlRow {
  SDL_Scancode key;
  char code;
};
constexpr std::array<CtrlRow, 5> ctrl_punctuation = {{
    {SDL_SCANCODE_LEFTBRACKET, 27},
    {SDL_SCANCODE_BACKSLASH, 28},
    {SDL_SCANCODE_RIGHTBRACKET, 29},
    {SDL_SCANCODE_6, 30},
    {SDL_SCANCODE_MINUS, 31},
}};

const ExtendedRow* extended_row(SDL_Scancode key) {
  for (const auto& row : extended_rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

const KeypadRow* keypad_row(SDL_Scancode key) {
  for (const auto& row : keypad_rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The letter a key stands for under Ctrl: the layout's letter when it is a Latin one, else the
// key's place on the PC keyboard (as the BIOS does, whatever the layout).
std::optional<int> ctrl_letter(const SDL_Keysym& sym) {
  if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) return static_cast<int>(sym.sym - SDLK_a);
  if (sym.scancode >= SDL_SCANCODE_A && sym.scancode <= SDL_SCANCODE_Z) {
    return static_cast<int>(sym.scancode - SDL_SCANCODE_A);
  }
  return std::nullopt;
}

}  // namespace

ShiftState KeyTranslator::shift_state() const {
  return ShiftState{right_shift_, left_shift_, left_ctrl_ || right_ctrl_};
}

void KeyTranslator::track_modifier(SDL_Scancode code, bool down) {
  switch (code) {
    case SDL_SCANCODE_LSHIFT:
      left_shift_ = down;
      break;
    case SDL_SCANCODE_RSHIFT:
      right_shift_ = down;
      break;
    case SDL_SCANCODE_LCTRL:
      left_ctrl_ = down;
      break;
    case SDL_SCANCODE_RCTRL:
      right_ctrl_ = down;
      break;
    case SDL_SCANCODE_LALT:
      left_alt_ = down;
      break;
    default:
      break;
  }
}

void KeyTranslator::translate(const SDL_Event& event, KeyActions& out) {
  switch (event.type) {
    case SDL_QUIT:
      out.end_request = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.end_request = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released in another window never report here.
        left_shift_ = right_shift_ = left_ctrl_ = right_ctrl_ = left_alt_ = false;
      }
      break;
    case SDL_KEYDOWN:
      track_modifier(event.key.keysym.scancode, true);
      key_down(event.key, out);
      break;
    case SDL_KEYUP:
      track_modifier(event.key.keysym.scancode, false);
      break;
    case SDL_TEXTINPUT: {
      // Under Ctrl or Alt a key gives its control or extended code, never its character.
      if (left_ctrl_ || right_ctrl_ || left_alt_) break;
      const std::string_view text(event.text.text);
      std::size_t pos = 0;
      while (pos < text.size()) {
        const char32_t ch = next_utf8(text, pos);
        if (ch < 32 || ch == 127) continue;
        if (const auto byte = cp866_from_unicode(ch)) {
          out.keys.push_back(ordinary_key(static_cast<char>(*byte)));
        }
      }
      break;
    }
    default:
      break;
  }
}

void KeyTranslator::key_down(const SDL_KeyboardEvent& key, KeyActions& out) const {
  const SDL_Keysym& sym = key.keysym;
  const SDL_Scancode code = sym.scancode;
  const bool shift = left_shift_ || right_shift_ || (sym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = left_ctrl_ || right_ctrl_ || (sym.mod & KMOD_CTRL) != 0;
  // The right Alt is often AltGr, which types characters; only the left one makes Alt codes.
  const bool alt = left_alt_ || (sym.mod & KMOD_LALT) != 0;
  const bool num_lock = (sym.mod & KMOD_NUM) != 0;

  if (code == SDL_SCANCODE_F10 || (alt && (code == SDL_SCANCODE_F4 || code == SDL_SCANCODE_0))) {
    out.end_request = true;
    return;
  }
  if (code == SDL_SCANCODE_F11) {
    out.toggle_full_screen = true;
    return;
  }

  SDL_Scancode extended = code;
  if (const KeypadRow* pad = keypad_row(code)) {
    // Shift turns the keypad the other way for as long as it is held, as on the PC.
    if (num_lock != shift) return;  // a digit: its text event types it
    extended = pad->cursor_key;
    if (extended == SDL_SCANCODE_UNKNOWN) return;
  }
  if (const ExtendedRow* row = extended_row(extended)) {
    if (ctrl && alt) return;
    const std::uint8_t scan = alt ? row->alt : ctrl ? row->ctrl : shift ? row->shifted : row->plain;
    if (scan != 0) out.keys.push_back(extended_key(scan));
    return;
  }

  switch (code) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (!alt) out.keys.push_back(ordinary_key(ctrl ? '\n' : chr::enter));
      return;
    case SDL_SCANCODE_BACKSPACE:
      if (!alt) out.keys.push_back(ordinary_key(ctrl ? '\x7f' : chr::backspace));
      return;
    case SDL_SCANCODE_TAB:
      if (ctrl || alt) return;
      out.keys.push_back(shift ? extended_key(15) : keys::tab);
      return;
    case SDL_SCANCODE_ESCAPE:
      if (!alt) out.keys.push_back(keys::esc);
      return;
    case SDL_SCANCODE_PAUSE:
    case SDL_SCANCODE_SCROLLLOCK:
      // Ctrl+Break: Break shares the Pause key, and the Scroll Lock key on the first PC keyboards
      // (and on laptops without Pause). Pause alone halts the PC as Ctrl+Num Lock does.
      if (ctrl) {
        out.keys.push_back(keys::ctrl_c);
      } else if (code == SDL_SCANCODE_PAUSE && !alt) {
        out.keys.push_back(keys::pause);
      }
      return;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      // Num Lock alone only switches the keypad, which the key events already say.
      if (ctrl && !alt) out.keys.push_back(keys::pause);
      return;
    case SDL_SCANCODE_PRINTSCREEN:
      if (ctrl && !alt) out.keys.push_back(keys::ctrl_prtsc);
      return;
    default:
      break;
  }

  if (ctrl && alt) return;
  if (alt) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
      out.keys.push_back(extended_key(letter_scan_codes[code - SDL_SCANCODE_A]));
    } else if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
      out.keys.push_back(extended_key(static_cast<std::uint8_t>(scan::f1 + (code - SDL_SCANCODE_1))));
    }
    return;
  }
  if (ctrl) {
    if (const auto letter = ctrl_letter(sym)) {
      out.keys.push_back(ordinary_key(static_cast<char>(1 + *letter)));
      return;
    }
    for (const auto& row : ctrl_punctuation) {
      if (row.key == code) out.keys.push_back(ordinary_key(row.code));
    }
  }
  // Every other key types through its text event, or means nothing to the PC.
}

}  // namespace zeft::platform
