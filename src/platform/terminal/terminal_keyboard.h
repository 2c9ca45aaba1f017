// The keyboard of a terminal: bytes read from the terminal's input, decoded into key codes, wait
// in a bounded type-ahead buffer until a poll takes them. A poll never blocks; a wait blocks in the
// operating system (poll(2) on the input and on a wake-up descriptor that signals write to), so
// that a waiting program uses no processor time.
//
// F10 (and its stand-in Alt+0) ends the run, as does the host (a signal) or the input's end (the
// terminal hung up): every later poll or wait throws EndRequest.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal/key_decoder.h"
#include "platform/type_ahead.h"

namespace zeft::platform {

class TerminalKeyboard : public Keyboard {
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

  KeyCode poll() override;
  KeyCode wait_key() override;
  KeyCode wait_key_for(long& polls_left) override;
  ShiftState shift_state() override;

  // Ends the run from outside the keyboard (the next poll or wait throws EndRequest).
  void request_end() { end_requested_ = true; }
  // Keys dropped because the type-ahead buffer was full.
  long dropped_keys() const { return dropped_; }
  // A flood: keys were dropped for a full type-ahead buffer, and it has not yet run empty with
  // the input quiet for `flood_quiet`.
  bool in_flood();

  static constexpr std::chrono::milliseconds flood_quiet{100};

 private:
  using Clock = std::chrono::steady_clock;

  void check_end();
  // Reads and decodes every byte that waits, without blocking.
  void read_waiting();
  void take(std::vector<KeyCode>& decoded);
  // The pending Esc became a key once its delay passed.
  void settle_escape(Clock::time_point now);
  // Blocks until input or a wake-up comes, or until `deadline` (if any).
  void block(const Clock::time_point* deadline);

  int input_fd_;
  int wake_fd_;
  KeyDecoder decoder_;
  Hooks hooks_;
  TypeAhead buffer_;
  Clock::time_point last_byte_{};
  bool end_requested_ = false;
  long dropped_ = 0;
  bool flooded_ = false;
  std::vector<KeyCode> decoded_;
};

}  // namespace zeft::platform
