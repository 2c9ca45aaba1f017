#include "platform/terminal/key_decoder.h"

#include <array>
#include <charconv>

#include "platform/code_page.h"
#include "platform/keyboard/pc_keyboard.h"

namespace zeft::platform {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char bel = 0x07;
// The bytes of an X10 mouse report after "ESC [ M": the button, the column and the row.
constexpr int x10_mouse_bytes = 3;

// The letters after Esc that open a control string: OSC, DCS, SOS, PM and APC.
bool opens_string(unsigned char b) { return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_'; }

// The code the PC gives for `key` under the shift keys named. The keys that end the run give
// F10's code, which is how the keyboard hears of them.
KeyCode pc_code(PcKey key, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyboardState state;
  state.left_shift = shift;
  state.left_ctrl = ctrl;
  state.left_alt = alt;
  state.num_lock = true;  // a terminal's keypad sends digits only when its Num Lock is on
  const KeyStroke stroke = bios_keystroke(key, state);
  return stroke.ends_run ? keys::f10 : stroke.code;
}

// The function keys of "CSI n ~" for n = 11 to 24 (none: no key; 16 and 22 are unused).
constexpr std::array<PcKey, 14> tilde_fkeys = {
    PcKey::f1,  PcKey::f2,  PcKey::f3, PcKey::f4, PcKey::f5,  PcKey::none,  // 11-16
    PcKey::f6,  PcKey::f7,  PcKey::f8, PcKey::f9, PcKey::f10, PcKey::none,  // 17-22
    PcKey::f11, PcKey::f12,                                                 // 23-24
};

// The keypad in application mode: the final letter of its SS3 sequences.
struct KeypadFinal {
  char final;
  PcKey key;
};
constexpr std::array<KeypadFinal, 16> keypad_finals = {{
    {'p', PcKey::keypad0},
    {'q', PcKey::keypad1},
    {'r', PcKey::keypad2},
    {'s', PcKey::keypad3},
    {'t', PcKey::keypad4},
    {'u', PcKey::keypad5},
    {'v', PcKey::keypad6},
    {'w', PcKey::keypad7},
    {'x', PcKey::keypad8},
    {'y', PcKey::keypad9},
    {'n', PcKey::keypad_period},
    {'M', PcKey::keypad_enter},
    {'j', PcKey::keypad_star},
    {'k', PcKey::keypad_plus},
    {'m', PcKey::keypad_minus},
    {'o', PcKey::keypad_slash},
}};

bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// The first number of a parameter list such as "15" or "1;5" (1 when absent).
int first_parameter(std::string_view params) {
  const auto end = params.find(';');
  const auto first = params.substr(0, end);
  if (first.empty()) return 1;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), value);
  if (ec != std::errc() || ptr != first.data() + first.size()) return -1;
  return value;
}

// A modifier parameter list of a cursor or PF key, as xterm sends it: none, or "1;m" with m from
// 2 (Shift) to 16.
bool modifier_parameters(std::string_view params) {
  if (params.empty()) return true;
  if (params.size() < 3 || params.substr(0, 2) != "1;") return false;
  int modifier = 0;
  const auto rest = params.substr(2);
  const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), modifier);
  return ec == std::errc() && ptr == rest.data() + rest.size() && modifier >= 2 && modifier <= 16;
}

// The final letter shared by CSI and SS3: arrows, Home, End and F1-F4.
KeyCode cursor_or_pf_key(char final) {
  switch (final) {
    case 'A':
      return keys::up;
    case 'B':
      return keys::down;
    case 'C':
      return keys::right;
    case 'D':
      return keys::left;
    case 'H':
      return extended_key(scan::home);
    case 'F':
      return extended_key(scan::end);
    case 'P':
      return keys::f1;
    case 'Q':
      return keys::f2;
    case 'R':
      return keys::f3;
    case 'S':
      return keys::f4;
    default:
      return {};
  }
}

}  // namespace

KeyCode csi_key(std::string_view body) {
  if (body.empty()) return {};
  const char final = body.back();
  const auto params = body.substr(0, body.size() - 1);
  // Private parameters ("?", ">", "<", "=") mark replies and mouse reports, never keys.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return {};
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) return {};
  if (final == '~') {
    const int n = first_parameter(params);
    switch (n) {
      case 1:
      case 7:
        return extended_key(scan::home);
      case 2:
        return keys::ins;
      case 3:
        return keys::del;
      case 4:
      case 8:
        return extended_key(scan::end);
      case 5:
        return extended_key(scan::page_up);
      case 6:
        return extended_key(scan::page_down);
      default:
        break;
    }
    if (n >= 11 && n <= 24) return pc_code(tilde_fkeys[static_cast<std::size_t>(n - 11)]);
    return {};
  }
  if (final == 'Z') return pc_code(PcKey::tab, true);
  // "CSI row ; col R" is the terminal's report of the cursor position, which shares its final
  // byte with a modified F3.
  if (final == 'R' && !modifier_parameters(params)) return {};
  return cursor_or_pf_key(final);
}

