#include "platform/terminal/terminfo_probe.h"

#include <string_view>

// term.h defines a macro for every capability name; it is kept to this one file.
#include <curses.h>
#include <term.h>

namespace zeft::platform {

namespace {

const char* string_capability(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) ? s : nullptr;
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
  probe.sets_colours = string_capability("setaf") != nullptr || string_capability("setf") != nullptr;
  for (const char* name : {"sgr0", "cnorm", "rmcup", "rmkx"}) {
    if (const char* s = string_capability(name)) probe.restore_sequence += without_padding(s);
  }
  del_curterm(cur_term);
  return probe;
}

}  // namespace zeft::platform
