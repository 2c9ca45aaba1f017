// The keyboard of every interactive front-end (terminal, window, page): the bounded type-ahead
// buffer of key codes, the run's end request, the flood of keys beyond the buffer, and the waits,
// written once over what a front-end provides: a way to take the input that has arrived without
// blocking, a wait primitive that blocks in the host until input may have come or a deadline, and
// a clock.
//
// A poll takes what has arrived and returns the oldest key at once. A wait with a deadline (a
// counted pause: `polls_left` poll periods) returns the first key that comes before it, or none;
// the polls it used are taken from the count, as the PC's loop of polls would have used them (the
// poll that found the key counts). A spent count takes no key: the pause is over.
//
// The buffer holds 64 keys; a key that finds it full is dropped. The first key dropped begins a
// flood, and the PC beeps as its full buffer does: the front-end's `on_buffer_full` hears of it
// once a flood. The flood lasts until the program has found the buffer empty and no key has come
// for `flood_quiet`, so that a speaker can answer the whole flood with one beep.
//
// Once the run was asked to end (F10, a signal, the window closed), every poll and wait throws
// EndRequest.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "platform/keyboard.h"
#include "platform/type_ahead.h"

namespace zeft::platform {

class TypeAheadKeyboard : public Keyboard {
 public:
  using Clock = std::chrono::steady_clock;

  KeyCode poll() override;
  KeyCode wait_key() override;
  KeyCode wait_key_for(long& polls_left) override;

  // What the front-end's input gives: a key into the buffer (dropped when the buffer is full),
  // and the end of the run.
  void type(KeyCode key);
  void request_end() { end_requested_ = true; }

  bool end_requested() const { return end_requested_; }
  std::size_t keys_waiting() const { return buffer_.size(); }
  // Keys dropped because the type-ahead buffer was full.
  long dropped_keys() const { return dropped_; }
  bool in_flood();
  // Called once as each flood begins, after the input that began it has been taken.
  void on_buffer_full(std::function<void()> beep) { buffer_full_ = std::move(beep); }

  static constexpr std::chrono::milliseconds flood_quiet{100};

 protected:
  // Takes what the host has delivered, without blocking, through type() and request_end().
  // `for_poll`: a poll of the program, not a step of a wait (the window shows its screen then).
  virtual void take_input(bool for_poll) = 0;
  // Blocks in the host until input may have come, or the host's own next moment (a blink, a
  // pending Esc), or `deadline`; shows the screen first. No deadline: the program waits for a key
  // with no end.
  virtual void wait_for_input(std::optional<Clock::time_point> deadline) = 0;
  virtual Clock::time_point now() { return Clock::now(); }

  // Takes the input, and throws EndRequest when the run is to end.
  void take(bool for_poll);
  // Takes the input and never throws: an end asked for meanwhile comes at the next poll or wait.
  void gather();

 private:
  KeyCode wait_until(std::optional<Clock::time_point> deadline);
  void announce_flood();
  // Ends a flood that the program has caught up with, the input quiet since.
  void settle_flood(Clock::time_point now);

  TypeAhead buffer_;
  bool end_requested_ = false;
  long dropped_ = 0;
  bool flooded_ = false;
  bool flood_began_ = false;
  bool drained_ = true;  // the program found the buffer empty since the last key came
  Clock::time_point last_key_{};
  std::function<void()> buffer_full_;
};

}  // namespace zeft::platform
