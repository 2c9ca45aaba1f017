// What the terminal's description (terminfo, named by TERM) says about it, read without taking the
// terminal over.
#pragma once

#include <optional>
#include <string>

namespace zeft::platform {

struct TerminfoProbe {
  bool addressable = false;  // the cursor can be put anywhere (a full-screen terminal)
  int colours = 0;
  int pairs = 0;
  bool sets_colours = false;
  // Leaves the alternate screen, shows the cursor, resets the attributes, leaves keypad mode:
  // what a crash handler writes to give the terminal back.
  std::string restore_sequence;
};

// None when the terminal type is unknown.
std::optional<TerminfoProbe> probe_terminfo(const std::string& term, int out_fd);

}  // namespace zeft::platform