KeyCode ss3_key(std::string_view body) {
  if (body.empty()) return {};
  const char final = body.back();
  if (body.substr(0, body.size() - 1).find_first_not_of("0123456789;") != std::string_view::npos) return {};
  // The keypad in application mode: its digits, point, operators and Enter, and the two keys of
  // a VT keypad that the PC's has not.
  for (const auto& row : keypad_finals) {
    if (row.final == final) return pc_code(row.key);
  }
  if (final == 'l') return ordinary_key(',');
  if (final == 'X') return ordinary_key('=');
  return cursor_or_pf_key(final);
}

KeyCode alt_key(unsigned char ch) {
  const TypingKey typing = typing_key_of(static_cast<char>(ch));
  if (typing.key == PcKey::none) return {};
  return pc_code(typing.key, typing.shift, false, true);
}

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyCode>& out) {
  for (char c : bytes) byte(static_cast<unsigned char>(c), out);
}

void KeyDecoder::flush(std::vector<KeyCode>& out) {
  if (state_ == State::esc) {
    out.push_back(keys::esc);
  } else if (state_ == State::ss3 && pending_.size() == 2) {
    out.push_back(alt_key('O'));
  } else if (state_ == State::string && string_empty_) {
    // "Esc P" or "Esc X" alone was Alt with the letter; a string begun and never ended is dropped.
    const KeyCode key = alt_key(static_cast<unsigned char>(pending_[1]));
    if (!key.empty()) out.push_back(key);
  }
  // "Esc [" alone is Alt+[, which the PC does not have; longer pieces and broken characters are
  // dropped.
  state_ = State::ground;
  pending_.clear();
}

void KeyDecoder::byte(unsigned char b, std::vector<KeyCode>& out) {
  switch (state_) {
    case State::ground:
      ground(b, out);
      break;
    case State::esc:
      after_esc(b, out);
      break;
    case State::csi:
    case State::ss3:
    case State::linux_fkey:
      in_sequence(b, out);
      break;
    case State::discard:
      if (is_final(b)) {
        state_ = State::ground;
        pending_.clear();
      } else if (!is_parameter(b)) {
        state_ = State::ground;
        pending_.clear();
        byte(b, out);
      }
      break;
    case State::utf8:
      in_utf8(b, out);
      break;
    case State::mouse:
      if (--mouse_left_ == 0) {
        state_ = State::ground;
        pending_.clear();
      }
      break;
    case State::string:
    case State::string_esc:
      in_string(b, out);
      break;
  }
}

void KeyDecoder::ground(unsigned char b, std::vector<KeyCode>& out) {
  if (b == esc) {
    state_ = State::esc;
    pending_.assign(1, static_cast<char>(esc));
    return;
  }
  if (b == 0) {
    // Ctrl+2 (Ctrl+@), which Ctrl+Space sends too.
    out.push_back(pc_code(PcKey::digit2, false, true));
  } else if (b == 0x10) {
    // Ctrl+P stands in for Ctrl+PrtSc: on the PC both toggle the printer echo.
    out.push_back(keys::ctrl_prtsc);
  } else if (b == 0x7F) {
    // Terminals send DEL for Backspace.
    out.push_back(keys::backspace);
  } else if (b < 0x80) {
    out.push_back(ordinary_key(static_cast<char>(b)));
  } else if (high_bytes_) {
    const char32_t ch = (*high_bytes_)[b - 0x80];
    if (ch != 0) text(ch, out);
  } else {
    // A UTF-8 lead byte; C0, C1 and F5-FF never start a valid character.
    if (b >= 0xC2 && b <= 0xDF) {
      utf8_left_ = 1;
      utf8_char_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      utf8_left_ = 2;
      utf8_char_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      utf8_left_ = 3;
      utf8_char_ = b & 0x07;
    } else {
      return;
    }
    state_ = State::utf8;
    pending_.assign(1, static_cast<char>(b));
  }
}

