/*
 * Unscrambles the table into a new string on every call, stepping the key modulo 256 from the
 * scrambled byte, not the decoded one.
 */
#include "part1/hidden_message.h"

namespace zeft::part1 {

std::string hidden_message() {
  std::string text;
  std::uint8_t key = hidden_message_first_key;
  for (const std::uint8_t scrambled : hidden_message_table) {
    const auto ch = static_cast<std::uint8_t>(scrambled ^ key);
    if (ch == 0) break;
    text += static_cast<char>(ch);
    key = static_cast<std::uint8_t>(key + scrambled + 0x3B);
  }
  return text;
}

}  // namespace zeft::part1
