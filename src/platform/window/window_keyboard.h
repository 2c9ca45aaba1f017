// The keyboard of the window: SDL's events translated into a type-ahead buffer of PC key codes.
// A poll takes what has arrived and returns at once; a wait blocks in SDL_WaitEventTimeout and
// wakes only for events, for the blink rhythm of the screen, and at the end of a counted pause.
// While it waits, the screen is kept up to date through the display's hooks.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "platform/keyboard.h"
#include "platform/window/key_translator.h"

namespace zeft::platform {

// What the keyboard asks of the display while it takes events and waits.
class DisplayHooks {
 public:
  virtual ~DisplayHooks() = default;
  // Shows the screen if it changed or its blink phase moved on. `waiting`: the program is about
  // to block, so the screen must be current; otherwise (a poll) it may wait for the next frame.
  virtual void refresh(bool waiting) = 0;
  // Milliseconds until the blink phase next changes what the screen shows; -1 when nothing blinks.
  virtual int ms_until_blink() = 0;
  // A window event (exposed, resized, ...) or the full-screen key.
  virtual void window_event(const SDL_WindowEvent& event) = 0;
  virtual void toggle_full_screen() = 0;
};

class WindowKeyboard : public Keyboard {
 public:
  // The PC's buffer holds 15 keys; a little more room keeps fast typists' keys.
  static constexpr std::size_t type_ahead_limit = 64;

  explicit WindowKeyboard(DisplayHooks* display = nullptr) : display_(display) {}

  KeyCode poll() override;
  KeyCode wait_key() override;
  KeyCode wait_key_for(long& polls_left) override;
  ShiftState shift_state() override;

  std::size_t keys_waiting() const { return buffer_.size(); }
  // Once the run was asked to end, every poll and wait throws EndRequest.
  bool end_requested() const { return end_requested_; }

 private:
  using Clock = std::chrono::steady_clock;

  // Takes every event that has arrived; throws EndRequest when one asked the run to end.
  void take_events();
  void take(const SDL_Event& event);
  KeyCode take_key();
  // Waits until a key or `deadline`; an empty code when the deadline passed.
  KeyCode wait_until(std::optional<Clock::time_point> deadline);

  DisplayHooks* display_;
  KeyTranslator translator_;
  std::deque<KeyCode> buffer_;
  bool end_requested_ = false;
};

}  // namespace zeft::platform
