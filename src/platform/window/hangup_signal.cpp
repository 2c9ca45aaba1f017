#include "platform/window/hangup_signal.h"

#include <csignal>

#include "platform/posix/ending_signals.h"

namespace zeft::platform {

namespace {

void pass_on_as_terminate(int) { std::raise(SIGTERM); }

void on_crash(int sig, siginfo_t* info, void*) {
  if (info != nullptr && sent_from_outside(*info)) {
    end_later_by(sig);
    std::raise(SIGTERM);
    return;
  }
  // A crash: its default action as the handler returns (the signal, blocked while it runs, is
  // pending by then).
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  sigaction(sig, &by_default, nullptr);
  std::raise(sig);
}

bool handled(int signal) {
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

bool left_as_default(int signal) {
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}

}  // namespace

void watch_hangup() {
  if (!handled(SIGTERM)) return;
  struct sigaction passing {};
  passing.sa_handler = pass_on_as_terminate;
  sigemptyset(&passing.sa_mask);
  for_each_ending_signal([&](int sig) {
    // SDL's own, and whatever the starter chose to ignore (nohup), stay as they are.
    if (sig == SIGINT || sig == SIGTERM || !left_as_default(sig)) return;
    sigaction(sig, &passing, nullptr);
  });
  struct sigaction crashing {};
  crashing.sa_sigaction = on_crash;
  crashing.sa_flags = SA_SIGINFO;
  sigemptyset(&crashing.sa_mask);
  for (const int sig : crash_signals) {
    if (left_as_default(sig)) sigaction(sig, &crashing, nullptr);
  }
}

}  // namespace zeft::platform
