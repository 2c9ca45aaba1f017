// The keyboard of the window: SDL's events, translated into PC key codes, typed into the one
// type-ahead keyboard (../keyboard/type_ahead_keyboard.h). Its wait primitive blocks in
// SDL_WaitEventTimeout and wakes only for events, for the blink rhythm of the screen, and at the
// end of a counted pause; before it blocks, the screen is brought up to date through the
// display's hooks.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>

#include "platform/keyboard/type_ahead_keyboard.h"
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

class WindowKeyboard : public TypeAheadKeyboard {
 public:
  static constexpr std::size_t type_ahead_limit = TypeAhead::capacity;

  explicit WindowKeyboard(DisplayHooks* display = nullptr) : display_(display) {}

  ShiftState shift_state() override;

 private:
  void take_input(bool for_poll) override;
  void wait_for_input(std::optional<Clock::time_point> deadline) override;
  void take_event(const SDL_Event& event);
  void act(KeyActions& actions);

  DisplayHooks* display_;
  KeyTranslator translator_;
};

}  // namespace zeft::platform
