// The terminal as the launcher found it. A part program gives the terminal back on every way out
// it sees; one killed outright (kill -9) cannot, and leaves it in the course's raw mode, on the
// alternate screen, with the cursor hidden. The launcher, which waited for it, puts it right.
#pragma once

#include <termios.h>

namespace zeft::launcher {

class TerminalRescue {
 public:
  // Keeps the modes of `in_fd`, when it is a terminal.
  TerminalRescue(int in_fd, int out_fd);
  // Puts the kept modes back and writes to `out_fd` what leaves the alternate screen, shows the
  // cursor and resets the attributes. Does nothing when the launcher started without a terminal.
  void restore() const;

 private:
  int in_fd_;
  int out_fd_;
  bool kept_ = false;
  termios modes_{};
};

}  // namespace zeft::launcher
