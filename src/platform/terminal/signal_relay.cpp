#include "platform/terminal/signal_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/posix/ending_signals.h"

namespace zeft::platform {

namespace {

// One end of the run often comes as several signals: a closed terminal window sends SIGHUP twice,
// about a millisecond apart (the shell passes one on, the kernel sends one), and the launcher
// passes on what reaches it. A repeat counts as "asked twice, end now" only once the program has
// had this long to answer the first.
constexpr long answer_time_ns = 1'000'000'000;
constexpr std::array<int, 3> other_signals = {SIGWINCH, SIGCONT, SIGTSTP};

// Everything a handler touches: plain data written before `held` is set.
struct RelayState {
  int pipe_read = -1;
  int pipe_write = -1;
  volatile std::sig_atomic_t end = 0;
  timespec end_asked{};  // when the first end signal came
  volatile std::sig_atomic_t resize = 0;
  volatile std::sig_atomic_t suspend = 0;
  volatile std::sig_atomic_t held = 0;
  int in_fd = -1;
  int out_fd = -1;
  termios shell_modes{};
  char restore[256]{};
  std::size_t restore_length = 0;
  struct sigaction previous[NSIG] {};
  bool installed = false;
};

RelayState relay;

void wake() {
  const char byte = 1;
  [[maybe_unused]] auto ignored = ::write(relay.pipe_write, &byte, 1);
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void give_terminal_back() {
  if (!relay.held) return;
  relay.held = 0;
  std::size_t done = 0;
  while (done < relay.restore_length) {
    const ssize_t n = ::write(relay.out_fd, relay.restore + done, relay.restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(relay.in_fd, TCSANOW, &relay.shell_modes);
}

// The signal takes the course it would have had without the relay (the previous handler, or the
// default action: a core dump, the end of the process).
void pass_on(int sig) {
  ::sigaction(sig, &relay.previous[sig], nullptr);
  ::raise(sig);
}

long ns_since(const timespec& then) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

void on_end_signal(int sig) {
  const int saved_errno = errno;
  if (!relay.end) {
    ::clock_gettime(CLOCK_MONOTONIC, &relay.end_asked);
    relay.end = 1;
    wake();
  } else if (ns_since(relay.end_asked) >= answer_time_ns) {
    // Asked again, long after: the program did not get to its next poll; end it now. (While the
    // learner record is written, the signal waits until the record is whole.)
    give_terminal_back();
    pass_on(sig);
  } else {
    wake();
  }
  errno = saved_errno;
}

void on_resize(int) {
  const int saved_errno = errno;
  relay.resize = 1;
  wake();
  errno = saved_errno;
}

void on_suspend(int) {
  const int saved_errno = errno;
  relay.suspend = 1;
  wake();
  errno = saved_errno;
}

// A crash signal that another process sent (kill -QUIT) asks the run to end, as an ending signal
// does, and the process ends by it once the place is kept; one that the kernel raised for a fault,
// or that this process raised itself (abort), is a crash: the terminal is given back and nothing
// is written.
void on_crash(int sig, siginfo_t* info, void*) {
  if (info != nullptr && sent_from_outside(*info)) {
    end_later_by(sig);
    on_end_signal(sig);
    return;
  }
  give_terminal_back();
  pass_on(sig);
}

void catch_signal(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One handler at a time: an end signal never cuts into another's handling.
  sigemptyset(&action.sa_mask);
  add_ending_signals(action.sa_mask);
  // Restarted calls keep the rest of the program (file reads, waits for a child) unaware of the
  // signal; the self-pipe wakes a keyboard wait all the same.
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, &relay.previous[sig]);
}

void catch_crash_signal(int sig) {
  struct sigaction action {};
  action.sa_sigaction = on_crash;
  sigemptyset(&action.sa_mask);
  add_ending_signals(action.sa_mask);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  ::sigaction(sig, &action, &relay.previous[sig]);
}

}  // namespace

SignalRelay::SignalRelay() {
  assert(!relay.installed && "one signal relay at a time");
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    relay.pipe_read = fds[0];
    relay.pipe_write = fds[1];
  }
  relay.end = 0;
  relay.resize = 0;
  relay.suspend = 0;
  relay.held = 0;
  for_each_ending_signal([](int sig) { catch_signal(sig, on_end_signal); });
  for (int sig : crash_signals) catch_crash_signal(sig);
  for (int sig : other_signals) catch_signal(sig, sig == SIGTSTP ? on_suspend : on_resize);
  relay.installed = true;
  // What came during the hand-over to this program is taken now.
  unblock_ending_signals();
}

SignalRelay::~SignalRelay() {
  for_each_ending_signal([](int sig) { ::sigaction(sig, &relay.previous[sig], nullptr); });
  for (int sig : crash_signals) ::sigaction(sig, &relay.previous[sig], nullptr);
  for (int sig : other_signals) ::sigaction(sig, &relay.previous[sig], nullptr);
  relay.held = 0;
  if (relay.pipe_read >= 0) ::close(relay.pipe_read);
  if (relay.pipe_write >= 0) ::close(relay.pipe_write);
  relay.pipe_read = relay.pipe_write = -1;
  relay.installed = false;
}

int SignalRelay::wake_fd() const { return relay.pipe_read; }

void SignalRelay::drain() const {
  char buffer[64];
  while (::read(relay.pipe_read, buffer, sizeof buffer) > 0) {
  }
}

bool SignalRelay::end_requested() const { return relay.end != 0; }

bool SignalRelay::take_resize() const {
  if (!relay.resize) return false;
  relay.resize = 0;
  return true;
}

bool SignalRelay::take_suspend() const {
  if (!relay.suspend) return false;
  relay.suspend = 0;
  return true;
}

void SignalRelay::hold_terminal(int in_fd, int out_fd, std::string_view restore_sequence,
                                const termios& shell_modes) const {
  relay.held = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  relay.in_fd = in_fd;
  relay.out_fd = out_fd;
  relay.shell_modes = shell_modes;
  relay.restore_length = std::min(restore_sequence.size(), sizeof relay.restore - 1);
  std::memcpy(relay.restore, restore_sequence.data(), relay.restore_length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  relay.held = 1;
}

void SignalRelay::release_terminal() const { relay.held = 0; }

}  // namespace zeft::platform
