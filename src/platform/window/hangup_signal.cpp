#include "platform/window/hangup_signal.h"

#include <csignal>

#include "platform/posix/ending_signals.h"

namespace zeft::platform {

namespace {

void pass_on_as_terminate(int) { std::raise(SIGTERM); }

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
}

}  // namespace zeft::platform
