// A keyboard that runs one action the first time the program waits for a key, then passes
// everything through. The engine uses it to put work that the learner does not wait for (marking
// the learner record on disk) after the first screen is shown. A poll does not run it: polls that
// empty the type-ahead come right after a frame is drawn, and keys typed while the action runs
// must reach the wait that follows, not be emptied away.
#pragma once

#include <functional>

#include "platform/keyboard.h"

namespace zeft::engine {

class FirstWaitKeyboard : public platform::Keyboard {
 public:
  explicit FirstWaitKeyboard(platform::Keyboard& keys) : keys_(keys) {}

  // The action to run once, before the first wait; it may throw (the wait then throws).
  void on_first_wait(std::function<void()> action) { action_ = std::move(action); }

  platform::KeyCode poll() override { return keys_.poll(); }
  platform::KeyCode wait_key() override {
    first_wait();
    return keys_.wait_key();
  }
  platform::KeyCode wait_key_for(long& polls_left) override {
    first_wait();
    return keys_.wait_key_for(polls_left);
  }
  platform::ShiftState shift_state() override { return keys_.shift_state(); }

 private:
  void first_wait() {
    if (!action_) return;
    // Taken out first, so that an action that throws is not run again at the next wait.
    const std::function<void()> action = std::move(action_);
    action_ = nullptr;
    action();
  }

  platform::Keyboard& keys_;
  std::function<void()> action_;
};

}  // namespace zeft::engine
