#include "platform/terminal/terminfo_probe.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// term.h defines a macro for every capability name; it is kept to this one file.
#include <curses.h>
#include <term.h>

namespace zeft::platform {

namespace {

const char* string_capability(const char* name) {
  const char* s = tigetstr(name);
  // (char*)-1 is how terminfo says the name is no string capability.
  return s != nullptr && s != reinterpret_cast<const char*>(-1) ? s : nullptr;  // NOLINT(performance-no-int-to-ptr)
}

// A terminfo string without its padding ("$<5>"), which only a terminal's own output routine
// understands.
std::string without_padding(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    if (text.size() >= 2 && text[0] == '$' && text[1] == '<') {
      const auto end = text.find('>');
      if (end != std::string_view::npos) {
        text.remove_prefix(end + 1);
        continue;
      }
    }
    out += text[0];
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace

std::optional<TerminfoProbe> probe_terminfo(const std::string& term, int out_fd) {
  int error = 0;
  if (setupterm(term.c_str(), out_fd, &error) != OK) return std::nullopt;
  TerminfoProbe probe;
  probe.addressable = string_capability("cup") != nullptr;
  probe.colours = tigetnum("colors");
  probe.pairs = tigetnum("pairs");
  probe.described_rows = tigetnum("lines");
  probe.described_cols = tigetnum("cols");
  probe.sets_colours = string_capability("setaf") != nullptr || string_capability("setf") != nullptr;
  for (const char* name : {"sgr0", "cnorm", "rmcup", "rmkx"}) {
    if (const char* s = string_capability(name)) probe.restore_sequence += without_padding(s);
  }
  TerminalCaps& caps = probe.caps;
  const std::pair<const char*, std::string*> strings[] = {
      {"cup", &caps.cup},     {"hpa", &caps.hpa},     {"vpa", &caps.vpa},     {"cuf", &caps.cuf},
      {"cuf1", &caps.cuf1},   {"cub", &caps.cub},     {"cub1", &caps.cub1},   {"cud", &caps.cud},
      {"cud1", &caps.cud1},   {"cr", &caps.cr},       {"home", &caps.home},   {"el", &caps.el},
      {"ech", &caps.ech},     {"clear", &caps.clear}, {"sgr0", &caps.sgr0},   {"bold", &caps.bold},
      {"blink", &caps.blink}, {"rev", &caps.rev},     {"smul", &caps.smul},   {"rmul", &caps.rmul},
      {"setaf", &caps.setaf}, {"setab", &caps.setab}, {"smacs", &caps.smacs}, {"rmacs", &caps.rmacs},
      {"acsc", &caps.acsc},   {"civis", &caps.civis}, {"cnorm", &caps.cnorm}, {"csr", &caps.csr},
      {"ind", &caps.ind},     {"smcup", &caps.smcup}, {"rmcup", &caps.rmcup}, {"bel", &caps.bel},
  };
  for (const auto& [name, field] : strings) {
    if (const char* s = string_capability(name)) *field = without_padding(s);
  }
  caps.back_colour_erase = tigetflag("bce") > 0;
  caps.auto_margins = tigetflag("am") > 0;
  caps.wrap_is_deferred = tigetflag("xenl") > 0;
  del_curterm(cur_term);
  return probe;
}

namespace {

// The common forms ("\E[%i%p1%d;%p2%dH": literal text, %i, %p1%d, %p2%d, %%) expanded here, as
// tiparm would, without its parsing at every cursor move; nullopt for anything else.
std::optional<std::string> expand_simple(std::string_view capability, int p1, int p2) {
  std::string out;  // most results fit in the string itself: no reserve, no allocation
  for (std::size_t at = 0; at < capability.size(); ++at) {
    if (capability[at] != '%') {
      out += capability[at];
      continue;
    }
    const std::string_view rest = capability.substr(at + 1);
    if (rest.starts_with("%")) {
      out += '%';
      at += 1;
    } else if (rest.starts_with("i")) {
      ++p1;
      ++p2;
      at += 1;
    } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, rest[1] == '1' ? p1 : p2).ptr;
      out.append(digits, end);
      at += 4;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string expand_capability(const std::string& capability, int p1, int p2) {
  if (capability.empty()) return {};
  if (auto simple = expand_simple(capability, p1, p2)) return std::move(*simple);
  const char* s = tiparm(capability.c_str(), p1, p2);
  return s != nullptr ? std::string(s) : std::string();
}

}  // namespace zeft::platform
