/*
 * Turns key script text into a list of items, and a key code back into script notation. The parser
 * walks the text once: a plain character becomes a key through code page 866, and a name in angle
 * brackets becomes a key, a wait, a hold or an end, or switches the typed-ahead mode for the keys
 * after it. Both directions share one table of names. The first error ends parsing and leaves no
 * items, only the message.
 */
#include "platform/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "platform/code_page.h"

namespace zeft::platform {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Keys are in lower case because the parser lowers a name before looking it up. Several names may
// share a code, as "pause" and "ctrl+numlock" do; the reverse search takes the first in
// alphabetical order.
const std::map<std::string, KeyCode>& named_keys() {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m{
        {"enter", keys::enter},
        {"esc", keys::esc},
        {"backspace", keys::backspace},
        {"bs", keys::backspace},
        {"tab", keys::tab},
        {"space", ordinary_key(' ')},
        {"lt", ordinary_key('<')},
        {"left", keys::left},
        {"right", keys::right},
        {"up", keys::up},
        {"down", keys::down},
        {"home", extended_key(scan::home)},
        {"end", extended_key(scan::end)},
        {"pgup", extended_key(scan::page_up)},
        {"pgdn", extended_key(scan::page_down)},
        {"ins", keys::ins},
        {"del", keys::del},
        {"ctrl+break", keys::ctrl_c},
        {"ctrl+prtsc", keys::ctrl_prtsc},
        {"ctrl+numlock", keys::pause},
        {"pause", keys::pause},
        {"kp0", ordinary_key('0')},
        {"kp.", ordinary_key('.')},
    };
    for (int i = 1; i <= 10; ++i) {
      m["f" + std::to_string(i)] = extended_key(static_cast<std::uint8_t>(scan::f1 + i - 1));
    }
    // Ctrl with a letter is the letter's place in the alphabet: Ctrl+A is 1, Ctrl+Z is 26.
    for (char c = 'a'; c <= 'z'; ++c) m[std::string("ctrl+") + c] = ordinary_key(static_cast<char>(c - 'a' + 1));
    return m;
  }();
  return names;
}

// The whole text must be digits of the base: an empty text, trailing characters or a value too
// large for int give nullopt.
std::optional<int> number(std::string_view text, int base) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

KeyScript parse_key_script(std::string_view script) {
  KeyScript out;
  bool ahead = false;
  auto add_key = [&](KeyCode key) {
    ScriptItem item;
    item.key = std::move(key);
    item.ahead = ahead;
    out.items.push_back(std::move(item));
  };
  auto fail = [&](std::string message) {
    out.items.clear();
    out.error = std::move(message);
    return out;
  };

  // The loop header does not advance pos, so each branch must move it on before continuing.
  for (std::size_t pos = 0; pos < script.size();) {
    const char c = script[pos];
    if (c == '\n' || c == '\r') {
      ++pos;
      continue;
    }
    if (c != '<') {
      const std::size_t start = pos;
      const char32_t ch = next_utf8(script, pos);
      const auto byte = cp866_from_unicode(ch);
      // next_utf8 reports malformed UTF-8 as U+FFFD, which is refused here; the message uses start
      // because pos has already moved on.
      if (!byte || ch == 0xFFFD) {
        return fail("character at byte " + std::to_string(start) + " has no code page 866 key");
      }
      add_key(ordinary_key(static_cast<char>(*byte)));
      continue;
    }
    // A '<' opens a name wherever it stands, so the character itself has to be written <lt>.
    const std::size_t close = script.find('>', pos + 1);
    if (close == std::string_view::npos) return fail("unclosed '<' at byte " + std::to_string(pos));
    const std::string name = lower(script.substr(pos + 1, close - pos - 1));
    pos = close + 1;

    if (name == "wait") {
      out.items.push_back(ScriptItem{ScriptItem::Kind::wait, {}, false, {}});
    } else if (name == "hangup") {
      out.items.push_back(ScriptItem{ScriptItem::Kind::end, {}, false, {}});
    } else if (name == "ahead") {
      ahead = true;
    } else if (name == "/ahead") {
      ahead = false;
    } else if (name == "release") {
      // A default ShiftState has no key down, so a release lets go of all the shift keys at once.
      out.items.push_back(ScriptItem{ScriptItem::Kind::hold, {}, false, ShiftState{}});
    } else if (name.rfind("hold:", 0) == 0) {
      // Each hold starts from an empty state and replaces the one before it: <hold:Ctrl> after
      // <hold:LShift> leaves only Ctrl down.
      ShiftState state;
      std::string_view rest = std::string_view(name).substr(5);
      while (!rest.empty()) {
        const auto plus = rest.find('+');
        // Without a '+', plus is npos and substr takes all that remains, which makes this the last
        // part.
        const std::string_view part = rest.substr(0, plus);
        if (part == "ctrl") state.ctrl = true;
        else if (part == "lshift") state.left_shift = true;
        else if (part == "rshift") state.right_shift = true;
        else return fail("unknown shift key '" + std::string(part) + "'");
        rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
      }
      out.items.push_back(ScriptItem{ScriptItem::Kind::hold, {}, false, state});
    } else if (name.rfind("0x", 0) == 0) {
      // The prefix is cut off because from_chars does not accept "0x"; <0x41> gives value 65, the
      // key "A".
      const auto value = number(std::string_view(name).substr(2), 16);
      if (!value || *value > 255) return fail("bad key code <" + name + ">");
      add_key(ordinary_key(static_cast<char>(*value)));
    } else if (name.rfind("ext:", 0) == 0) {
      const auto value = number(std::string_view(name).substr(4), 10);
      if (!value || *value > 255) return fail("bad scan code <" + name + ">");
      add_key(extended_key(static_cast<std::uint8_t>(*value)));
    } else if (const auto it = named_keys().find(name); it != named_keys().end()) {
      add_key(it->second);
    } else {
      return fail("unknown key <" + name + ">");
    }
  }
  return out;
}

std::string key_script_name(const KeyCode& key) {
  if (key.empty()) return "";
  if (is_extended(key)) {
    // Only the first letter is raised, so Page Up comes out as <Pgup>; the parser ignores case and
    // reads it back. An extended key without a name falls through to its scan code.
    for (const auto& [name, code] : named_keys()) {
      if (code == key) {
        std::string n = name;
        n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
        return "<" + n + ">";
      }
    }
    return "<ext:" + std::to_string(static_cast<std::uint8_t>(key[1])) + ">";
  }
  const auto b = static_cast<std::uint8_t>(key[0]);
  // These come before the Ctrl range below, which would otherwise claim Enter, Backspace and Tab:
  // Tab is code 9 and would read <Ctrl+I>.
  switch (b) {
    case chr::enter:
      return "<Enter>";
    case chr::esc:
      return "<Esc>";
    case chr::backspace:
      return "<Backspace>";
    case chr::tab:
      return "<Tab>";
    case '<':
      return "<lt>";
    default:
      break;
  }
  if (b >= 1 && b <= 26) return std::string("<Ctrl+") + static_cast<char>('A' + b - 1) + ">";
  if (b >= 32 && b != 127) {
    std::string out;
    append_utf8(out, glyph_of(b));
    return out;
  }
  // Codes left over, such as 28 to 31 and 127, are written in hexadecimal: 28 becomes <0x1C>, six
  // characters and the terminator, which fit in buf.
  char buf[8];
  std::snprintf(buf, sizeof buf, "<0x%02X>", b);
  return buf;
}

}  // namespace zeft::platform
