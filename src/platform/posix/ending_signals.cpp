/*
 * Remembers a signal that should end the process, ends the process by it later, and blocks or
 * unblocks the ending signals as one set. end_later_by() passes the signal to the keeper if one
 * was set and otherwise stores it here, where end_by_kept_signal() looks for it.
 */
#include "platform/posix/ending_signals.h"

#include <unistd.h>

#include <array>
#include <csignal>

namespace zeft::platform {

namespace {

constexpr std::array named_ending_signals = {
    SIGHUP,    SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM, SIGPOLL,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Zero means none is kept; the first signal stored stays, and later ones do not replace it.
volatile std::sig_atomic_t kept_signal = 0;
void (*keeper)(int) = nullptr;

}  // namespace

bool sent_from_outside(const siginfo_t& info) {
  const bool sent = info.si_code == SI_USER || info.si_code == SI_TKILL || info.si_code == SI_QUEUE;
  return sent && info.si_pid != ::getpid();
}

void end_later_by(int sig) {
  if (keeper != nullptr) {
    keeper(sig);
  } else if (kept_signal == 0) {
    kept_signal = sig;
  }
}

void keep_signals_with(void (*program_end_later_by)(int)) {
  // Taking its own function as keeper would make end_later_by() call itself without end.
  if (program_end_later_by != &end_later_by) keeper = program_end_later_by;
}

void end_by_kept_signal() {
  const int sig = kept_signal;
  if (sig == 0) return;
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(sig, &by_default, nullptr);
  // A signal still blocked would only become pending at raise(), and the process would run on.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
}

void add_ending_signals(sigset_t& set) {
  for (int sig : named_ending_signals) sigaddset(&set, sig);
  // SIGRTMIN leaves out the few that the C library keeps for itself.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
}

void block_ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  add_ending_signals(set);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void unblock_ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  add_ending_signals(set);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace zeft::platform
