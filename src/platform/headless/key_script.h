// Key scripts: what a learner types, written as text, for tests and tools.
//
//   plain text        each character is one key (UTF-8, turned into its code page 866 byte);
//                     line breaks in the script are ignored, so long scripts can be laid out
//   <Enter> <Esc> <Backspace> <Tab> <Space> <lt>            ("<lt>" is the character "<")
//   <F1> ... <F10> <Left> <Right> <Up> <Down> <Home> <End> <PgUp> <PgDn> <Ins> <Del>
//   <Ctrl+A> ... <Ctrl+Z> <Ctrl+Break> <Ctrl+PrtSc>
//   <Ctrl+NumLock> <Pause>  the BIOS's pause (both the same key code)
//   <KP0> <KP.>       the keypad Ins and Del keys with Num Lock on ("0" and ".")
//   <0x41>            any one-byte key code;  <ext:59>  any extended key by its scan code
//   <wait>            the program's next counted pause runs out with no key
//   <ahead> ... </ahead>  keys typed ahead: already waiting when the program next looks
//   <hold:Ctrl+LShift+RShift> <release>   hold shift keys down (any of Ctrl, LShift, RShift)
//   <hangup>          the host asks the run to end (as F10 or a signal would)
// Names in angle brackets are case-insensitive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "platform/keyboard.h"

namespace zeft::platform {

struct ScriptItem {
  enum class Kind { key, wait, hold, end };
  Kind kind = Kind::key;
  KeyCode key;         // kind key
  bool ahead = false;  // kind key: typed ahead
  ShiftState shift;    // kind hold: the state from now on (all false for <release>)
  friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

struct KeyScript {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the script was well formed
  bool ok() const { return error.empty(); }
};

KeyScript parse_key_script(std::string_view script);

// The script notation of one key code ("a", "<Enter>", "<F9>", "<0x03>").
std::string key_script_name(const KeyCode& key);

}  // namespace zeft::platform
