// The signals whose default action ends the process without a core dump: asked-for ends such as
// SIGHUP, SIGTERM and SIGINT, and the rest (SIGUSR1, SIGALRM, SIGXCPU, SIGPIPE, the real-time
// signals, ...) that would otherwise end the course with the terminal left in its modes and the
// learner's place lost. Crash signals (SIGSEGV and the others that dump core) are not among them.
#pragma once

#include <signal.h>

#include <array>

namespace zeft::platform {

// The signals whose default action dumps core: a fault of the program, or a crash asked for from
// outside (kill -QUIT).
inline constexpr std::array<int, 8> crash_signals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                                     SIGABRT, SIGQUIT, SIGSYS, SIGTRAP};

// Adds every ending signal to `set`.
void add_ending_signals(sigset_t& set);

// Across a hand-over: the ending signals are blocked just before the exec, so that one arriving
// meanwhile stays pending into the next program (a blocked mask and pending signals survive an
// exec), which unblocks them once its handlers are in place and so hears of it.
void block_ending_signals();
void unblock_ending_signals();
// Whether `info` says another process sent the signal (kill, sigqueue, tgkill): not the kernel
// for a fault, and not this process itself (abort, raise). Async-signal-safe.
bool sent_from_outside(const siginfo_t& info);

// A crash signal sent from outside asks the run to end: the place is kept first, and then the
// process ends as that signal ends it. `end_later_by` keeps the signal (async-signal-safe);
// `end_by_kept_signal`, called once the place is kept and the terminal given back, ends the
// process by it with its default action, and returns when no signal was kept.
void end_later_by(int sig);
void end_by_kept_signal();
// The course's SDL library has its own copy of this code: the program hands it its own
// `end_later_by`, so that a signal kept by the window's handler is the one the program ends by.
void keep_signals_with(void (*program_end_later_by)(int));

// Calls `each` with every ending signal, in increasing order.
template <typename Each>
void for_each_ending_signal(Each each) {
  sigset_t set;
  sigemptyset(&set);
  add_ending_signals(set);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&set, sig) == 1) each(sig);
  }
}

}  // namespace zeft::platform
