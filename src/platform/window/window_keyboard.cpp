/*
 * Passes SDL events through the translator and applies the resulting keys, full-screen toggle and
 * end request, refreshing the display on polls and before waits.
 */
#include "platform/window/window_keyboard.h"

#include <algorithm>
#include <chrono>

namespace zeft::platform {

void WindowKeyboard::act(KeyActions& actions) {
  for (auto& key : actions.keys) type(std::move(key));
  if (actions.toggle_full_screen && display_) display_->toggle_full_screen();
  if (actions.end_request) request_end();
}

void WindowKeyboard::take_event(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && display_) display_->window_event(event.window);
  KeyActions actions;
  translator_.translate(event, actions);
  act(actions);
}

void WindowKeyboard::take_input(bool for_poll) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) take_event(event);
  // Flushed only once the queue is empty, so the translator has seen the pending events first.
  KeyActions actions;
  translator_.flush(actions);
  act(actions);
  if (for_poll && !end_requested() && display_) display_->refresh(false);
}

ShiftState WindowKeyboard::shift_state() {
  take(true);
  return translator_.shift_state();
}

void WindowKeyboard::wait_for_input(std::optional<Clock::time_point> deadline) {
  if (display_) display_->refresh(true);
  int timeout_ms = display_ ? display_->ms_until_blink() : -1;
  if (deadline) {
    // Rounded up and held to at least 1 ms: 0.4 ms left gives 1, and so does a deadline already
    // passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now()).count();
    const int left_ms = static_cast<int>(std::clamp<long long>(left, 1, 1'000'000));
    // A plain min would pick the -1 of a screen without blinking and lose the deadline.
    timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  SDL_Event event;
  const int got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
  if (got) take_event(event);
}

}  // namespace zeft::platform
