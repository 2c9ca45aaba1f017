/*
 * Escapes text byte by byte into a quoted TOML string, passing multibyte UTF-8 through unchanged.
 */
#include "toml_text.h"

#include <cstdio>

namespace zeft::course {

std::string toml_string(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 would compare as below 0x20.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (b < 0x20 || b == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04X", b);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace zeft::course
