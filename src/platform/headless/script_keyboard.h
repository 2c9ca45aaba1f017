// A keyboard that types a key script. Time passes only while the program waits: each wait for a
// key delivers the script's next key (the poll that found it counts as one poll), a <wait> item
// lets one counted pause run out, and keys typed <ahead> are already in the type-ahead buffer when
// the program next polls. When the script has run out, a wait for a key stops the program with
// ScriptEnded, so a test can look at the result; counted pauses still run out, up to an idle budget.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>

#include "platform/headless/key_script.h"
#include "platform/keyboard.h"

namespace zeft::platform {

class ScriptEnded : public std::runtime_error {
 public:
  ScriptEnded() : std::runtime_error("the key script ran out while the program waited for a key") {}
};

class ScriptKeyboard : public Keyboard {
 public:
  ScriptKeyboard() = default;
  // Appends the keys of `script`; throws std::invalid_argument on a malformed script.
  void type(std::string_view script);
  void type(const KeyScript& script);

  KeyCode poll() override;
  KeyCode wait_key() override;
  KeyCode wait_key_for(long& polls_left) override;
  ShiftState shift_state() override;

  bool script_done() const { return items_.empty(); }
  std::size_t keys_left() const;
  // Every poll the program has spent so far (a wait that ran out spends all of its count).
  long polls_used() const { return polls_used_; }
  // Called with the number of polls that just passed (the headless clock advances with them).
  void on_time_passed(std::function<void(long polls)> callback) { time_passed_ = std::move(callback); }
  // Called with each key code as the program takes it.
  void on_key_taken(std::function<void(const KeyCode&)> callback) { key_taken_ = std::move(callback); }

 private:
  void spend(long polls);
  // Applies the shift and end items at the front of the script.
  void settle();
  KeyCode take_front();

  static constexpr long idle_poll_budget = 200'000;

  std::deque<ScriptItem> items_;
  long idle_polls_ = 0;
  ShiftState shift_;
  long polls_used_ = 0;
  std::function<void(long)> time_passed_;
  std::function<void(const KeyCode&)> key_taken_;
};

}  // namespace zeft::platform
