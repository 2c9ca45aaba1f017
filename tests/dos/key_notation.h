// Key sequences written as text for the tests: plain characters, and names in braces for the
// other keys: "DIR{F3}{Enter}".
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"

namespace zeft::dos::testing {

// Walks the text once. Outside braces a character becomes ordinary_key of its value; inside them
// the whole name is looked up, so "a{F3}b" gives three codes. A '{' starts a name and so cannot be
// typed as itself, while a '}' with no name before it is an ordinary character.
inline std::vector<platform::KeyCode> keys(std::string_view text) {
  namespace k = platform::keys;
  // Built once, on the first call. std::less<> lets find() take a string_view without making a
  // std::string. Names compare exactly, so "{f3}" throws.
  static const std::map<std::string, platform::KeyCode, std::less<>> named{{"F1", k::f1},
                                                                           {"F2", k::f2},
                                                                           {"F3", k::f3},
                                                                           {"F4", k::f4},
                                                                           {"F5", k::f5},
                                                                           {"F6", k::f6},
                                                                           {"F7", k::f7},
                                                                           {"Left", k::left},
                                                                           {"Right", k::right},
                                                                           {"Ins", k::ins},
                                                                           {"Del", k::del},
                                                                           {"Esc", k::esc},
                                                                           {"Enter", k::enter},
                                                                           {"BS", k::backspace},
                                                                           {"Tab", k::tab},
                                                                           {"CtrlC", k::ctrl_c},
                                                                           {"CtrlZ", platform::ordinary_key(26)},
                                                                           {"CtrlA", platform::ordinary_key(1)},
                                                                           {"Up", k::up}};
  std::vector<platform::KeyCode> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      out.push_back(platform::ordinary_key(text[i]));
      continue;
    }
    const auto end = text.find('}', i);
    // With no closing brace end is npos, and substr cuts the huge count to the rest of the text.
    // "{F3" would then find F3, which is why the next line tests end as well.
    const auto found = named.find(text.substr(i + 1, end - i - 1));
    if (end == std::string_view::npos || found == named.end()) throw std::invalid_argument(std::string(text));
    out.push_back(found->second);
    // Leaves i on the '}', and the loop's ++i steps past it.
    i = end;
  }
  return out;
}

// Teletype output made readable: line ends as "\n", erasing as "<BS>", a beep as "<BEL>".
inline std::string readable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The three characters are matched as a unit, so a lone '\b' is copied unchanged. Near the end
    // substr returns fewer characters and cannot match.
    if (text.substr(i, 3) == "\b \b") {
      out += "<BS>";
      i += 2;
    } else if (text[i] == '\a') {
      out += "<BEL>";
    } else if (text[i] != '\r') {
      out += text[i];
    }
  }
  return out;
}

}  // namespace zeft::dos::testing
