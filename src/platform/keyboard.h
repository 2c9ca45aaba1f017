// The keyboard as the programs see it: a type-ahead buffer of key codes that a poll empties one key
// at a time, the shift state, and the end request of the host.
#pragma once

#include <chrono>
#include <stdexcept>

#include "platform/key_code.h"

namespace zeft::platform {

// Counted pauses (a number of keyboard polls on the PC) become time through this one period:
// 7500 polls (the feedback pause) last about 3.75 s, 4000 (the title screen) 2 s, 3000 (the alarm
// lead-in) 1.5 s and 500 (an alarm step) 0.25 s.
inline constexpr std::chrono::microseconds poll_period{500};

struct ShiftState {
  bool right_shift = false;
  bool left_shift = false;
  bool ctrl = false;
  friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

// Thrown out of a keyboard wait when the host asks the program to end the run (F10, a signal, the
// window closed). The program keeps the learner's place and exits; it is not an error.
class EndRequest : public std::runtime_error {
 public:
  EndRequest() : std::runtime_error("the run was asked to end") {}
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Returns at once: the next key code of the type-ahead buffer, or an empty code.
  virtual KeyCode poll() = 0;

  // Waits for a key without limit, blocking in the operating system (no busy loop), and takes it.
  virtual KeyCode wait_key() = 0;

  // Waits at most `polls_left` poll periods for a key and takes it; an empty code when the time ran
  // out. `polls_left` is decreased by the polls the wait used (the poll that found the key counts),
  // so a caller can go on waiting for the rest of its count.
  virtual KeyCode wait_key_for(long& polls_left) = 0;

  // Which of Ctrl and the two Shift keys are held down now.
  virtual ShiftState shift_state() = 0;
};

}  // namespace zeft::platform
