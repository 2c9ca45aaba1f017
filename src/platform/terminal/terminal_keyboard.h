// The keyboard of a terminal: bytes read from the terminal's input, decoded into key codes,
// typed into the one type-ahead keyboard (../keyboard/type_ahead_keyboard.h). Its wait primitive
// blocks in the operating system (poll(2) on the input and on a wake-up descriptor that signals
// write to), so that a waiting program uses no processor time; it wakes besides when a lone Esc
// has waited long enough to be the Esc key.
//
// F10 (and its stand-in Alt+0) ends the run, as does the host (a signal) or the input's end (the
// terminal hung up): every later poll or wait throws EndRequest.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "platform/keyboard/type_ahead_keyboard.h"
#include "platform/terminal/key_decoder.h"

namespace zeft::platform {

class TerminalKeyboard : public TypeAheadKeyboard {
 public:
  struct Hooks {
    // Runs before every poll and wait: a front-end shows its screen here.
    std::function<void()> before_poll;
    // Handles what the host signalled (a resize, say) and tells whether it asked to end the run.
    std::function<bool()> host_ends_run;
    // Empties the wake-up descriptor after a wait woke on it.
    std::function<void()> drain_wake;
    // Whether the course is hidden (the terminal too small to show it): keys typed then are
    // dropped, F10 and Alt+0 excepted, since the learner cannot see what they would do.
    std::function<bool()> course_hidden;
    // Runs before each wait that blocks: the screen is complete and the learner reads it, so work
    // that nobody waits for (loading the sound library) goes here.
    std::function<void()> before_block;
    // Runs as a flood begins (the first key dropped for a full buffer): the PC beeps when its
    // type-ahead buffer is full, and a paste far larger than it is answered so, once.
    std::function<void()> buffer_full;
  };

  // A lone Esc is the Esc key once no further byte has come for this long.
  static constexpr std::chrono::milliseconds esc_delay{50};

  // `input_fd` is read (never set non-blocking: it may be shared with other programs); `wake_fd`
  // (or -1) is watched beside it.
  TerminalKeyboard(int input_fd, int wake_fd, KeyDecoder decoder, Hooks hooks);

  ShiftState shift_state() override;

 private:
  void take_input(bool for_poll) override;
  void wait_for_input(std::optional<Clock::time_point> deadline) override;
  bool host_ends_run();
  // Reads and decodes every byte that waits, without blocking.
  void read_waiting();
  void take_keys(std::vector<KeyCode>& decoded);
  // The pending Esc became a key once its delay passed.
  void settle_escape(Clock::time_point now);

  int input_fd_;
  int wake_fd_;
  KeyDecoder decoder_;
  Hooks hooks_;
  Clock::time_point last_byte_{};
  std::vector<KeyCode> decoded_;
};

}  // namespace zeft::platform
