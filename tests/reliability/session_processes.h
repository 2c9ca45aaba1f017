// The processes of a terminal session, read from /proc: a program started in a pseudo-terminal
// leads its own session, and every program it starts or becomes stays in it.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zeft::reliability {

// Live processes (not zombies) whose session is the one `leader` leads.
inline std::vector<pid_t> session_processes(pid_t leader) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = ::readdir(proc)) {
    const pid_t p = static_cast<pid_t>(std::atoi(entry->d_name));
    if (p <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ppid pgrp session ...: the name may hold blanks, so read after the ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    long ppid = 0, pgrp = 0, session = 0;
    rest >> state >> ppid >> pgrp >> session;
    if (session == leader && state != 'Z') found.push_back(p);
  }
  ::closedir(proc);
  return found;
}

// The high-water mark of a process's resident memory, in kB (0 when it is gone).
inline long peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Whatever a session still holds when a test ends (a failed test's programs) goes with it.
class SessionReaper {
 public:
  explicit SessionReaper(pid_t leader) : leader_(leader) {}
  ~SessionReaper() {
    for (pid_t p : session_processes(leader_)) ::kill(p, SIGKILL);
  }
  SessionReaper(const SessionReaper&) = delete;
  SessionReaper& operator=(const SessionReaper&) = delete;

 private:
  pid_t leader_;
};

}  // namespace zeft::reliability
