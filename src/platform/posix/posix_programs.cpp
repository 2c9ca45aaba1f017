/*
 * Runs programs from one folder, either as a child that is waited for or in place of the current
 * process. Both ways first turn the name into a path, where an empty path means the name was
 * refused. A start tells a program that could not be executed from one that ran and returned a
 * code.
 */
#include "platform/posix/posix_programs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zeft::platform {

PosixPrograms::PosixPrograms(std::filesystem::path directory, std::function<void()> before_leaving)
    : directory_(std::move(directory)), before_leaving_(std::move(before_leaving)) {}

std::filesystem::path PosixPrograms::program_path(const std::string& name) const {
  // A name with a slash would leave the course folder; course programs never have one.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  return directory_ / name;
}

StartResult PosixPrograms::start_and_wait(const std::string& name) {
  const auto path = program_path(name);
  if (path.empty()) return StartResult{false, 0, "not a program name: " + name};

  // The child reports a failed execv through a pipe that a successful one closes unread.
  int report[2];
  // Close-on-exec makes a successful execv shut the child's write end, so the parent reads end of
  // file instead of an error number.
  if (::pipe2(report, O_CLOEXEC) != 0) return StartResult{false, 0, std::strerror(errno)};

  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return StartResult{false, 0, std::strerror(error)};
  }
  if (child == 0) {
    ::close(report[0]);
    // Prepared for argv, whose entries must be non-const pointers; the program gets its own name
    // as its only argument.
    const std::string arg0 = name;
    char* const argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    // Saved at once, before the write can change errno.
    const int error = errno;
    [[maybe_unused]] auto ignored = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int exec_error = 0;
  ssize_t got;
  // Blocks until the child has either executed the program or reported why not. The parent's write
  // end had to be closed first, or end of file would never come.
  do {
    got = ::read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);

  int status = 0;
  // The child is reaped even when execv failed, so it does not remain as a zombie.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return StartResult{false, 0, std::strerror(errno)};
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    return StartResult{false, 0, path.string() + ": " + std::strerror(exec_error)};
  }
  if (WIFEXITED(status)) return StartResult{true, WEXITSTATUS(status), {}};
  // Follows the shell convention: a program ended by signal 9 yields 137.
  if (WIFSIGNALED(status)) return StartResult{true, 128 + WTERMSIG(status), {}};
  return StartResult{true, 0, {}};
}

void PosixPrograms::replace(const std::string& name) {
  const auto path = program_path(name);
  // Must come before execv, which does not return on success.
  if (before_leaving_) before_leaving_();
  if (!path.empty()) {
    const std::string arg0 = name;
    char* const argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
    ::execv(path.c_str(), argv);
  }
  // Reached only when the name was refused or execv failed.
  std::fputs("File not found\n", stderr);
  std::exit(1);
}

}  // namespace zeft::platform
