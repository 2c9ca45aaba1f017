// The process's signals while a terminal front-end runs. SIGHUP, SIGTERM, SIGINT and every other
// signal whose default would end the process (SIGUSR1, SIGALRM, SIGPIPE, ...) ask the run to end,
// so that the learner's place is kept; SIGWINCH says the terminal changed size (and SIGCONT that it may have been used
// meanwhile); SIGTSTP asks the program to stop. They become flags and wake a keyboard wait through a self-pipe, so the
// program answers them at its next poll. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS, SIGTRAP)
// and an end signal repeated after the program had a second to answer the first give the terminal back first, with
// async-signal-safe writes only, and then take their usual course. A crash signal that another process sent (kill)
// is no crash: it asks the run to end as the ending signals do, and the program ends by it afterwards
// (end_by_kept_signal, platform/posix/ending_signals.h).
//
// Signal handlers belong to the process: one relay exists at a time.
#pragma once

#include <termios.h>

#include <string_view>

namespace zeft::platform {

class SignalRelay {
 public:
  // Installs the handlers; the previous ones come back when the relay goes.
  SignalRelay();
  ~SignalRelay();
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  // Readable when a signal came; a wait for input watches it beside the terminal.
  int wake_fd() const;
  // Empties the self-pipe (after a wait woke on it).
  void drain() const;

  bool end_requested() const;
  // Whether the terminal changed size (or the program was continued) since the last call.
  bool take_resize() const;
  // Whether the program was asked to stop (SIGTSTP) since the last call.
  bool take_suspend() const;

  // While the terminal is held: what a crash writes to `out_fd` to give it back (leave the
  // alternate screen, show the cursor, reset the attributes), and the terminal modes it puts back
  // on `in_fd`. At most 255 bytes of the sequence are kept.
  void hold_terminal(int in_fd, int out_fd, std::string_view restore_sequence, const termios& shell_modes) const;
  // The terminal is in its normal state again; a crash has nothing to give back.
  void release_terminal() const;
};

}  // namespace zeft::platform
