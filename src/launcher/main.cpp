// ZEFT: the program the learner starts. It shows nothing itself: it runs part 1 of the course
// from the current directory and waits; it ends with 255, silently, when part 1 cannot start.
#include "launcher/launcher.h"
#include "platform/posix/posix_programs.h"

int main() {
  zeft::platform::PosixPrograms programs(".");
  return zeft::launcher::run_launcher(programs);
}