void KeyDecoder::after_esc(unsigned char b, std::vector<KeyCode>& out) {
  if (b == '[') {
    state_ = State::csi;
    pending_ += static_cast<char>(b);
    return;
  }
  if (b == 'O') {
    state_ = State::ss3;
    pending_ += static_cast<char>(b);
    return;
  }
  if (b == esc) {
    // The first Esc stood alone; the second may start a sequence.
    out.push_back(keys::esc);
    return;
  }
  if (opens_string(b)) {
    state_ = State::string;
    string_empty_ = true;
    pending_ += static_cast<char>(b);
    return;
  }
  state_ = State::ground;
  pending_.clear();
  if (b < 0x20 || b == 0x7F) {
    // Esc and then a control key typed ahead: both keys, as typed.
    out.push_back(keys::esc);
    ground(b, out);
  } else if (b >= 0x80) {
    // Alt with a letter of the national layout: the PC gives the letter itself.
    ground(b, out);
  } else {
    const KeyCode key = alt_key(b);
    if (!key.empty()) out.push_back(key);
  }
}

void KeyDecoder::in_sequence(unsigned char b, std::vector<KeyCode>& out) {
  if (state_ == State::linux_fkey) {
    // The Linux console's F1-F5: "ESC [ [ A" to "ESC [ [ E".
    state_ = State::ground;
    pending_.clear();
    if (b >= 'A' && b <= 'E') {
      out.push_back(extended_key(static_cast<std::uint8_t>(scan::f1 + (b - 'A'))));
    } else if (b < 0x20 || b >= 0x80) {
      byte(b, out);
    }
    return;
  }
  if (state_ == State::csi && pending_.size() == 2 && b == '[') {
    state_ = State::linux_fkey;
    pending_ += static_cast<char>(b);
    return;
  }
  if (state_ == State::csi && pending_.size() == 2 && b == 'M') {
    // An X10 mouse report: its three bytes may be anything, letters and high bytes included.
    state_ = State::mouse;
    mouse_left_ = x10_mouse_bytes;
    pending_ += static_cast<char>(b);
    return;
  }
  if (is_parameter(b)) {
    pending_ += static_cast<char>(b);
    if (pending_.size() > max_sequence) {
      // Garbage, not a key: skipped to its end, so that its bytes do not turn into keys.
      state_ = State::discard;
      pending_.assign(1, static_cast<char>(esc));
    }
    return;
  }
  const bool csi = state_ == State::csi;
  const std::string body = pending_.substr(2);
  state_ = State::ground;
  pending_.clear();
  if (is_final(b)) {
    const KeyCode key = csi ? csi_key(body + static_cast<char>(b)) : ss3_key(body + static_cast<char>(b));
    if (!key.empty()) out.push_back(key);
    return;
  }
  // A byte that cannot be part of a sequence ends it unfinished; it counts on its own.
  byte(b, out);
}

void KeyDecoder::in_utf8(unsigned char b, std::vector<KeyCode>& out) {
  if ((b & 0xC0) != 0x80) {
    // A broken character: dropped, and the byte starts afresh.
    state_ = State::ground;
    pending_.clear();
    byte(b, out);
    return;
  }
  pending_ += static_cast<char>(b);
  utf8_char_ = (utf8_char_ << 6) | (b & 0x3F);
  if (--utf8_left_ > 0) return;
  const std::size_t length = pending_.size();
  const char32_t ch = utf8_char_;
  state_ = State::ground;
  pending_.clear();
  // Overlong forms and surrogates are invalid; a valid character the code page lacks is dropped.
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  if (overlong || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return;
  text(ch, out);
}

void KeyDecoder::in_string(unsigned char b, std::vector<KeyCode>& out) {
  if (state_ == State::string_esc) {
    state_ = State::ground;
    pending_.clear();
    if (b == '\\') return;  // ST: the string is complete
    // An Esc cuts the string short and starts a sequence of its own.
    state_ = State::esc;
    pending_.assign(1, static_cast<char>(esc));
    after_esc(b, out);
    return;
  }
  string_empty_ = false;
  if (b == bel) {
    state_ = State::ground;
    pending_.clear();
  } else if (b == esc) {
    state_ = State::string_esc;
  }
}

void KeyDecoder::text(char32_t ch, std::vector<KeyCode>& out) {
  const auto code = cp866_from_unicode(ch);
  // Pictures of the control codes (a pasted arrow, say) must not turn into Esc or Enter.
  if (!code || *code < 0x20 || *code == 0x7F) return;
  out.push_back(ordinary_key(static_cast<char>(*code)));
}

}  // namespace zeft::platform
