#include "platform/posix/ending_signals.h"

#include <array>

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

}  // namespace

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
