/*
 * Accepts a pipe end named in the environment only after checking it, and later sends one wait
 * status through it; -1 from the first step turns the second into a no-op.
 */
#include "launcher/run_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace zeft::launcher {

namespace {

// "FD,PID" into its two numbers; false when it is anything else.
bool read_setting(const char* text, int& fd, long& reader) {
  const char* end = text + std::strlen(text);
  const auto [comma, fd_error] = std::from_chars(text, end, fd);
  if (fd_error != std::errc() || comma == end || *comma != ',') return false;
  const auto [rest, pid_error] = std::from_chars(comma + 1, end, reader);
  // Requiring rest == end refuses trailing text: "5,1200" gives 5 and 1200, while "5,1200x" fails.
  return pid_error == std::errc() && rest == end && fd >= 0;
}

}  // namespace

int take_run_report() {
  const char* setting = std::getenv(run_report_setting);
  if (setting == nullptr) return -1;
  int fd = -1;
  long reader = 0;
  // Parsed before unsetenv, which may invalidate the string that getenv returned.
  const bool named = read_setting(setting, fd, reader);
  ::unsetenv(run_report_setting);
  if (!named || reader != ::getppid()) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

void report_run(int fd, const platform::StartResult& result) {
  if (fd < 0 || !result.started) return;
  // Exit code 3 is sent as 768, signal 9 as 9.
  const int status = reported_status(result);
  ssize_t n;
  do {
    n = ::write(fd, &status, sizeof status);
  } while (n < 0 && errno == EINTR);
}

}  // namespace zeft::launcher
