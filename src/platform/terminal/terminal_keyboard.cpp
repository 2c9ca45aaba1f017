/*
 * Turns the bytes waiting on the terminal's input into key codes and types them into the
 * type-ahead buffer. take_input does all the reading and never sleeps in its poll; wait_for_input
 * only sleeps, so what arrives meanwhile is read by a later take_input. The two share last_byte_
 * and the decoder's pending state, which set both the sleep's limit and the moment a lone Esc is
 * settled.
 */
#include "platform/terminal/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/terminal/console_shift_state.h"

namespace zeft::platform {

namespace {

// Reads per poll at most: a terminal that floods its input cannot hold the program in a poll.
constexpr int max_reads_per_poll = 64;

// A span already past becomes zero, since ppoll rejects a negative timeout; 1.25 s gives tv_sec 1
// and tv_nsec 250000000.
timespec to_timespec(std::chrono::nanoseconds span) {
  if (span.count() < 0) span = std::chrono::nanoseconds(0);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds.count());
  ts.tv_nsec = static_cast<long>((span - seconds).count());
  return ts;
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int input_fd, int wake_fd, KeyDecoder decoder, Hooks hooks)
    : input_fd_(input_fd), wake_fd_(wake_fd), decoder_(std::move(decoder)), hooks_(std::move(hooks)) {
  if (hooks_.buffer_full) on_buffer_full(hooks_.buffer_full);
}

bool TerminalKeyboard::host_ends_run() { return hooks_.host_ends_run && hooks_.host_ends_run(); }

void TerminalKeyboard::take_input(bool) {
  if (host_ends_run()) {
    request_end();
    return;
  }
  if (hooks_.before_poll) hooks_.before_poll();
  read_waiting();
  settle_escape(Clock::now());
  // Asked again because a signal may have come while the hook ran or input was read.
  if (!end_requested() && host_ends_run()) request_end();
}

void TerminalKeyboard::read_waiting() {
  for (int reads = 0; reads < max_reads_per_poll && !end_requested(); ++reads) {
    pollfd input{input_fd_, POLLIN, 0};
    const int ready = ::poll(&input, 1, 0);
    // An interrupted call still uses up one of the 64 rounds, so the loop stays bounded.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if (input.revents & POLLNVAL) {
      request_end();
      return;
    }
    char bytes[256];
    const ssize_t got = ::read(input_fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // The terminal is gone (hung up, closed): nobody is left to type.
      request_end();
      return;
    }
    decoded_.clear();
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)), decoded_);
    last_byte_ = Clock::now();
    take_keys(decoded_);
  }
}

void TerminalKeyboard::take_keys(std::vector<KeyCode>& decoded) {
  // Asked once, so one answer holds for the whole batch.
  const bool hidden = hooks_.course_hidden && hooks_.course_hidden();
  for (auto& key : decoded) {
    if (key == keys::f10) {
      // F10 ends the run; the keys typed after it do not matter any more.
      request_end();
      return;
    }
    if (!hidden) type(std::move(key));
  }
}

void TerminalKeyboard::settle_escape(Clock::time_point now) {
  // At exactly 50 ms the Esc is settled, matching the limit wait_for_input sleeps to.
  if (!decoder_.pending() || now - last_byte_ < esc_delay) return;
  decoded_.clear();
  decoder_.flush(decoded_);
  take_keys(decoded_);
}

void TerminalKeyboard::wait_for_input(std::optional<Clock::time_point> deadline) {
  if (hooks_.before_block) hooks_.before_block();
  const auto now = Clock::now();
  std::optional<Clock::time_point> until = deadline;
  if (decoder_.pending()) {
    // With a deadline 200 ms off and an Esc read 20 ms ago, the sleep lasts 30 ms.
    const auto esc_due = last_byte_ + esc_delay;
    if (!until || esc_due < *until) until = esc_due;
  }
  timespec timeout{};
  if (until) timeout = to_timespec(*until - now);

  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const nfds_t count = wake_fd_ >= 0 ? 2 : 1;
  const int ready = ::ppoll(fds, count, until ? &timeout : nullptr, nullptr);
  // Left undrained, the descriptor would stay readable and end the next wait at once.
  if (ready > 0 && count == 2 && (fds[1].revents & POLLIN) && hooks_.drain_wake) hooks_.drain_wake();
}

ShiftState TerminalKeyboard::shift_state() {
  const auto byte = read_console_shift_byte(input_fd_);
  return byte ? shift_state_from_console(*byte) : ShiftState{};
}

}  // namespace zeft::platform
