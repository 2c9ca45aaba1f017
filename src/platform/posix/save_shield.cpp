#include "platform/save_shield.h"

#include <signal.h>

#include "platform/posix/ending_signals.h"

namespace zeft::platform {

namespace {

// Single-threaded programs: the depth needs no lock, and the mask is the process's.
int depth = 0;
sigset_t mask_before;

}  // namespace

SaveShield::SaveShield() {
  if (depth++ > 0) return;
  sigset_t ending;
  sigemptyset(&ending);
  add_ending_signals(ending);
  sigprocmask(SIG_BLOCK, &ending, &mask_before);
}

SaveShield::~SaveShield() {
  if (--depth > 0) return;
  // A signal that came meanwhile is delivered here, the record already whole on disk.
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

}  // namespace zeft::platform
