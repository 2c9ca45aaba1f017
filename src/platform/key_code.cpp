/*
 * Turns a key code into text by its shape: an empty code, an extended pair whose scan code is
 * named, or characters spelled out one by one.
 */
#include "platform/key_code.h"

#include <cstdio>

namespace zeft::platform {

std::string describe_key(const KeyCode& key) {
  if (key.empty()) return "<none>";
  if (is_extended(key)) {
    const auto code = static_cast<std::uint8_t>(key[1]);
    // F1 to F10 have consecutive scan codes, so the offset gives the number: F9 is 67, and 67 - 59
    // + 1 = 9.
    if (code >= scan::f1 && code <= scan::f10) return "<F" + std::to_string(code - scan::f1 + 1) + ">";
    switch (code) {
      case scan::left:
        return "<Left>";
      case scan::right:
        return "<Right>";
      case scan::up:
        return "<Up>";
      case scan::down:
        return "<Down>";
      case scan::home:
        return "<Home>";
      case scan::end:
        return "<End>";
      case scan::page_up:
        return "<PgUp>";
      case scan::page_down:
        return "<PgDn>";
      case scan::ins:
        return "<Ins>";
      case scan::del:
        return "<Del>";
      case scan::ctrl_prtsc:
        return "<Ctrl+PrtSc>";
      case scan::pause:
        return "<Ctrl+NumLock>";
      default:
        break;
    }
    // Extended codes without a name keep their decimal scan code: Shift+F1, 84, gives "<ext:84>".
    return "<ext:" + std::to_string(code) + ">";
  }
  std::string out;
  for (char c : key) {
    const auto b = static_cast<std::uint8_t>(c);
    switch (b) {
      case chr::enter:
        out += "<Enter>";
        continue;
      case chr::esc:
        out += "<Esc>";
        continue;
      case chr::backspace:
        out += "<Backspace>";
        continue;
      case chr::tab:
        out += "<Tab>";
        continue;
      default:
        break;
    }
    if (b >= 32 && b < 127) {
      out += c;
    } else {
      // The longest result, such as "<0xFF>", takes six characters and the terminator, so it fits.
      char buf[8];
      std::snprintf(buf, sizeof buf, "<0x%02X>", b);
      out += buf;
    }
  }
  return out;
}

}  // namespace zeft::platform
