#include "launcher/waiting_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zeft::launcher {

namespace {

// Whether process `pid` runs the very program file this process runs (the ZEFT of this course
// folder, whatever name it was started by).
bool runs_this_program(pid_t pid) {
  struct stat mine {};
  struct stat theirs {};
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  return ::stat("/proc/self/exe", &mine) == 0 && ::stat(exe.c_str(), &theirs) == 0 && mine.st_dev == theirs.st_dev &&
         mine.st_ino == theirs.st_ino;
}

}  // namespace

bool launcher_waits_above() {
  const char* marked = std::getenv(launcher_pid_setting);
  if (marked == nullptr) return false;
  const pid_t parent = ::getppid();
  // A setting inherited from a shell or made by hand names no launcher of ours, and counts for
  // nothing: the parent must be the process it names, and that process a launcher.
  return std::string(marked) == std::to_string(parent) && parent > 1 && runs_this_program(parent);
}

// The final 1 replaces an inherited mark.
void mark_as_launcher() { ::setenv(launcher_pid_setting, std::to_string(::getpid()).c_str(), 1); }

}  // namespace zeft::launcher
