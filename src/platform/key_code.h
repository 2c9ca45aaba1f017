// Key codes as the programs receive them from a keyboard poll: empty (no key), one character for
// an ordinary key (its code page 866 code), or character 0 followed by the scan code for an
// extended key. They compare as strings of character codes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard/pc_key.h"

namespace zeft::platform {

using KeyCode = std::string;

// Scan codes of the extended keys that the course tests: a key's code alone is its own scan code.
namespace scan {
inline constexpr std::uint8_t f1 = scan_code(PcKey::f1);
inline constexpr std::uint8_t f2 = scan_code(PcKey::f2);
inline constexpr std::uint8_t f3 = scan_code(PcKey::f3);
inline constexpr std::uint8_t f4 = scan_code(PcKey::f4);
inline constexpr std::uint8_t f5 = scan_code(PcKey::f5);
inline constexpr std::uint8_t f6 = scan_code(PcKey::f6);
inline constexpr std::uint8_t f7 = scan_code(PcKey::f7);
inline constexpr std::uint8_t f8 = scan_code(PcKey::f8);
inline constexpr std::uint8_t f9 = scan_code(PcKey::f9);
inline constexpr std::uint8_t f10 = scan_code(PcKey::f10);
inline constexpr std::uint8_t home = scan_code(PcKey::home);
inline constexpr std::uint8_t up = scan_code(PcKey::up);
inline constexpr std::uint8_t page_up = scan_code(PcKey::page_up);
inline constexpr std::uint8_t left = scan_code(PcKey::left);
inline constexpr std::uint8_t right = scan_code(PcKey::right);
inline constexpr std::uint8_t end = scan_code(PcKey::end);
inline constexpr std::uint8_t down = scan_code(PcKey::down);
inline constexpr std::uint8_t page_down = scan_code(PcKey::page_down);
inline constexpr std::uint8_t ins = scan_code(PcKey::insert);
inline constexpr std::uint8_t del = scan_code(PcKey::del);
// The BIOS's code for Ctrl+PrtSc (keyboard/pc_keyboard.cpp holds its table).
inline constexpr std::uint8_t ctrl_prtsc = 114;
// Ctrl+Num Lock (and the Pause key of later keyboards), which the BIOS keeps for itself to halt the
// PC until the next key. It gives no code there; the front-ends deliver it under Num Lock's own scan
// code so that the practice prompt can pause its output as the PC did.
inline constexpr std::uint8_t pause = scan_code(PcKey::num_lock);
}  // namespace scan

// Character codes of the ordinary keys that the course tests.
namespace chr {
inline constexpr char ctrl_c = 3;   // Ctrl+C and Ctrl+Break
inline constexpr char ctrl_p = 16;  // DOS switches the printer echo on it, as on Ctrl+PrtSc
inline constexpr char ctrl_s = 19;  // DOS pauses its output on it until the next key
inline constexpr char backspace = 8;
inline constexpr char tab = 9;
inline constexpr char enter = 13;
inline constexpr char ctrl_z = 26;  // DOS's end-of-file mark, which F6 also types
inline constexpr char esc = 27;
}  // namespace chr

inline KeyCode ordinary_key(char ch) { return KeyCode(1, ch); }
inline KeyCode extended_key(std::uint8_t scan_code) { return KeyCode{'\0', static_cast<char>(scan_code)}; }

inline bool is_extended(const KeyCode& key) { return key.size() == 2 && key[0] == '\0'; }
inline bool is_extended(const KeyCode& key, std::uint8_t scan_code) {
  return is_extended(key) && static_cast<std::uint8_t>(key[1]) == scan_code;
}

namespace keys {
inline const KeyCode none{};
inline const KeyCode enter = ordinary_key(chr::enter);
inline const KeyCode backspace = ordinary_key(chr::backspace);
inline const KeyCode tab = ordinary_key(chr::tab);
inline const KeyCode esc = ordinary_key(chr::esc);
inline const KeyCode ctrl_c = ordinary_key(chr::ctrl_c);
inline const KeyCode f1 = extended_key(scan::f1);
inline const KeyCode f2 = extended_key(scan::f2);
inline const KeyCode f3 = extended_key(scan::f3);
inline const KeyCode f4 = extended_key(scan::f4);
inline const KeyCode f5 = extended_key(scan::f5);
inline const KeyCode f6 = extended_key(scan::f6);
inline const KeyCode f7 = extended_key(scan::f7);
inline const KeyCode f8 = extended_key(scan::f8);
inline const KeyCode f9 = extended_key(scan::f9);
inline const KeyCode f10 = extended_key(scan::f10);
inline const KeyCode left = extended_key(scan::left);
inline const KeyCode right = extended_key(scan::right);
inline const KeyCode up = extended_key(scan::up);
inline const KeyCode down = extended_key(scan::down);
inline const KeyCode ins = extended_key(scan::ins);
inline const KeyCode del = extended_key(scan::del);
inline const KeyCode ctrl_prtsc = extended_key(scan::ctrl_prtsc);
inline const KeyCode ctrl_s = ordinary_key(chr::ctrl_s);
inline const KeyCode pause = extended_key(scan::pause);
}  // namespace keys

// A readable name for a key code, for logs of tests and tools: "a", "<Enter>", "<F9>", "<0x03>".
std::string describe_key(const KeyCode& key);

}  // namespace zeft::platform
