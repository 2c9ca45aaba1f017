// ZEFT: the program the learner starts. It shows nothing itself: it holds the course folder for the
// run, runs part 1 of the course from the current directory and waits; it ends with 255, silently,
// when part 1 cannot start, and tells `zeft`, when that started it, how part 1 ended.
#include <unistd.h>

#include "launcher/launcher.h"
#include "launcher/run_report.h"
#include "launcher/terminal_rescue.h"
#include "launcher/waiting_launcher.h"
#include "platform/posix/folder_hold.h"
#include "platform/posix/posix_programs.h"

int main() {
  zeft::platform::PosixPrograms programs(".");
  const bool launcher_above = zeft::launcher::launcher_waits_above();
  int report = -1;
  if (!launcher_above) {
    zeft::launcher::mark_as_launcher();
    report = zeft::launcher::take_run_report();
    // Held for the whole run, hand-overs and all; part 1 says so when another run holds it.
    zeft::platform::hold_folder(".");
  }
  const zeft::launcher::TerminalRescue rescue(STDIN_FILENO, STDOUT_FILENO);
  return zeft::launcher::run_launcher(
      programs, launcher_above, [&rescue] { rescue.restore(); },
      [report](const zeft::platform::StartResult& result) { zeft::launcher::report_run(report, result); });
}
