// What a terminal sends for keys, turned into the PC's key codes: bytes in, key codes out. Pure
// (no terminal, no clock), so that it can be tested with tables and fuzzed.
//
// Understood: the escape sequences of the common terminals for F1-F10, the arrows, Ins, Del, Home,
// End, PgUp, PgDn (xterm, the Linux console, vt100/vt220, rxvt forms; modifiers are ignored) and
// the keypad in application mode ("0"-"9", "." and the rest); Esc before a character as Alt with
// it; and the stand-ins for keys a terminal cannot deliver (`unreported_keys` below). The codes
// are the PC keyboard's (../keyboard/pc_keyboard.h): the decoder finds the PC's key and shift
// keys, and the BIOS's table gives the code. Typed text arrives as code page 866 bytes: UTF-8 (or
// the locale's own one-byte character set) decoded, characters the code page lacks dropped,
// invalid bytes dropped.
//
// What terminals send that is no key is dropped whole: mouse reports (X10 "ESC [ M" and three
// bytes, SGR and urxvt forms), replies to queries (cursor position, device attributes, modes) and
// the control strings (OSC, DCS, SOS, PM, APC up to BEL or ST), so that none of their bytes arrives
// as typed text.
//
// An Esc byte may start a sequence, so a lone Esc stays pending until the caller says that no more
// bytes came in time (flush). A control string stays pending too: if its end never comes (an
// Alt+] typed by the learner, say), the flush ends it, and the keys typed after the silence count.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "platform/keyboard/pc_key.h"

namespace zeft::platform {

class KeyDecoder {
 public:
  // Text in UTF-8.
  KeyDecoder() = default;
  // Text in a one-byte character set: the character of each byte 128-255 (0: none).
  explicit KeyDecoder(const std::array<char32_t, 128>& high_bytes) : high_bytes_(high_bytes) {}

  // Decodes `bytes`, appending each complete key to `out`. Incomplete input is kept for the next
  // call.
  void feed(std::string_view bytes, std::vector<KeyCode>& out);
  // Whether an incomplete sequence (a lone Esc among them) waits for more bytes.
  bool pending() const { return !pending_.empty(); }
  // No more bytes came in time: a lone Esc is the Esc key, Esc and one character is that character
  // with Alt, anything else pending is dropped.
  void flush(std::vector<KeyCode>& out);

  // The longest sequence kept; anything longer is garbage and dropped.
  static constexpr std::size_t max_sequence = 32;

 private:
  void byte(unsigned char b, std::vector<KeyCode>& out);
  void ground(unsigned char b, std::vector<KeyCode>& out);
  void after_esc(unsigned char b, std::vector<KeyCode>& out);
  void in_sequence(unsigned char b, std::vector<KeyCode>& out);
  void in_utf8(unsigned char b, std::vector<KeyCode>& out);
  void in_string(unsigned char b, std::vector<KeyCode>& out);
  void text(char32_t ch, std::vector<KeyCode>& out);

  // discard: a sequence grew too long; its bytes are skipped up to its final byte.
  // mouse: the three bytes of an X10 mouse report. string: the body of a control string, skipped
  // up to BEL or ST; string_esc: an Esc inside it, which ST ("ESC \") completes.
  enum class State { ground, esc, csi, ss3, linux_fkey, discard, utf8, mouse, string, string_esc };
  State state_ = State::ground;
  std::string pending_;
  int mouse_left_ = 0;
  bool string_empty_ = true;  // nothing has come after the string's introducer yet
  int utf8_left_ = 0;
  char32_t utf8_char_ = 0;
  std::optional<std::array<char32_t, 128>> high_bytes_;
};

// The PC's key presses that a terminal cannot report as they are: what arrives in their place,
// and the bytes of the stand-in that gives the same code (empty: none does). The README's key
// table tells the learner the same.
struct UnreportedKey {
  PcKey key;
  bool shift, ctrl, alt;
  std::string_view stand_in;  // the bytes a terminal sends for the stand-in
  std::string_view in_terminal;
};

inline constexpr UnreportedKey unreported_keys[] = {
    {PcKey::pause, false, true, false, "\x03", "Ctrl+Break: Ctrl+C, which gives 3 as Ctrl+Break does"},
    {PcKey::print_screen, false, true, false, "\x10",
     "Ctrl+PrtSc: Ctrl+P (on the PC both switch the printer echo); Ctrl+P's own 16 is not given"},
    {PcKey::f1, false, false, false, "\0331", "F1 ... F9 where the terminal keeps them: Alt+1 ... Alt+9"},
    {PcKey::f10, false, false, false, "\0330", "F10 where the terminal keeps it: Alt+0"},
    {PcKey::num_lock, false, true, false, "", "Ctrl+Num Lock: none; Ctrl+S holds DOS's output up as it does"},
    {PcKey::pause, false, false, false, "", "Pause: none; Ctrl+S holds DOS's output up as it does"},
    {PcKey::f1, true, false, false, "", "Shift, Ctrl or Alt with a function, cursor or editing key: the key alone"},
    {PcKey::left, false, true, false, "", "Ctrl+Left and the other Ctrl+cursor keys: the key alone"},
    {PcKey::keypad7, false, true, false, "", "Ctrl or Alt with the keypad: the keypad's key alone"},
    {PcKey::space, false, true, false, "", "Ctrl+Space: Ctrl+2 (both send the byte 0)"},
    {PcKey::backspace, false, true, false, "", "Ctrl+Backspace: Backspace"},
    {PcKey::enter, false, true, false, "", "Ctrl+Enter: Enter, or Ctrl+J where the terminal sends 10"},
    {PcKey::a, false, true, true, "", "Ctrl+Alt with a letter: Esc, then the Ctrl code"},
    {PcKey::left_shift, false, false, false, "",
     "Shift, Ctrl and Alt held alone: not seen (the Linux text console excepted)"},
    {PcKey::caps_lock, false, false, false, "",
     "Caps Lock, Num Lock, Scroll Lock, Ins: their state is not seen; the terminal's layout applies it"},
};

// The key code of a complete CSI sequence (the bytes after "ESC ["), or none when it names no key.
KeyCode csi_key(std::string_view body);
// The key code of an SS3 sequence (the bytes after "ESC O"), or none.
KeyCode ss3_key(std::string_view body);
// The key code of Alt with the ordinary character `ch`, or none when the PC has no Alt code for it.
KeyCode alt_key(unsigned char ch);

}  // namespace zeft::platform
