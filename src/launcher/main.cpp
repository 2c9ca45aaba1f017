// ZEFT: the program the learner starts. It shows nothing itself: it runs part 1 of the course
// from the current directory and waits; it ends with 255, silently, when part 1 cannot start.
// On x86-64 Linux the shipped ZEFT is bare_launcher.c, the same launcher on system calls alone: a
// change to the launcher is made in both.
#include <unistd.h>

#include "launcher/launcher.h"
#include "launcher/terminal_rescue.h"
#include "launcher/waiting_launcher.h"
#include "platform/posix/posix_programs.h"

int main() {
  zeft::platform::PosixPrograms programs(".");
  const bool launcher_above = zeft::launcher::launcher_waits_above();
  if (!launcher_above) zeft::launcher::mark_as_launcher();
  const zeft::launcher::TerminalRescue rescue(STDIN_FILENO, STDOUT_FILENO);
  return zeft::launcher::run_launcher(programs, launcher_above, [&rescue] { rescue.restore(); });
}
