#include "platform/posix/posix_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/ending_signals.h"

namespace zeft::platform {

namespace {

// The program started and waited for: the signals that would end this one are passed on to it,
// which keeps the learner's place and gives the terminal back itself; this one waits for it to
// end as usual. So neither a kill of this program nor a Ctrl+C that reaches it leaves the started
// one running alone.
volatile pid_t waited_for = 0;

void pass_on_to_child(int sig) {
  const int saved_errno = errno;
  if (waited_for > 0) ::kill(waited_for, sig);
  errno = saved_errno;
}

class PassingOn {
 public:
  // Blocks the ending signals until the child is known (see started()).
  PassingOn() { sigprocmask(SIG_BLOCK, &all_ending(), &mask_before_); }
  ~PassingOn() {
    sigprocmask(SIG_BLOCK, &all_ending(), nullptr);
    waited_for = 0;
    for (int sig = 1; sig < NSIG; ++sig) {
      if (caught_[sig]) ::sigaction(sig, &previous_[sig], nullptr);
    }
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
  }
  PassingOn(const PassingOn&) = delete;
  PassingOn& operator=(const PassingOn&) = delete;

  // In the parent: from now on, signals that come go to `child` (those that came meanwhile too,
  // and those still pending from a hand-over to this program). The actions are set here, after
  // the fork, so that the child starts with the ones this program was given, and while it starts.
  void started(pid_t child) {
    struct sigaction action {};
    action.sa_handler = pass_on_to_child;
    action.sa_mask = all_ending();
    action.sa_flags = SA_RESTART;
    for_each_ending_signal([&](int sig) {
      if (::sigaction(sig, &action, &previous_[sig]) != 0) return;
      // A signal ignored by whoever started us (nohup) stays ignored, and is not passed on.
      if (previous_[sig].sa_handler == SIG_IGN) {
        ::sigaction(sig, &previous_[sig], nullptr);
        return;
      }
      caught_[sig] = true;
    });
    waited_for = child;
    sigprocmask(SIG_UNBLOCK, &all_ending(), nullptr);
  }
  // In the child, before its exec: an end of its own should this program die without passing
  // anything on (kill -9): SIGTERM, which keeps the place; and the signals as they were before.
  void in_child(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(126);  // the parent is gone already: nobody waits
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
  }

 private:
  static const sigset_t& all_ending() {
    static const sigset_t set = [] {
      sigset_t s;
      sigemptyset(&s);
      add_ending_signals(s);
      return s;
    }();
    return set;
  }

  sigset_t mask_before_{};
  struct sigaction previous_[NSIG] {};
  bool caught_[NSIG]{};
};

}  // namespace

PosixPrograms::PosixPrograms(std::string directory, std::function<void()> before_leaving)
    : directory_(std::move(directory)), before_leaving_(std::move(before_leaving)) {}

std::string PosixPrograms::program_path(const std::string& name) const {
  // A name with a slash would leave the course folder; course programs never have one.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  if (directory_.empty()) return name;
  return directory_.back() == '/' ? directory_ + name : directory_ + '/' + name;
}

StartResult PosixPrograms::start_and_wait(const std::string& name) {
  const auto path = program_path(name);
  if (path.empty()) return StartResult{false, 0, "not a program name: " + name};

  // The child reports a failed execv through a pipe that a successful one closes unread.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return StartResult{false, 0, std::strerror(errno)};

  const pid_t parent = ::getpid();
  PassingOn passing_on;
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return StartResult{false, 0, std::strerror(error)};
  }
  if (child == 0) {
    ::close(report[0]);
    passing_on.in_child(parent);
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    const int error = errno;
    [[maybe_unused]] auto ignored = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  passing_on.started(child);
  ::close(report[1]);
  int exec_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return StartResult{false, 0, std::strerror(errno)};
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    return StartResult{false, 0, path + ": " + std::strerror(exec_error)};
  }
  if (WIFEXITED(status)) return StartResult{true, WEXITSTATUS(status), {}};
  if (WIFSIGNALED(status)) return StartResult{true, 128 + WTERMSIG(status), {}, WTERMSIG(status)};
  return StartResult{true, 0, {}};
}

void PosixPrograms::replace(const std::string& name) {
  const auto path = program_path(name);
  if (before_leaving_) before_leaving_();
  if (!path.empty()) {
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(path.c_str(), argv);
  }
  if (after_failed_replace_) after_failed_replace_();
  std::fputs("File not found\n", stderr);
  std::exit(exit_not_replaced);
}

}  // namespace zeft::platform
