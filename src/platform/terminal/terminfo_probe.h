// What the terminal's description (terminfo, named by TERM) says about it, read without taking the
// terminal over, and the expansion of its parametrised strings.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/terminal_caps.h"

namespace zeft::platform {

struct TerminfoProbe {
  bool addressable = false;  // the cursor can be put anywhere (a full-screen terminal)
  int colours = 0;
  int pairs = 0;
  bool sets_colours = false;
  int described_rows = 0;  // the size the description gives, for a terminal that cannot report its own
  int described_cols = 0;
  // Leaves the alternate screen, shows the cursor, resets the attributes, leaves keypad mode:
  // what a crash handler writes to give the terminal back.
  std::string restore_sequence;
  // The escape sequences and erase behaviour (depth, glyphs and language are left to the caller).
  TerminalCaps caps;
};

// None when the terminal type is unknown.
std::optional<TerminfoProbe> probe_terminfo(const std::string& term, int out_fd);

// A parametrised terminfo string with its parameters filled in (empty for an empty string).
std::string expand_capability(const std::string& capability, int p1, int p2 = 0);

}  // namespace zeft::platform
