/*
 * Hands a launcher's process id down through the environment and compares it with the parent's id.
 */
#include "launcher/waiting_launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zeft::launcher {

bool launcher_waits_above() {
  const char* marked = std::getenv(launcher_pid_setting);
  return marked != nullptr && std::string(marked) == std::to_string(::getppid());
}

// The final 1 replaces an inherited mark.
void mark_as_launcher() { ::setenv(launcher_pid_setting, std::to_string(::getpid()).c_str(), 1); }

}  // namespace zeft::launcher
