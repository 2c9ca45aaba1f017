/*
 * Installs a SIGHUP handler that raises SIGTERM, after asking how both signals are handled at that
 * moment; a call made before SIGTERM has its handler changes nothing.
 */
#include "platform/window/hangup_signal.h"

#include <csignal>

namespace zeft::platform {

namespace {

void pass_on_as_terminate(int) { std::raise(SIGTERM); }

bool handled(int signal) {
  // With a null new action, sigaction only reports the current one.
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_DFL &&
         now.sa_handler != SIG_IGN;
}

bool ignored(int signal) {
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

void watch_hangup() {
  if (ignored(SIGHUP) || !handled(SIGTERM)) return;
  struct sigaction passing {};
  passing.sa_handler = pass_on_as_terminate;
  sigemptyset(&passing.sa_mask);
  sigaction(SIGHUP, &passing, nullptr);
}

}  // namespace zeft::platform
